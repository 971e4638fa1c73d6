#pragma once
#include <functional>
#include <string>
#include <utility>

#include "ui/BaseWidget.h"

// The sample game's animation scene: the animation screen (a clip, a sprite and two emitters)
// shown enlarged on the scene's own frame, and a back button to the scene that opened it.
class CAnimationScene : public QVX::stratum::ui::CBaseWidget {
public:
    using SceneSwitch = std::function<void(const std::string& sceneName)>;

    static constexpr const char* kSceneName = "animation";
    static constexpr const char* kLayout = "xml/screens/animation_scene.xml";
    static constexpr const char* kAnimationLayout = "xml/screens/animation_sample.xml";
    static constexpr const char* kBackButtonName = "back";
    // The animation screen is a small canvas of its own.
    static constexpr float kStageScale = 2.0f;

    static CAnimationScene* Create();

    void Init() override;

    // Where the back button goes, by registered name, and how to get there.
    void SetBackTarget(std::string sceneName, SceneSwitch change);
    // The animation screen's root.
    QVX::stratum::ui::CBaseWidget* GetStage() const { return m_stage; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CAnimationScene() = default;

    QVX::stratum::ui::CBaseWidget* m_stage = nullptr;
    std::string m_backScene;
    SceneSwitch m_change;
};
