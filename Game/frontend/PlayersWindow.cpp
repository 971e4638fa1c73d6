/*
 * Shows the players manager's profile slots in a persistent layout and lets the player pick, add,
 * rename or delete one. Init wires the buttons and rows once. After that a click changes the
 * manager's state, directly or through the add-player window or the shared dialog, and RebuildList
 * then draws everything anew from the manager, so the window keeps no list of its own. OnHide puts
 * the chosen profile's volumes and window mode into effect, and OnHidden takes the window off its
 * scene. One shared instance serves the whole run and moves between scenes.
 */
#include "frontend/PlayersWindow.h"

#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/SoundManager.h"
#include "frontend/AddPlayerWindow.h"
#include "gameplay/ConfirmWindow.h"
#include "managers/ScenesManager.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::stratum::managers::CScenesManager;

CPlayersWindow* CPlayersWindow::Create() { return CreateWidget<CPlayersWindow>(); }

namespace {
CPlayersWindow* s_sharedPlayersWindow = nullptr;
}

CPlayersWindow* CPlayersWindow::GetShared() {
    if (!s_sharedPlayersWindow) s_sharedPlayersWindow = Create();
    return s_sharedPlayersWindow;
}

// The pointer is emptied before the window is destroyed, so nothing that runs during the
// destruction can get the dying window from GetShared.
void CPlayersWindow::ReleaseShared() {
    if (CPlayersWindow* window = std::exchange(s_sharedPlayersWindow, nullptr)) window->DestroyPersistent();
}

// Covers a shared window destroyed by another route than ReleaseShared: GetShared then makes a new
// one instead of returning a dangling pointer.
CPlayersWindow::~CPlayersWindow() {
    if (s_sharedPlayersWindow == this) s_sharedPlayersWindow = nullptr;
}

void CPlayersWindow::Init() {
    InitPersistentLayout(kLayout);
    // The handlers get every event kind of their button and pick out the click themselves. A
    // button missing from the layout is logged and skipped, so the others still work.
    const auto bind = [this](int tag, void (CPlayersWindow::*action)(int)) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(tag, true));
        if (!button) {
            QVX::GetLog().WriteError(std::string("Players window: '") + kLayout + "' has no button " +
                                     std::to_string(tag));
            return;
        }
        button->SetCallback([this, action](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) { (this->*action)(kind); });
    };
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseTag, true))) {
        close->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) Hide();
        });
    } else {
        QVX::GetLog().WriteError(std::string("Players window: '") + kLayout + "' has no button " +
                                 std::to_string(kCloseTag));
    }
    bind(kAddTag, &CPlayersWindow::OnAddClicked);
    bind(kRenameTag, &CPlayersWindow::OnRenameClicked);
    bind(kDeleteTag, &CPlayersWindow::OnDeleteClicked);
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    // Rows are wired for the slots that exist now. RebuildList reads the slot count afresh, so
    // slots added after Init would be shown but would not answer clicks.
    const int slots = players ? players->GetSlotCount() : 0;
    for (int i = 0; i < slots; ++i) {
        ui::CBaseWidget* row = GetChildByTag(kFirstRowTag + i, true);
        if (!row) {
            QVX::GetLog().WriteError(std::string("Players window: '") + kLayout + "' has no row " +
                                     std::to_string(kFirstRowTag + i) + "; slot " + std::to_string(i) +
                                     " is not listed");
            continue;
        }
        row->SetCatchTouch(true);
        row->SetListener([this](ui::CBaseWidget* widget, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
            return OnRowEvent(widget, kind);
        });
    }
    RebuildList();
}

ui::CBaseWidget* CPlayersWindow::Host() const { return GetParent(); }

void CPlayersWindow::OnShow() {
    // Made before the profiles were read and before it had a scene: the list is read anew,
    // and a forced add opens in front of this window.
    RebuildList();
}

// A missing button is passed over without a word, because Init has already logged it.
void CPlayersWindow::SetButtonEnabled(int tag, bool enabled) {
    if (ui::CBaseWidget* button = GetChildByTag(tag, true)) button->SetDisabled(!enabled);
}

// Works out from the slots what may be done. With 8 slots and 3 created profiles all four buttons
// are enabled; with 8 created the add button is disabled; with none only the add button stays
// enabled, Esc no longer closes the window and the add-player window opens.
void CPlayersWindow::RebuildList() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) {
        QVX::GetLog().WriteError("Players window: no players manager; the list stays empty");
        return;
    }
    const int slots = players->GetSlotCount();
    int used = 0;
    for (int i = 0; i < slots; ++i) {
        QVX::CBasePlayer* player = players->GetPlayer(i);
        const bool inUse = player && player->IsCreated();
        // Counted before the row is looked up, so a profile whose row is missing from the layout
        // still keeps the window closable.
        if (inUse) ++used;
        ui::CBaseWidget* row = GetChildByTag(kFirstRowTag + i, true);
        if (!row) continue;
        if (!inUse) {
            row->SetVisible(false);
            continue;
        }
        // The row's own colour: the window's fading recascades from it and keeps the mark.
        QVX::Color color = row->GetOwnColor();
        // While no profile is current the index is negative and matches no slot, so no row is
        // drawn opaque.
        color.SetA(i == players->GetCurrentIndex() ? kCurrentAlpha : kOtherAlpha);
        row->SetColor(color, true);
        if (auto* name = dynamic_cast<ui::CTextWidget*>(row->GetChildByTag(kNameTag, false)))
            name->SetText(player->GetName());
        row->SetVisible(true);
    }
    SetButtonEnabled(kAddTag, used < slots);
    // Called at every rebuild, also when the name is unchanged, and with an empty name when there
    // is no current player, so the listener does not keep showing a deleted profile.
    if (m_nameShown) {
        const QVX::CBasePlayer* current = players->GetCurrentPlayer();
        m_nameShown(current ? current->GetName() : std::u16string());
    }
    ApplyCursor();
    const bool any = used > 0;
    for (int tag : {kCloseTag, kDeleteTag, kRenameTag}) SetButtonEnabled(tag, any);
    SetEscClose(any);
    if (any) return;
    if (slots == 0) {
        // Nothing could be added: a forced add would never let the player out.
        QVX::GetLog().WriteError("Players window: there are no profile slots (\"players_count\" is 0); "
                                 "the add-player window is not opened");
        return;
    }
    // The add-player window's done callback runs RebuildList again, so finishing it without a
    // profile leads straight back here.
    OpenAddPlayer(false);
}

// Shows exactly one of the two cursors: the system cursor is hidden when the game's own is
// visible, and the other way round. Without any profile the game's cursor is used. The scenes
// manager is only looked up, not created, so an early call does nothing.
void CPlayersWindow::ApplyCursor() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    const bool any = players && players->GetCreatedCount() > 0;
    const QVX::CBasePlayer* current = players ? players->GetCurrentPlayer() : nullptr;
    const bool custom = !any || (current && current->IsCustomCursor());
    CScenesManager* scenes = m_scenes ? m_scenes : CScenesManager::GetExisting();
    if (!scenes) return;
    scenes->SetSystemCursorHidden(custom);
    if (ui::CBaseWidget* cursor = scenes->GetCursor()) cursor->SetVisible(custom);
}

void CPlayersWindow::OpenAddPlayer(bool rename) {
    ui::CBaseWidget* host = Host();
    // Not on a scene yet (made at start-up): the showing rebuilds and opens it then.
    if (!host) return;
    CAddPlayerWindow* add = CAddPlayerWindow::GetShared();
    // The add-player window is shared and may still hang in another scene, so it leaves its old
    // parent before it joins this one.
    if (add->GetParent() != host) {
        if (add->GetParent()) add->GetParent()->RemoveChild(add);
        host->AddChild(add);
    }
    add->BringToFront();
    // The callback holds a plain pointer to this window, so the window must still exist when it
    // fires.
    add->SetDoneCallback([this] { RebuildList(); });
    if (rename)
        add->ShowRename();
    else
        add->ShowAdd();
}

void CPlayersWindow::OnAddClicked(int kind) {
    if (kind == ui::ButtonEvent_Clicked) OpenAddPlayer(false);
}

void CPlayersWindow::OnRenameClicked(int kind) {
    if (kind == ui::ButtonEvent_Clicked) OpenAddPlayer(true);
}

// Only asks the question. The deletion waits for the dialog's first callback, OnDeleteConfirmed;
// the other answer has no callback and changes nothing.
void CPlayersWindow::OnDeleteClicked(int kind) {
    if (kind != ui::ButtonEvent_Clicked) return;
    ui::CBaseWidget* host = Host();
    if (!host) {
        QVX::GetLog().WriteError("Players window: no scene to ask in; nothing is deleted");
        return;
    }
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    dialog->SetButtons(1, [this] { OnDeleteConfirmed(); }, nullptr);
    dialog->SetTexts("dialog_delete_player_title", "dialog_delete_player_text");
    dialog->ShowIn(host);
}

// The current index is read when the answer comes, not when the button was clicked, so the profile
// that is current at that moment is deleted. If it was the last one, RebuildList opens the
// add-player window.
void CPlayersWindow::OnDeleteConfirmed() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) return;
    if (players->GetCurrentIndex() < 0) {
        // "players.dat" was lost: no profile is current, and the default one is not the player's.
        QVX::GetLog().WriteError("Players window: no profile is current; nothing is deleted");
    } else {
        players->DeletePlayer(players->GetCurrentIndex());
    }
    RebuildList();
}

ui::ReturnCodes CPlayersWindow::OnRowEvent(ui::CBaseWidget* row, ui::CBaseWidget_EventType kind) {
    if (kind != ui::WidgetEvent_MouseUpInside || !row || !row->IsVisible()) return ui::ReturnCodes_NotHandled;
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) return ui::ReturnCodes_NotHandled;
    // The slot comes from the row's tag: row 403 minus 400 is slot 3. The choice is written to the
    // players file at once, not when the window closes.
    players->SetCurrentIndex(row->GetTag() - kFirstRowTag);
    players->SavePlayersFile();
    RebuildList();
    // The event is reported as not handled even after the row has acted on it, so this listener
    // does not claim it.
    return ui::ReturnCodes_NotHandled;
}

// Profile volumes are percentages and the sound groups take fractions, so 70 becomes 0.7. The
// window mode is switched only when it differs from the profile's, which spares a needless switch
// each time the window closes.
void CPlayersWindow::OnHide() {
    QVX::CGameApplication* app = QVX::g_pApplication;
    QVX::CPlayersManager* players = app ? &app->GetPlayers() : nullptr;
    const QVX::CBasePlayer* current = players ? players->GetCurrentPlayer() : nullptr;
    if (!current) return;
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) {
        sounds->SetGroupVolume(current->GetMusicVolume() / 100.0f, "music");
        sounds->SetGroupVolume(current->GetSoundVolume() / 100.0f, "sounds");
    } else {
        QVX::SEngineServices::ReportMissing("sound service", "the profile's volumes not applied");
    }
    if (app->IsFullscreen() != current->IsFullscreen()) app->SetWindowMode(current->IsFullscreen());
}

// From here on Host() is null, so no add-player window or question can open until the window is
// put on a scene again.
void CPlayersWindow::OnHidden() {
    if (GetParent()) GetParent()->RemoveChild(this);
}
