#pragma once
#include "objects/PlainResourceObject.h"

// A lightning pile: the day set's image whatever the level's skin, gone once a worker takes it.
class CLightningObject : public CPlainResourceObject {
public:
    static CLightningObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CLightningObject() : CPlainResourceObject("lightning.png", kDayOnly) {}
};
