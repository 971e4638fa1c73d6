/*
 * Moves a window onto the scenes manager's root if it is elsewhere, lifts it to the raised layer
 * and shows it last, once its place is settled.
 */
#include "frontend/RaisedWindow.h"

#include "core/Logger.h"
#include "gameplay/ConfirmWindow.h"
#include "helpers/WindowWidget.h"
#include "managers/ScenesManager.h"

void ShowWindowRaised(QVX::stratum::ui::CWindowWidget* window) {
    if (!window) return;
    QVX::stratum::ui::CBaseWidget* root = QVX::stratum::managers::CScenesManager::GetInstance().GetRoot();
    if (!root) {
        QVX::GetLog().WriteError("the scenes manager has no root yet; the window '" + window->GetName() +
                                 "' is not shown");
        return;
    }
    if (window->GetParent() != root) {
        if (window->GetParent()) window->GetParent()->RemoveChild(window);
        root->AddChild(window);
    }
    window->BringToFront();
    window->SetLayer(CConfirmWindow::kRaisedLayer);
    // A root in sort mode 1 is sorted again after the layer is set, so the new layer decides the
    // window's place.
    if (QVX::stratum::ui::CBaseWidget* parent = window->GetParent(); parent && parent->GetSortMode() == 1)
        parent->SortChildren(window);
    window->Show();
}
