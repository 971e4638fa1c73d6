#pragma once
#include "objects/PlainResourceObject.h"

// A scarecrow suit pile: the level skin's image, gone once a worker takes it.
class CScarecrowSuit : public CPlainResourceObject {
public:
    static CScarecrowSuit* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CScarecrowSuit() : CPlainResourceObject("scarecrow_suit.png") {}
};
