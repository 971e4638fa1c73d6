/*
 * Supplies the iron factory's table row, from which the base class is constructed; its creator
 * lambda makes the iron pile as a plain path object.
 */
#include "objects/IronFactory.h"

#include "objects/IronObject.h"

const SFactoryRow CIronFactory::kRow = {
    "building_iron",
    "/buildings/iron",
    "/buildings/iron/level_",
    "xml/screens/game/buildings_persons/iron.xml",
    4,
    "resource_iron",
    [] { return static_cast<CBasePathObject*>(CIronObject::Create()); },
    "building_produce_iron",
    "building_complete_iron",
    false,
    false,
};

CIronFactory* CIronFactory::Create() { return CreateWidget<CIronFactory>(); }
