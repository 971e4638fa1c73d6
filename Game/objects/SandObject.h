#pragma once
#include "objects/PlainResourceObject.h"

// A sand pile: the day set's image whatever the level's skin, gone once a worker takes it.
class CSandObject : public CPlainResourceObject {
public:
    static CSandObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSandObject() : CPlainResourceObject("sand.png", kDayOnly) {}
};
