#pragma once
#include <string>

#include "gameplay/ObjectConfig.h"

// A base resource name ("food" ... "gold"), or "inventory:" followed by an item id.
bool IsKnownItemName(const std::string& name);

// Reports, once per entry, each need and give of the object type whose name is neither: such
// an entry can never be paid nor given.
void ReportUnknownItemNames(const std::string& objectId, const SObjectConfig& record);
