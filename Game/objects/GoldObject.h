#pragma once
#include "objects/PlainResourceObject.h"

// A gold pile: the level skin's image, gone once a worker takes it.
class CGoldObject : public CPlainResourceObject {
public:
    static CGoldObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CGoldObject() : CPlainResourceObject("gold.png") {}
};
