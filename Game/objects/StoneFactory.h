#pragma once
#include "objects/FactoryBuilding.h"

// The stone factory: its people show while the stone is being made.
class CStoneFactory : public CFactoryBuilding {
public:
    static const SFactoryRow kRow;

    static CStoneFactory* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CStoneFactory() : CFactoryBuilding(kRow) {}
};
