/*
 * Makes food piles and lets their inner container catch touches as well.
 */
#include "objects/FoodObject.h"

CFoodObject* CFoodObject::Create() { return CreateWidget<CFoodObject>(); }

void CFoodObject::LoadVisuals(const pugi::xml_node& node) {
    CPlainResourceObject::LoadVisuals(node);
    GetObjectContainer()->SetCatchTouch(true);
}
