#pragma once
#include <functional>
#include <string>
#include <utility>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CImageWidget;
class CWindowWidget;
}  // namespace QVX::stratum::ui

// The sample game's scene: its layout of buttons, a check box, two areas and a spinning image,
// a modal window that one of the buttons opens, and buttons to the animation and video scenes.
class CSampleScene : public QVX::stratum::ui::CBaseWidget {
public:
    using SceneSwitch = std::function<void(const std::string& sceneName)>;

    static constexpr const char* kSceneName = "sample";
    static constexpr const char* kLayout = "xml/screens/sample_scene.xml";
    static constexpr const char* kWindowLayout = "xml/screens/sample_window.xml";
    // Run with the scene as `this` once the layout stands.
    static constexpr const char* kScript = "lua/sample_scene.lua";
    // The layout's names the scene wires up.
    static constexpr const char* kSpinnerName = "spinner";
    static constexpr const char* kOpenButtonName = "open_window";
    static constexpr const char* kCloseButtonName = "close";
    static constexpr const char* kQuitButtonName = "quit";
    static constexpr const char* kAnimationsButtonName = "open_animations";
    static constexpr const char* kVideosButtonName = "open_videos";
    // Asks a yes/no question through the shared dialog.
    static constexpr const char* kAskButtonName = "ask_question";
    static constexpr const char* kQuestionTitle = "sample_question_title";
    static constexpr const char* kQuestionText = "sample_question_text";
    // Degrees a second.
    static constexpr float kSpinSpeed = 90.0f;

    static CSampleScene* Create();

    // Loads the layout, starts the spinner and makes the window; run again by the reload key
    // after the children went.
    void Init() override;

    // How the animations and videos buttons change the scene (the scenes manager's switch, normally).
    void SetSceneSwitch(SceneSwitch change) { m_change = std::move(change); }

    QVX::stratum::ui::CImageWidget* GetSpinner() const { return m_spinner; }
    QVX::stratum::ui::CWindowWidget* GetWindow() const { return m_window; }
    // "yes" or "no" once the question was answered, else empty.
    const std::string& GetAnswer() const { return m_answer; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSampleScene() = default;

    void StartSpinner();
    void MakeWindow();
    // The text button of the layout opens the registered scene.
    void WireSceneButton(const char* buttonName, const char* sceneName);
    void RunSceneScript();
    void AskQuestion();
    // The quit button: the rate prompt when it wants to ask, else the end of the run.
    void Quit();

    QVX::stratum::ui::CImageWidget* m_spinner = nullptr;
    QVX::stratum::ui::CWindowWidget* m_window = nullptr;
    SceneSwitch m_change;
    std::string m_answer;
};
