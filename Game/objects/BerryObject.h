#pragma once
#include "objects/PlainResourceObject.h"

// A berry pile: the level skin's image, gone once a worker takes it.
class CBerryObject : public CPlainResourceObject {
public:
    static CBerryObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CBerryObject() : CPlainResourceObject("berry.png") {}
};
