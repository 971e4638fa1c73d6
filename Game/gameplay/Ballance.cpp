#include "gameplay/Ballance.h"

#include "gameplay/SceneDuskmoor.h"

CBallance* CBallance::GetInstance() {
    // A function-local static is created once even when two threads ask together.
    static CBallance* instance = [] {
        auto* created = new CBallance();
        created->Load();
        return created;
    }();
    return instance;
}

void CBallance::Load() {}

void CBallance::Reload() {
    m_levels.clear();
    m_luxLevels.clear();
    m_houses.clear();
    m_luxHouses.clear();
    Load();
}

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
    for (size_t i = 0; i < thresholds.size() && thresholds[i] <= levelId; ++i) result = static_cast<int32_t>(i);
    return result;
}
