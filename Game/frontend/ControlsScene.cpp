/*
 * Builds a screen from its XML layout and wires it by child names: the list to the slider that
 * scrolls it, and the back button to a change of scene.
 */
#include "frontend/ControlsScene.h"

#include <string>

#include "core/Logger.h"
#include "frontend/SampleScene.h"
#include "managers/ScenesManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"

using QVX::stratum::managers::CScenesManager;
using QVX::stratum::ui::CButtonWidget;
using QVX::stratum::ui::CButtonWidget_EventType;
using QVX::stratum::ui::CListViewWidget;
using QVX::stratum::ui::CSliderWidget;

CControlsScene* CControlsScene::Create() { return CreateWidget<CControlsScene>(); }

void CControlsScene::Init() {
    LoadFromXML(kLayout);
    auto* list = dynamic_cast<CListViewWidget*>(GetChildByName("items", true));
    auto* bar = dynamic_cast<CSliderWidget*>(GetChildByName("items_bar", true));
    // The cast gives null for a missing child and for one of another type; either way the error is
    // logged and the screen goes on without the link.
    if (list && bar)
        list->SetSlider(bar);
    else
        QVX::GetLog().WriteError(std::string(kLayout) + " lacks the list 'items' or its slider 'items_bar'");
    if (auto* back = dynamic_cast<CButtonWidget*>(GetChildByName("back", true)))
        back->SetCallback([](CBaseWidget*, CButtonWidget_EventType type) {
            // Other button events come through this callback too, so only a click leaves the
            // screen.
            if (type == QVX::stratum::ui::ButtonEvent_Clicked)
                if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->ChangeScene(CSampleScene::kSceneName);
        });
}
