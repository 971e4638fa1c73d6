#pragma once
#include "objects/PlainResourceObject.h"

// A food pile: the level skin's image, gone once a worker takes it.
class CFoodObject : public CPlainResourceObject {
public:
    static CFoodObject* Create();

    // Its container takes the pointer too.
    void LoadVisuals(const pugi::xml_node& node) override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFoodObject() : CPlainResourceObject("food.png") {}
};
