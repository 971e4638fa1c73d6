/*
 * Describes the stone factory as one constant row, which the constructor hands to
 * CFactoryBuilding; the row's lambda makes the stone pile as a plain CBasePathObject.
 */
#include "objects/StoneFactory.h"

#include "objects/StoneObject.h"

const SFactoryRow CStoneFactory::kRow = {
    "building_stone",
    "/buildings/stone",
    "/buildings/stone/level_",
    "xml/screens/game/buildings_persons/stone.xml",
    3,
    "resource_stone",
    [] { return static_cast<CBasePathObject*>(CStoneObject::Create()); },
    "building_produce_stone",
    "building_complete_stone",
    false,
    false,
};

CStoneFactory* CStoneFactory::Create() { return CreateWidget<CStoneFactory>(); }
