/*
 * Supplies the food factory's row of settings and its creator.
 */
#include "objects/FoodFactory.h"

#include "objects/FoodObject.h"

// Values are matched by position, so their order must stay that of SFactoryRow's fields.
const SFactoryRow CFoodFactory::kRow = {
    "building_food",
    "/buildings/food",
    "/buildings/food/level_",
    "xml/screens/game/buildings_persons/food.xml",
    1,
    "resource_food",
    [] { return static_cast<CBasePathObject*>(CFoodObject::Create()); },
    "building_produce_food",
    "building_complete_food",
    true,
    true,
};

CFoodFactory* CFoodFactory::Create() { return CreateWidget<CFoodFactory>(); }
