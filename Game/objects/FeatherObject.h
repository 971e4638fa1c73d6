#pragma once
#include "objects/PlainResourceObject.h"

// A feather pile: the level skin's image, gone once a worker takes it.
class CFeatherObject : public CPlainResourceObject {
public:
    static CFeatherObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFeatherObject() : CPlainResourceObject("feather.png") {}
};
