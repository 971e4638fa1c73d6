#pragma once
#include "objects/FactoryBuilding.h"

// The iron factory: its people show while the iron is being made.
class CIronFactory : public CFactoryBuilding {
public:
    static const SFactoryRow kRow;

    static CIronFactory* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CIronFactory() : CFactoryBuilding(kRow) {}
};
