#pragma once
#include "objects/PlainResourceObject.h"

// A mushroom pile: the level skin's image, gone once a worker takes it.
class CMushroomObject : public CPlainResourceObject {
public:
    static CMushroomObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMushroomObject() : CPlainResourceObject("mushroom.png") {}
};
