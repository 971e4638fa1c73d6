#pragma once
#include "objects/PlainResourceObject.h"

// A stone pile: the level skin's image, gone once a worker takes it.
class CStoneObject : public CPlainResourceObject {
public:
    static CStoneObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CStoneObject() : CPlainResourceObject("stone.png") {}
};
