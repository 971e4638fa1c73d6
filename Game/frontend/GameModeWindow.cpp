/*
 * Lets the player pick a game mode and stores the pick in the current profile when the window is
 * hidden. Showing it marks the profile's mode, and clicks on mode buttons change only m_chosenMode
 * and the button states. OK leads to hiding, directly or through a confirmation on a first start.
 * OnHidden then writes the profile, saves it, runs the callback and detaches the window.
 */
#include "frontend/GameModeWindow.h"

#include <utility>

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "frontend/RunnerPlayer.h"
#include "gameplay/ConfirmWindow.h"
#include "ui/ButtonWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Gives null, with a log entry, when there is no players manager, no current player or a player of
// another type, so callers have to test the result.
CRunnerPlayer* CurrentProfile() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    auto* profile = players ? dynamic_cast<CRunnerPlayer*>(players->GetCurrentPlayer()) : nullptr;
    if (!profile) QVX::GetLog().WriteError("Game mode window: there is no game profile to take the mode");
    return profile;
}

}  // namespace

CGameModeWindow* CGameModeWindow::Create() { return CreateWidget<CGameModeWindow>(); }

namespace {
CGameModeWindow* s_sharedGameModeWindow = nullptr;
}

CGameModeWindow* CGameModeWindow::GetShared() {
    if (!s_sharedGameModeWindow) s_sharedGameModeWindow = Create();
    return s_sharedGameModeWindow;
}

void CGameModeWindow::ReleaseShared() {
    // The pointer is cleared before the window is destroyed, so GetShared can't hand out a window
    // that is going away.
    if (CGameModeWindow* window = std::exchange(s_sharedGameModeWindow, nullptr)) window->DestroyPersistent();
}

CGameModeWindow::~CGameModeWindow() {
    // Covers a shared window destroyed by another route than ReleaseShared; the next GetShared
    // then creates a new one.
    if (s_sharedGameModeWindow == this) s_sharedGameModeWindow = nullptr;
}

void CGameModeWindow::Init() {
    InitPersistentLayout(kLayout);
    m_callback = nullptr;
    if (auto* ok = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kOkTag, true))) {
        ok->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) { OnOkClicked(kind); });
    } else {
        QVX::GetLog().WriteError(std::string("Game mode window: '") + kLayout + "' has no OK button " +
                                 std::to_string(kOkTag));
    }
    for (int mode = 0; mode < kModeCount; ++mode) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kFirstModeTag + mode, true));
        m_modeButtons[static_cast<size_t>(mode)] = button;
        if (!button) {
            QVX::GetLog().WriteError(std::string("Game mode window: '") + kLayout + "' has no button " +
                                     std::to_string(kFirstModeTag + mode) + " for mode " + std::to_string(mode));
            // The slot stays null and MarkMode skips it, so the other modes still work.
            continue;
        }
        button->SetCallback([this, mode](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) { SelectMode(mode, kind); });
    }
}

// The chosen mode's button is the disabled one. Going from mode 0 to mode 1 enables button 0 again
// and disables button 1.
void CGameModeWindow::MarkMode(int mode) {
    m_chosenMode = mode;
    for (int i = 0; i < kModeCount; ++i)
        if (ui::CBaseWidget* button = m_modeButtons[static_cast<size_t>(i)]) button->SetDisabled(i == mode);
}

void CGameModeWindow::OnShow() {
    if (CRunnerPlayer* profile = CurrentProfile()) MarkMode(profile->GetMode());
}

void CGameModeWindow::SelectMode(int mode, int kind) {
    if (kind == ui::ButtonEvent_Clicked) MarkMode(mode);
}

void CGameModeWindow::OnOkClicked(int kind) {
    if (kind != ui::ButtonEvent_Clicked) return;
    CRunnerPlayer* profile = CurrentProfile();
    if (!profile || !profile->IsFirstStart()) {
        Hide();
        return;
    }
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // Both handlers hide this window, so either one ends in OnHidden and stores the chosen mode.
    dialog->SetButtons(0, [this] { Hide(); }, [this] { Hide(); });
    dialog->SetTexts("dialog_game_mode_title", "dialog_game_mode_description");
    dialog->ShowIn(this);
}

void CGameModeWindow::OnHidden() {
    if (CRunnerPlayer* profile = CurrentProfile()) {
        profile->SetMode(m_chosenMode);
        // Clearing the flag here means a later OK for this profile hides the window without the
        // dialog.
        profile->SetFirstStart(false);
    }
    if (QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager()) players->SaveCurrentPlayer();
    if (m_callback) {
        // Dropped first: the callback may set a new one for the next hiding.
        Callback run = std::move(m_callback);
        m_callback = nullptr;
        run();
    }
    if (GetParent()) GetParent()->RemoveChild(this);
}
