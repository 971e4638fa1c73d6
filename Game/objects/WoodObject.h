#pragma once
#include "objects/PlainResourceObject.h"

// A wood pile: the level skin's image, gone once a worker takes it.
class CWoodObject : public CPlainResourceObject {
public:
    static CWoodObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CWoodObject() : CPlainResourceObject("wood.png") {}
};
