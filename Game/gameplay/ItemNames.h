#pragma once
#include <string>

#include "gameplay/ObjectConfig.h"

// A base resource name ("food" ... "gold"), or "inventory:" followed by an item id.
bool IsKnownItemName(const std::string& name);

// Reports, once per entry, each need and give of the object type whose name is neither: such
// an entry can never be paid nor given.
void ReportUnknownItemNames(const std::string& objectId, const SObjectConfig& record);

// The hover panel's icon of an item id that names a booster ("booster_hat"): "images/hud/tools/"
// and the id from its ninth character on, ".png". False for an id without "booster" or shorter
// than nine characters, which has no such part: the panel keeps the icon it shows.
bool BoosterItemIcon(const std::string& itemId, std::string& texture);
