/*
 * Makes field objects from the type names in level files through a map from name to creator
 * function. The constructor enters each known name with an empty creator, Register fills one in,
 * and CreateByName calls it. Lookups use find rather than the index operator, so asking for a name
 * cannot add it.
 */
#include "gameplay/PathObjectFactory.h"

#include "core/Logger.h"

namespace {

// A new object type needs its name here first, or Register refuses its creator.
constexpr const char* kTypeNames[] = {
    "resource_scripted",   "resource_berry",          "resource_box",          "lux_collection",
    "lux_sticker",         "resource_drug_plants",    "resource_feather",      "resource_food",
    "resource_food_tree",  "resource_gold",           "resource_iron",         "resource_lightning",
    "resource_mushroom",   "resource_sand",           "resource_scarecrow_suit", "resource_spring",
    "resource_stone",      "resource_wood",           "obstacle_acid",         "obstacle_acid_lux",
    "obstacle_boulder",    "obstacle_boulder_gold",   "obstacle_breakdown",    "obstacle_bridge",
    "obstacle_cobble",     "obstacle_dead_tree",      "obstacle_foottrap",     "obstacle_garlic",
    "obstacle_grass",      "obstacle_mirror",         "obstacle_pit",          "obstacle_plant_bridge",
    "obstacle_prickle",    "obstacle_rock",           "obstacle_sand",         "obstacle_search_place",
    "obstacle_snag",       "obstacle_struchok",       "obstacle_swamp",        "building_cellar",
    "building_food",       "building_funicular",      "building_gold",         "building_guard_tower",
    "building_iron",       "building_stone",          "building_wood",         "building_market",
    "building_master",     "building_warrior",        "building_main",         "ifrit",
};

}  // namespace

CPathObjectFactory& CPathObjectFactory::GetInstance() {
    static CPathObjectFactory* factory = new CPathObjectFactory();
    return *factory;
}

// An empty creator marks a name as known but not yet makeable, which keeps IsKnown and
// IsRegistered apart.
CPathObjectFactory::CPathObjectFactory() {
    for (const char* name : kTypeNames) m_creators.emplace(name, Creator());
}

// A second registration replaces the first creator. Passing an empty one puts the name back to
// known but unregistered.
bool CPathObjectFactory::Register(const std::string& name, Creator creator) {
    const auto it = m_creators.find(name);
    if (it == m_creators.end()) {
        QVX::GetLog().WriteError("Object type '" + name + "' is not a field object type; not registered");
        return false;
    }
    it->second = std::move(creator);
    return true;
}

bool CPathObjectFactory::IsRegistered(const std::string& name) const {
    const auto it = m_creators.find(name);
    return it != m_creators.end() && static_cast<bool>(it->second);
}

QVX::stratum::ui::CBaseWidget* CPathObjectFactory::CreateByName(const std::string& name) const {
    const auto it = m_creators.find(name);
    // The second test matters as much as the first: calling an empty std::function throws.
    if (it == m_creators.end() || !it->second) return nullptr;
    return it->second();
}

std::vector<std::string> CPathObjectFactory::GetNames() const {
    std::vector<std::string> names;
    names.reserve(m_creators.size());
    for (const auto& entry : m_creators) names.push_back(entry.first);
    return names;
}
