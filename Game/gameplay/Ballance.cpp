/*
 * Reads a standard and a lux balance file into separate tables: level records keyed by id, and
 * lists of house thresholds indexed by the house's position in its file. The first GetInstance
 * call loads both, and lookups then answer from memory. GetHouseLevel takes the level id and the
 * lux flag from the scene being played and leaves the search to GetHouseLevelAt.
 */
#include "gameplay/Ballance.h"

#include <string>

#include "gameplay/ConfigFile.h"
#include "gameplay/SceneDuskmoor.h"

namespace {

constexpr const char* kStandardFile = "xml/config/ballance.xml";
constexpr const char* kLuxFile = "xml/config/ballance_lux.xml";
// A house has a handful of levels; a larger count is a typo that would fill the table with zeros.
constexpr int32_t kMaxHouseThresholds = 100;

// A skipped piece leaves no gap, so later amounts move up one place: "5,x,7" gives 5 and 7, with a
// report for x.
std::vector<int32_t> ReadStartResources(const CConfigFile& file, const std::string& where, const char* text) {
    std::vector<int32_t> resources;
    for (std::string_view piece : CConfigFile::Split(text, ',')) {
        if (const std::optional<int32_t> value = CConfigFile::ParseInteger(piece))
            resources.push_back(*value);
        else
            file.Report(where, "\"start_resources\" piece \"" + std::string(piece) + "\" is no number - skipped");
    }
    return resources;
}

SLevelBallance ReadLevel(const CConfigFile& file, const pugi::xml_node& level, const std::string& where) {
    SLevelBallance record;
    // Read as a whole number, so "90.5" gives 90. Here and below an absent attribute reads as 0,
    // false or an empty string without a report.
    record.time = static_cast<float>(level.attribute("time").as_int());
    record.bonusType = level.attribute("bonus_type").as_int();
    record.onlyHeroFinish = CConfigFile::ReadBool(level.attribute("only_hero_finish").value());
    record.skin = level.attribute("skin").value();
    record.ambience = level.attribute("ambience").value();
    record.ambience2 = level.attribute("ambience_2").value();
    record.startResources = ReadStartResources(file, where, level.attribute("start_resources").value());
    return record;
}

std::vector<int32_t> ReadHouse(const CConfigFile& file, const pugi::xml_node& house, const std::string& where) {
    int32_t count = house.attribute("levels").as_int();
    if (count > kMaxHouseThresholds) {
        file.Report(where, "\"levels\" " + std::to_string(count) + " is more than " +
                               std::to_string(kMaxHouseThresholds) + " - the rest are left out");
        count = kMaxHouseThresholds;
    }
    std::vector<int32_t> thresholds;
    std::string missing;
    // A missing threshold still takes its place as 0, so the later indexes keep matching their
    // attribute names. Only the first gap is named in the report. A count of 0 or less gives an
    // empty list.
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = "level_" + std::to_string(i);
        const pugi::xml_attribute attribute = house.attribute(name.c_str());
        if (!attribute && missing.empty()) missing = name;
        thresholds.push_back(attribute.as_int());
    }
    if (!missing.empty()) file.Report(where, "no \"" + missing + "\" - a missing threshold reads 0");
    return thresholds;
}

void LoadFile(const char* path, std::map<int32_t, SLevelBallance>& levels,
              std::vector<std::vector<int32_t>>& houses) {
    const CConfigFile file(path);
    const pugi::xml_node document = file.GetDocument();
    if (!document) return;
    const pugi::xml_node levelList = document.child("levels");
    const pugi::xml_node houseList = document.child("houses");
    if (!levelList && !houseList) {
        file.Report("document", "neither <levels> nor <houses> at the top");
        return;
    }
    int index = 0;
    for (const pugi::xml_node level : levelList.children("level")) {
        const int32_t id = level.attribute("id").as_int();
        // A repeated id replaces the earlier record, and a level without an id lands under 0.
        levels[id] = ReadLevel(file, level, "level " + std::to_string(index++) + " (id " + std::to_string(id) + ")");
    }
    // The position in the list is the house type, so the order of the elements in the file carries
    // meaning.
    for (const pugi::xml_node house : houseList.children("house"))
        houses.push_back(ReadHouse(file, house, "house " + std::to_string(houses.size())));
}

}  // namespace

CBallance* CBallance::GetInstance() {
    // A function-local static is created once even when two threads ask together.
    static CBallance* instance = [] {
        auto* created = new CBallance();
        created->Load();
        return created;
    }();
    return instance;
}

void CBallance::Load() {
    LoadFile(kStandardFile, m_levels, m_houses);
    LoadFile(kLuxFile, m_luxLevels, m_luxHouses);
}

void CBallance::Reload() {
    // Load appends houses. Without the clearing, a second load would put the new ones behind the
    // old, and lookups by type would still find the old thresholds.
    m_levels.clear();
    m_luxLevels.clear();
    m_houses.clear();
    m_luxHouses.clear();
    Load();
}

// A std::map leaves its elements in place, so the reference survives later insertions but not a
// Reload.
SLevelBallance& CBallance::GetLevel(int32_t id) { return m_levels[id]; }

SLevelBallance& CBallance::GetLuxLevel(int32_t id) { return m_luxLevels[id]; }

int32_t CBallance::GetHouseLevel(int32_t houseType) const {
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return 1;
    return GetHouseLevelAt(houseType, scene->GetLevelId(), scene->IsLuxLevel());
}

int32_t CBallance::GetHouseLevelAt(int32_t houseType, int32_t levelId, bool lux) const {
    const auto& houses = lux ? m_luxHouses : m_houses;
    if (houseType < 0 || static_cast<size_t>(houseType) >= houses.size()) return 0;
    int32_t result = 0;
    const auto& thresholds = houses[static_cast<size_t>(houseType)];
    // The walk stops at the first threshold above the level, so thresholds have to rise. With 0,
    // 5, 12 and level 7, 0 and 5 pass and 12 stops it, which gives 1. A level below the first
    // threshold gives 0, the same as one that has reached only the first.
    for (size_t i = 0; i < thresholds.size() && thresholds[i] <= levelId; ++i) result = static_cast<int32_t>(i);
    return result;
}
