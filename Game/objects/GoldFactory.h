#pragma once
#include "objects/FactoryBuilding.h"

// The gold factory: its people show while the gold is being made.
class CGoldFactory : public CFactoryBuilding {
public:
    static const SFactoryRow kRow;

    static CGoldFactory* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CGoldFactory() : CFactoryBuilding(kRow) {}
};
