/*
 * Tells item names a level can use from the rest: ReportList passes each need and give of an
 * object type through IsKnownItemName and logs the ones that fail. The booster icon path is a
 * separate helper.
 */
#include "gameplay/ItemNames.h"

#include <vector>

#include "core/Logger.h"
#include "gameplay/GameResources.h"
#include "gameplay/Inventory.h"

bool IsKnownItemName(const std::string& name) {
    for (int index = 0; index < CGameResources::kCount; ++index)
        if (CGameResources::GetName(index) == name) return true;
    // A bare "inventory:" leaves nothing after the prefix, so it counts as unknown.
    return !StripInventoryPrefix(name).empty();
}

namespace {

void ReportList(const std::string& objectId, const char* list, const std::vector<SItemCount>& items) {
    for (const SItemCount& item : items) {
        if (IsKnownItemName(item.id)) continue;
        QVX::GetLog().WriteError("object \"" + objectId + "\": " + list + " \"" + item.id +
                                 "\" is neither a base resource nor an \"inventory:\" item; it never counts");
    }
}

}  // namespace

void ReportUnknownItemNames(const std::string& objectId, const SObjectConfig& record) {
    ReportList(objectId, "need", record.needs);
    ReportList(objectId, "give", record.gives);
}

bool BoosterItemIcon(const std::string& itemId, std::string& texture) {
    constexpr size_t kPrefix = 8;
    // The eight characters of "booster_" alone leave no name for the path, hence <=.
    if (itemId.find("booster") == std::string::npos || itemId.size() <= kPrefix) return false;
    texture = "images/hud/tools/" + itemId.substr(kPrefix) + ".png";
    return true;
}
