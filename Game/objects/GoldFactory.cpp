/*
 * Describes the gold factory as one row of data, which the constructor hands to the shared factory
 * base; the row's lambda makes the product.
 */
#include "objects/GoldFactory.h"

#include "objects/GoldObject.h"

const SFactoryRow CGoldFactory::kRow = {
    "building_gold",
    "/buildings/gold",
    "/buildings/gold/level_",
    "xml/screens/game/buildings_persons/gold.xml",
    5,
    "resource_gold",
    [] { return static_cast<CBasePathObject*>(CGoldObject::Create()); },
    "building_produce_gold",
    "building_complete_gold",
    false,
    false,
};

CGoldFactory* CGoldFactory::Create() { return CreateWidget<CGoldFactory>(); }
