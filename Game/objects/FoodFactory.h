#pragma once
#include "objects/FactoryBuilding.h"

// The food factory: its people show while the food waits, and each level has its decorations.
class CFoodFactory : public CFactoryBuilding {
public:
    static const SFactoryRow kRow;

    static CFoodFactory* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFoodFactory() : CFactoryBuilding(kRow) {}
};
