#pragma once
#include <cstdint>

#include "helpers/WindowWidget.h"

// The paused level's window: resume, restart or leave (both asked again in the shared
// confirmation window), the options and the strategy guide. One for the run, persistent: a
// level start places it among the scene's windows. The choice is acted on when the hide
// animation has run, by the current scene.
class CPauseWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/pause.xml";
    static constexpr int kLeaveButtonTag = 100;
    static constexpr int kResumeButtonTag = 101;
    static constexpr int kRestartButtonTag = 102;
    static constexpr int kOptionsButtonTag = 103;
    static constexpr int kGuideButtonTag = 104;
    static constexpr const char* kLeaveTitle = "dialog_leave_level_title";
    static constexpr const char* kLeaveText = "dialog_leave_level_text";
    static constexpr const char* kRestartTitle = "dialog_restart_level_title";
    static constexpr const char* kRestartText = "dialog_restart_level_text";
    enum EChoice : int32_t { Choice_Resume = 0, Choice_Restart = 1, Choice_Leave = 2 };

    static CPauseWindow* Create();
    // The run's window, made on first use.
    static CPauseWindow* GetShared();
    // Tests: the shared window goes (its pictures belong to the test's cache).
    static void ReleaseShared();

    // Persistent; the layout and its buttons (104 only when the layout has it).
    void Init() override;

    // What the buttons do. Resume hides with choice 0; the two questions open the shared
    // confirmation window inside this one, whose yes records the choice and hides.
    void Resume();
    void AskLeave();
    void AskRestart();
    void ConfirmLeave();
    void ConfirmRestart();
    // The front end's options window and strategy guide inside this one; nothing (logged once)
    // while the front end has not installed them.
    void OpenOptions();
    void OpenGuide();

    int32_t GetChoice() const { return m_choice; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CPauseWindow() = default;
    // The shared window is forgotten when it goes.
    ~CPauseWindow() override;

    // The info panel hides, choice 0; the options and guide buttons follow the front end's slots.
    void OnShow() override;
    // Restart or leave through the current scene; resume does nothing.
    void OnHidden() override;

private:
    void Ask(const char* title, const char* text, void (CPauseWindow::*confirm)());

    int32_t m_choice = Choice_Resume;
    QVX::stratum::ui::CBaseWidget* m_optionsButton = nullptr;
    QVX::stratum::ui::CBaseWidget* m_guideButton = nullptr;
};
