#pragma once
#include "objects/HouseBuilding.h"

// The companion's house: built, it brings the companion onto the field. One loaded built
// brings nobody; the level script does.
class CWarriorBuilding : public CHouseBuilding {
public:
    static constexpr const char* kType = "building_warrior";

    static CWarriorBuilding* Create();

protected:
    void OnLevelStored(int level, bool lowered) override;
    const char* CompletionSound() const override { return "building_complete_frenky"; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CWarriorBuilding() : CHouseBuilding("/buildings/warrior", Kind_Warrior) {}

    bool m_frenkySpawned = false;
};
