/*
 * Keeps one process-wide list of building pointers without owning the buildings; listing, lookup
 * and removal all reach it through one accessor, which starts it afresh when the current scene
 * changes.
 */
#include "gameplay/DamagedBuildings.h"

#include <algorithm>

#include "gameplay/SceneDuskmoor.h"

namespace {

struct SDamageList {
    std::vector<const IFieldObject*> buildings;
    // The list belongs to one level's scene; a new scene starts it empty.
    const CSceneDuskmoor* scene = nullptr;
};

}  // namespace

std::vector<const IFieldObject*>& CDamagedBuildings::Buildings() {
    static SDamageList list;
    // Checked on each access, so a change of scene needs no separate reset call.
    if (list.scene != CSceneDuskmoor::GetCurrent()) {
        list.buildings.clear();
        list.scene = CSceneDuskmoor::GetCurrent();
    }
    return list.buildings;
}

bool CDamagedBuildings::IsListed(const IFieldObject* building) {
    const auto& list = Buildings();
    return std::find(list.begin(), list.end(), building) != list.end();
}

void CDamagedBuildings::List(const IFieldObject* building) {
    // Null and duplicates are dropped, so one Unlist is enough.
    if (building && !IsListed(building)) Buildings().push_back(building);
}

void CDamagedBuildings::Unlist(const IFieldObject* building) {
    auto& list = Buildings();
    list.erase(std::remove(list.begin(), list.end(), building), list.end());
}

void CDamagedBuildings::Clear() { Buildings().clear(); }
