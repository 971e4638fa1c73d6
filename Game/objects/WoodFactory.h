#pragma once
#include "objects/FactoryBuilding.h"

// The wood factory: its people show while the wood is being made.
class CWoodFactory : public CFactoryBuilding {
public:
    static const SFactoryRow kRow;

    static CWoodFactory* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CWoodFactory() : CFactoryBuilding(kRow) {}
};
