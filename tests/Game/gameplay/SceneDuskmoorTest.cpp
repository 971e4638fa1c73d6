/*
 * Runs a level scene inside the shared field fixture and checks its lifetime as the current scene,
 * the way a worker finds its field, and the counting of clicks. The tests are linked by the
 * current scene, a global that Create sets: the worker is given neither scene nor field and
 * reaches the road through it. The click test also plants its own profile in the players manager
 * before the scene is made.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "FieldTestSupport.h"
#include "core/BasePlayer.h"
#include "core/PlayersManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/SceneDuskmoor.h"
#include "persons/Worker.h"

using namespace field_test;
using QVX::Vector;

namespace {

TEST_F(FieldTest, SceneIsCurrentFromInitUntilDestroyed) {
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), scene);
    scene->Destroy();
    // The pointer is checked after both Destroy and the registry's flush, so the test promises
    // nothing about the moment between the two.
    widget_test::CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
}

TEST_F(FieldTest, PersonsPlaceAndRouteThemselvesOnTheCurrentScenesField) {
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    CField& road = scene->GetField();
    road.AddPoint(Vector(0, 0, 0));
    road.AddPoint(Vector(10, 0, 0));
    road.AddPoint(Vector(10, 30, 0));
    road.AddLink(0, 1);
    road.AddLink(1, 2);
    CWorker* worker = MakeWidget<CWorker>();
    worker->PlaceAtPoint(2);
    EXPECT_EQ(worker->GetCurrentPointId(), 2);
    EXPECT_EQ(worker->GetPosition().y, 30.0f);
    worker->PlaceAtPoint(0);
    worker->GoToPoint(2);
    // Points 0 and 2 share no link, so the route has to pass through 1.
    EXPECT_EQ(worker->GetPath(), (std::vector<int>{0, 1, 2}));
}

class ClickCountingProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    void AddTrophyProgress(const std::string& id, int amount) override { trophies[id] += amount; }
    std::map<std::string, int> trophies;
};

// From version 3 every click in a level counts towards trophy 25.
TEST_F(FieldTest, ClicksInALevelCountForTheClicksTrophyFromVersionThree) {
    for (const int version : {1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        m_app.GetConfigStore().SetInt("morvane_version", version);
        auto owned = std::make_unique<ClickCountingProfile>();
        // Taken before the move: the players manager owns the profile afterwards, and the test
        // reads the counts through this pointer.
        ClickCountingProfile* profile = owned.get();
        m_app.GetPlayers().SetPlayers({}, std::move(owned));
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        scene->SetLevelId(1);
        scene->OnMouseDown(Vector(10, 10, 0), 0);
        scene->OnMouseDown(Vector(20, 10, 0), 0);
        // Two clicks were made, so versions 3 and 4 expect 2. For versions 1 and 2 the map has no
        // entry and operator[] yields 0.
        EXPECT_EQ(profile->trophies["trophy_25"], version >= 3 ? 2 : 0);
    }
}

}  // namespace
