#pragma once
#include "objects/HouseBuilding.h"

// The master's house: built, it brings the master onto the field.
class CMasterBuilding : public CHouseBuilding {
public:
    static constexpr const char* kType = "building_master";

    static CMasterBuilding* Create();

    // A house loaded built brings its master once it stands in the field, where a house on a
    // link has its road point.
    void OnAddedToParent() override;

protected:
    void OnLevelStored(int level, bool lowered) override;
    const char* CompletionSound() const override { return "building_complete_master"; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMasterBuilding() : CHouseBuilding("/buildings/master", Kind_Master) {}

    // Once per house: a damaged house raised again keeps the master it has.
    bool m_masterSpawned = false;
};
