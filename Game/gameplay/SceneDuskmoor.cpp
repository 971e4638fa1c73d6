#include "gameplay/SceneDuskmoor.h"

CSceneDuskmoor* CSceneDuskmoor::s_current = nullptr;

CSceneDuskmoor* CSceneDuskmoor::Create() { return CreateWidget<CSceneDuskmoor>(); }

void CSceneDuskmoor::Init() {
    s_current = this;
    for (int tag : {kSceneContainerTag, kArrowsContainerTag, kOverlayContainerTag, kBoosterParentTag,
                    kUpdateContainerTag, kHeldContainerTag}) {
        if (GetChildByTag(tag, false)) continue;
        Widget* container = CreateWidget<Widget>();
        container->SetTag(tag);
        AddChild(container);
    }
}

CSceneDuskmoor::Widget* CSceneDuskmoor::Cached(Widget*& slot, int tag) {
    if (!slot) slot = GetChildByTag(tag, false);
    return slot;
}

CSceneDuskmoor::~CSceneDuskmoor() {
    if (s_current == this) s_current = nullptr;
}
