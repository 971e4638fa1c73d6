/*
 * Records which way out of the pause the player picked and carries it out only once the window has
 * hidden. The callbacks wired in Init lead straight to Resume or, through Ask, to one of the
 * Confirm methods; these store m_choice and call Hide, and OnHidden later passes the choice to the
 * current scene. OnShow sets the choice back to resume, so a window closed some other way leaves
 * the level alone. The options and guide buttons go through function slots that the front end
 * fills, looked up anew at each use.
 */
#include "gameplay/PauseWindow.h"

#include <string>
#include <utility>

#include "core/Logger.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ButtonWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Filled by GetShared and cleared by ReleaseShared or the destructor, whichever runs first, so it
// does not outlast the window it points to.
CPauseWindow* s_shared = nullptr;

// An empty front-end slot is said once a run, not at every press.
void ReportMissingSlot(bool& reported, const char* what) {
    if (reported) return;
    reported = true;
    QVX::GetLog().WriteError(std::string("Pause window: the front end offers no ") + what + "; the button does nothing");
}

// One flag for each slot, so reporting a missing options window does not silence the report of a
// missing guide.
bool g_optionsReported = false;
bool g_guideReported = false;

}  // namespace

CPauseWindow* CPauseWindow::Create() { return CreateWidget<CPauseWindow>(); }

CPauseWindow* CPauseWindow::GetShared() {
    if (!s_shared) s_shared = Create();
    return s_shared;
}

void CPauseWindow::ReleaseShared() {
    // The pointer is emptied before the window goes, so a GetShared call made during the
    // destruction would build a new window instead of returning the dying one.
    if (CPauseWindow* window = std::exchange(s_shared, nullptr)) window->DestroyPersistent();
}

CPauseWindow::~CPauseWindow() {
    // Create can also make windows beside the shared one, and their end must not clear the
    // pointer.
    if (s_shared == this) s_shared = nullptr;
}

void CPauseWindow::Init() {
    InitPersistentLayout(kLayoutPath);
    m_choice = Choice_Resume;
    // Only an optional button may be absent without an error: with 100 and 104 both missing, the
    // log names 100 alone.
    const struct {
        int tag;
        void (CPauseWindow::*act)();
        bool optional;
    } buttons[] = {{kLeaveButtonTag, &CPauseWindow::AskLeave, false},
                   {kResumeButtonTag, &CPauseWindow::Resume, false},
                   {kRestartButtonTag, &CPauseWindow::AskRestart, false},
                   {kOptionsButtonTag, &CPauseWindow::OpenOptions, false},
                   {kGuideButtonTag, &CPauseWindow::OpenGuide, true}};
    std::string missing;
    m_optionsButton = m_guideButton = nullptr;
    for (const auto& button : buttons) {
        auto* widget = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(button.tag, true));
        if (!widget) {
            if (!button.optional) missing += " " + std::to_string(button.tag);
            continue;
        }
        if (button.tag == kOptionsButtonTag) m_optionsButton = widget;
        if (button.tag == kGuideButtonTag) m_guideButton = widget;
        // Copied for the callback, since the table is local to Init and gone by the time of a
        // click.
        auto act = button.act;
        widget->SetCallback([this, act](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) (this->*act)();
        });
    }
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Pause window: '") + kLayoutPath + "' lacks the buttons" + missing +
                                 "; the window goes without them");
}

void CPauseWindow::OnShow() {
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent())
        if (CInfoPanel* panel = scene->GetInfoPanel()) panel->Hide();
    m_choice = Choice_Resume;
    // The front end installs its windows at start-up; a run without it shows what it can.
    const SFrontEndWindows& front = SFrontEndWindows::Get();
    // With an empty slot the options button stays in view but disabled, while the guide button is
    // hidden.
    if (m_optionsButton) m_optionsButton->SetDisabled(!front.openOptions);
    if (m_guideButton) m_guideButton->SetVisible(static_cast<bool>(front.openGuide));
}

void CPauseWindow::Resume() {
    m_choice = Choice_Resume;
    Hide();
}

void CPauseWindow::Ask(const char* title, const char* text, void (CPauseWindow::*confirm)()) {
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The dialog is shared, so callback and texts are set before every showing. Asking does not
    // touch m_choice; only the confirm method does.
    dialog->SetButtons(1, [this, confirm] { (this->*confirm)(); }, nullptr);
    dialog->SetTexts(title, text);
    dialog->ShowIn(this);
}

void CPauseWindow::AskLeave() { Ask(kLeaveTitle, kLeaveText, &CPauseWindow::ConfirmLeave); }

void CPauseWindow::AskRestart() { Ask(kRestartTitle, kRestartText, &CPauseWindow::ConfirmRestart); }

void CPauseWindow::ConfirmLeave() {
    // Stored before Hide, because OnHidden acts on whatever m_choice holds when the hide ends.
    m_choice = Choice_Leave;
    Hide();
}

void CPauseWindow::ConfirmRestart() {
    m_choice = Choice_Restart;
    Hide();
}

void CPauseWindow::OpenOptions() {
    const SFrontEndWindows& front = SFrontEndWindows::Get();
    // OnShow disables the button for an empty slot, but this method is public and can be called
    // without the button.
    if (!front.openOptions) {
        ReportMissingSlot(g_optionsReported, "options window");
        return;
    }
    front.openOptions(this);
}

void CPauseWindow::OpenGuide() {
    const SFrontEndWindows& front = SFrontEndWindows::Get();
    if (!front.openGuide) {
        ReportMissingSlot(g_guideReported, "strategy guide");
        return;
    }
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // With no current scene the guide opens with level -1 and false.
    front.openGuide(this, scene ? scene->GetLevelId() : -1, scene && scene->IsLuxLevel());
}

void CPauseWindow::OnHidden() {
    // Taken and reset before the scene is called, so one choice is acted on once and the window is
    // back at resume whatever the scene does next.
    const int32_t choice = m_choice;
    m_choice = Choice_Resume;
    if (choice == Choice_Resume) return;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) {
        QVX::GetLog().WriteError("Pause window: no level is being played; the choice is dropped");
        return;
    }
    if (choice == Choice_Restart)
        scene->RestartLevel();
    else
        scene->LeaveLevel();
}
