#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "gameplay/LevelBallance.h"

// The level balance: per level its time, skin, sounds, bonus kind and start stock, per house
// type the level thresholds that cap the building levels. Loaded once, on first use.
class CBallance {
public:
    // Created and loaded on the first call, from whichever thread asks first.
    static CBallance* GetInstance();

    // Reads "xml/config/ballance.xml" and "xml/config/ballance_lux.xml".
    void Load();

    // The level's record; a level the file lacks gets (and keeps) a default record.
    SLevelBallance& GetLevel(int32_t id);
    SLevelBallance& GetLuxLevel(int32_t id);

    // The index of the last threshold of the house type the level being played has reached;
    // 1 without an in-game scene, 0 for a type the file does not list.
    int32_t GetHouseLevel(int32_t houseType) const;
    // The same for a given level, for callers that know it.
    int32_t GetHouseLevelAt(int32_t houseType, int32_t levelId, bool lux) const;

    // The tables as read, without inserting.
    const std::map<int32_t, SLevelBallance>& GetLevels() const { return m_levels; }
    const std::map<int32_t, SLevelBallance>& GetLuxLevels() const { return m_luxLevels; }
    const std::vector<std::vector<int32_t>>& GetHouses() const { return m_houses; }
    const std::vector<std::vector<int32_t>>& GetLuxHouses() const { return m_luxHouses; }

    // For tests: empty tables, then Load again.
    void Reload();

private:
    CBallance() = default;

    std::map<int32_t, SLevelBallance> m_levels;
    std::map<int32_t, SLevelBallance> m_luxLevels;
    std::vector<std::vector<int32_t>> m_houses;
    std::vector<std::vector<int32_t>> m_luxHouses;
};
