#pragma once
#include "objects/PlainResourceObject.h"

// A spring pile: the level skin's image, gone once a worker takes it.
class CSpringObject : public CPlainResourceObject {
public:
    static CSpringObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSpringObject() : CPlainResourceObject("spring.png") {}
};
