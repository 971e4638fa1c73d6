#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestSupport.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/Field.h"
#include "gameplay/GameActionManager.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/BaseBuilding.h"
#include "objects/ObjectTypes.h"

namespace object_test {

// A building whose kind and level a test sets directly.
class LevelledBuilding : public CBaseBuilding {
public:
    static LevelledBuilding* Create() { return CreateWidget<LevelledBuilding>(); }
    void Set(int kind, int level) {
        SetBuildingKind(kind);
        SetLevelValue(level);
    }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    LevelledBuilding() = default;
};

// The buildings' fixture: the object types registered, the game's resources read through a
// real cache, and an empty order queue before and after.
class BuildingTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterObjectTypes();
        cache = std::make_unique<QVX::CResourceManager>(files, &textures);
        services.cache = cache.get();
        services.files = &files;
        services.textures = &textures;
        CGameActionManager::GetInstance()->Reset();
    }
    void TearDown() override {
        CGameActionManager::GetInstance()->Reset();
        ObjectTest::TearDown();
        cache->ReleaseUnused();
    }
    // A road 0 - 1 - ... - (points - 1) of the scene, both ways, its field layer the fixture's
    // and its house point 0.
    CField& LinkRoad(int points) {
        CField& road = scene->GetField();
        for (int i = 0; i + 1 < points; ++i) {
            road.AddLink(i, i + 1);
            road.AddLink(i + 1, i);
        }
        road.SetFieldLayer(layer);
        road.SetHousePoint(PointAt(0));
        return road;
    }

    QVX::CFileSystem files{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    std::unique_ptr<QVX::CResourceManager> cache;
};

}  // namespace object_test
