#pragma once
#include "objects/PlainResourceObject.h"

// A iron pile: the level skin's image, gone once a worker takes it.
class CIronObject : public CPlainResourceObject {
public:
    static CIronObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CIronObject() : CPlainResourceObject("iron.png") {}
};
