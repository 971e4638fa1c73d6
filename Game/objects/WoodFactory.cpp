/*
 * Describes the wood factory as one constant row, which the constructor hands to CFactoryBuilding;
 * the row's lambda makes the wood pile as a plain CBasePathObject.
 */
#include "objects/WoodFactory.h"

#include "objects/WoodObject.h"

const SFactoryRow CWoodFactory::kRow = {
    "building_wood",
    "/buildings/wood",
    "/buildings/wood/level_",
    "xml/screens/game/buildings_persons/wood.xml",
    2,
    "resource_wood",
    [] { return static_cast<CBasePathObject*>(CWoodObject::Create()); },
    "building_produce_wood",
    "building_complete_wood",
    false,
    false,
};

CWoodFactory* CWoodFactory::Create() { return CreateWidget<CWoodFactory>(); }
