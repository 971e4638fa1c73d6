#pragma once
#include <functional>
#include <string>
#include <utility>

#include "ui/BaseWidget.h"

// A sample screen shown on a frame of its own with a back button to the scene that opened it:
// the animation screen (a clip, a sprite and two emitters) enlarged, or the video screen.
class CAnimationScene : public QVX::stratum::ui::CBaseWidget {
public:
    using SceneSwitch = std::function<void(const std::string& sceneName)>;

    static constexpr const char* kSceneName = "animation";
    static constexpr const char* kLayout = "xml/screens/animation_scene.xml";
    static constexpr const char* kAnimationLayout = "xml/screens/animation_sample.xml";
    // The animation screen is a small canvas of its own.
    static constexpr float kStageScale = 2.0f;
    static constexpr const char* kVideoSceneName = "video";
    static constexpr const char* kVideoLayout = "xml/screens/video_scene.xml";
    static constexpr const char* kVideoScreenLayout = "xml/screens/video_sample.xml";
    static constexpr const char* kBackButtonName = "back";

    // The frame layout (with the back button) and the screen put on it at the scale.
    static CAnimationScene* Create(std::string frameLayout, std::string screenLayout, float scale);

    void Init() override;

    // Where the back button goes, by registered name, and how to get there.
    void SetBackTarget(std::string sceneName, SceneSwitch change);
    // The shown screen's root.
    QVX::stratum::ui::CBaseWidget* GetStage() const { return m_stage; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CAnimationScene() = default;

    std::string m_frameLayout;
    std::string m_screenLayout;
    float m_scale = 1.0f;
    QVX::stratum::ui::CBaseWidget* m_stage = nullptr;
    std::string m_backScene;
    SceneSwitch m_change;
};
