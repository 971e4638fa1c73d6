#pragma once
#include "objects/AcidObject.h"

// The collector's set's acid pool: the same as the other, under its own type key.
class CAcidLuxObject : public CAcidObject {
public:
    static CAcidLuxObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CAcidLuxObject() : CAcidObject("obstacle_acid_lux") {}
};
