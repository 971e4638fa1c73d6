/*
 * Runs one text-entry window for two jobs, adding a profile and renaming the current one, with
 * m_renameMode deciding what OK does. Init finds the widgets by tag and sends both buttons to
 * OnButtonClicked; ShowAdd and ShowRename then set the mode, the title and the entry's text. On OK
 * the name is tested for being empty, then for being taken, and only then handed on, after which
 * the done callback runs and the window hides. Hiding detaches the window from its parent, while
 * the shared pointer keeps it for the next GetShared until ReleaseShared.
 */
#include "frontend/AddPlayerWindow.h"

#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "gameplay/ConfirmWindow.h"
#include "ui/ButtonWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

namespace {
CAddPlayerWindow* s_shared = nullptr;
}

CAddPlayerWindow* CAddPlayerWindow::Create() { return CreateWidget<CAddPlayerWindow>(); }

CAddPlayerWindow* CAddPlayerWindow::GetShared() {
    if (!s_shared) s_shared = Create();
    return s_shared;
}

void CAddPlayerWindow::ReleaseShared() {
    // The pointer is emptied before the window is destroyed, so no GetShared can hand out a window
    // on its way out. With no window made yet this does nothing.
    if (CAddPlayerWindow* window = std::exchange(s_shared, nullptr)) window->DestroyPersistent();
}

CAddPlayerWindow::~CAddPlayerWindow() {
    // A window destroyed some other way must not leave s_shared dangling; a separate window from
    // Create leaves it alone.
    if (s_shared == this) s_shared = nullptr;
}

void CAddPlayerWindow::Init() {
    InitPersistentLayout(kLayout);
    m_renameMode = false;
    m_done = nullptr;
    m_title = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kTitleTag, true));
    // A missing widget is logged and left null; the methods here test m_title and m_entry before
    // each use.
    if (!m_title) QVX::GetLog().WriteError("Warning! Window add player title text cant find");
    m_entry = dynamic_cast<ui::CInputTextWidget*>(GetChildByTag(kEntryTag, true));
    if (!m_entry) QVX::GetLog().WriteError("Warning! Window add player input text cant find");
    for (const auto& [tag, warning] : {std::pair{kOkTag, "Warning! Window add Player ok btn cant find"},
                                       std::pair{kCancelTag, "Warning! Window add Player cancel btn cant find"}}) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(tag, true));
        if (!button) {
            QVX::GetLog().WriteError(warning);
            continue;
        }
        // One handler serves both buttons and tells them apart by tag.
        button->SetCallback([this](ui::CBaseWidget* clicked, ui::CButtonWidget_EventType kind) {
            OnButtonClicked(clicked, kind);
        });
    }
}

void CAddPlayerWindow::OnShow() {
    if (!m_entry) return;
    m_entry->SetText(u"");
    m_entry->SetCaretIndex(0);
    m_entry->Focus();
}

void CAddPlayerWindow::OnHidden() {
    if (GetParent()) GetParent()->RemoveChild(this);
}

void CAddPlayerWindow::SetTitle(const std::string& id) {
    if (!m_title) {
        QVX::GetLog().WriteError("Warning! Window AddPlayer title label cant find");
        return;
    }
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "the title '" + id + "' not shown");
        return;
    }
    m_title->SetText(strings->GetText(id));
}

void CAddPlayerWindow::ShowAdd() {
    m_renameMode = false;
    if (m_entry) m_entry->SetText(u"");
    SetTitle("add_player_title");
    Show();
}

void CAddPlayerWindow::ShowRename() {
    // Show first: its OnShow empties the entry.
    Show();
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    QVX::CBasePlayer* current = players ? players->GetCurrentPlayer() : nullptr;
    // Without a current player or an entry the text stays as OnShow left it, and the mode still
    // turns to rename below.
    if (m_entry && current) {
        m_entry->SetText(current->GetName());
        // The length is read back from the entry, so the caret fits what the entry really holds:
        // five characters put it at 5, behind the last one.
        m_entry->SetCaretIndex(static_cast<int32_t>(m_entry->GetText().size()));
        m_entry->UpdateCursor();
    }
    m_renameMode = true;
    SetTitle("edit_player_title");
}

void CAddPlayerWindow::OnButtonClicked(ui::CBaseWidget* button, int kind) {
    if (kind != ui::ButtonEvent_Clicked || !button) return;
    if (button->GetTag() == kCancelTag) {
        Hide();
        return;
    }
    if (button->GetTag() != kOkTag) return;
    // A window without its entry acts as if the name were empty, so it ends in the dialog below.
    const std::u16string name = m_entry ? m_entry->GetText() : std::u16string();
    if (name.empty()) {
        ShowEmptyNameDialog();
        return;
    }
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) {
        QVX::GetLog().WriteError("Add player: no players manager; the name is not taken");
        return;
    }
    // Tested before anything changes; a taken name leaves the window open with its text for
    // another try.
    if (players->IsNameUsed(m_renameMode, name)) {
        ShowDuplicateNameDialog();
        return;
    }
    if (m_renameMode) {
        // In memory only: the name reaches the disk with the next save of the profiles.
        if (QVX::CBasePlayer* current = players->GetCurrentPlayer()) current->SetName(name);
    } else {
        players->AddPlayer(name);
    }
    if (m_done) m_done();
    Hide();
}

void CAddPlayerWindow::ShowNameDialog(const std::string& titleId, const std::string& textId) {
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The dialog is shared with other callers, such as the comic's skip question, so buttons and
    // texts are set anew before each showing. This one only informs, hence no callbacks.
    dialog->SetButtons(0, nullptr, nullptr);
    dialog->SetTexts(titleId, textId);
    dialog->ShowIn(this);
}

void CAddPlayerWindow::ShowEmptyNameDialog() { ShowNameDialog("dialog_empty_name_title", "dialog_empty_name_text"); }

void CAddPlayerWindow::ShowDuplicateNameDialog() {
    ShowNameDialog("dialog_duplicate_name_title", "dialog_duplicate_name_text");
}
