/*
 * Loads one of two layouts into a window and turns its tagged entries into things to pick. Setup
 * gives each entry a handler that remembers the entry's widget name; a click or release passes
 * that name to OnPick, which runs the pick callback and hides the window. Releasing Escape hides
 * it without a pick.
 */
#include "editor/EditorResourceSelectorWindow.h"

#include "core/Logger.h"
#include "ui/ButtonWidget.h"
#include "ui/TextButtonWidget.h"

namespace ui = QVX::stratum::ui;

CEditorResourceSelectorWindow* CEditorResourceSelectorWindow::Create() {
    return CreateWidget<CEditorResourceSelectorWindow>();
}

void CEditorResourceSelectorWindow::Setup(bool resources) {
    const char* layout = resources ? kResourceLayout : kBuildingsLayout;
    // The previous layout's children go first, so Setup can be called again to switch lists.
    DestroyChildren();
    LoadFromXML(layout);
    // Set before the entry list is looked up, so Escape still closes the window when the layout
    // has no list.
    SetListener([this](ui::CBaseWidget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData data) {
        if (kind != ui::WidgetEvent_KeyUp || data.keyCode != kEscapeKey) return ui::ReturnCodes_NotHandled;
        Hide();
        return ui::ReturnCodes_Handled;
    });
    ui::CBaseWidget* entries = GetChildByTag(kEntriesTag, true);
    if (!entries) {
        QVX::GetLog().WriteError(std::string("Editor selector: '") + layout + "' has no entry list " +
                                 std::to_string(kEntriesTag) + "; nothing can be picked");
        return;
    }
    // The pointer has to reach the entries.
    entries->SetCatchTouch(true);
    for (ui::CBaseWidget* entry : entries->GetChildren()) {
        // Only direct children of the list with the entry tag can be picked; other widgets in it
        // are left as they are.
        if (entry->GetTag() != kEntryTag) continue;
        // Each handler captures its own copy of the name, since this local ends with the loop
        // pass.
        const std::string objectName = entry->GetName();
        if (auto* button = dynamic_cast<ui::CButtonWidget*>(entry)) {
            button->SetCallback([this, objectName](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
                if (kind == ui::ButtonEvent_Clicked) OnPick(objectName);
            });
        } else if (auto* text = dynamic_cast<ui::CTextButtonWidget*>(entry)) {
            text->SetCallback([this, objectName](ui::CBaseWidget*, ui::CTextButtonWidget_EventType kind) {
                if (kind == ui::TextButtonEvent_Clicked) OnPick(objectName);
            });
        } else {
            // Any other widget picks on a release over it.
            entry->SetCatchTouch(true);
            entry->SetListener([this, objectName](ui::CBaseWidget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
                if (kind != ui::WidgetEvent_MouseUpInside) return ui::ReturnCodes_NotHandled;
                OnPick(objectName);
                return ui::ReturnCodes_Handled;
            });
        }
    }
}

void CEditorResourceSelectorWindow::OnShow() { SetVisible(true); }

void CEditorResourceSelectorWindow::OnHide() { SetVisible(false); }

void CEditorResourceSelectorWindow::PlayShowAnimation() {
    // Starts from the present colour so that only the alpha changes and the tint is kept.
    QVX::Color color = GetColor();
    color.SetA(255);
    SetColor(color, false);
}

void CEditorResourceSelectorWindow::PlayHideAnimation() {
    QVX::Color color = GetColor();
    color.SetA(0);
    SetColor(color, false);
}

void CEditorResourceSelectorWindow::OnPick(const std::string& objectName) {
    // Copied: the callback may set up the list again.
    if (PickCallback pick = m_pick) pick(objectName);
    // Runs after the callback, and also when no callback is set.
    Hide();
}
