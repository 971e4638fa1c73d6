// Workers and the hero on sample level 1, with the game's own piles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../scripting/ScriptedLevelTest.h"
#include "PersonTestSupport.h"
#include "gameplay/FieldObject.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameAction.h"
#include "gameplay/GamePoint.h"
#include "objects/ObjectTypes.h"
#include "persons/Morvane.h"
#include "persons/Worker.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using person_test::WinCountingScene;

namespace {

// The level's point of type finish (the field's finish point lies beyond it).
const SGamePoint* TypedFinishPoint(const CField& field) {
    const SGamePoint* finish = nullptr;
    for (const SGamePoint* point : field.GetPoints())
        if (point->type == SGamePoint::kFinish) finish = point;
    return finish;
}

const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources";

// The pooled persons outlive a test and keep the resources their looks took: one cache for the
// whole run keeps those alive for the next test.
struct SSharedResources {
    QVX::CFileSystem files{nullptr, kResources, MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{files, &textures};
};

SSharedResources& Shared() {
    static SSharedResources* shared = new SSharedResources;
    return *shared;
}

class WorkerOnLevelTest : public scripted_level::ScriptedLevelTest {
protected:
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        services.cache = &Shared().cache;
        services.files = &Shared().files;
        services.textures = &Shared().textures;
        RegisterObjectTypes();
        CBallance::GetInstance()->Reload();
        CObjectsConfig::GetInstance()->Reload();
    }
    // The loaded level's hero, its point of type finish and the field's finish point beyond it.
    void FinishWalk(CMorvane*& hero, const SGamePoint*& finish, const SGamePoint*& beyond) {
        CField& field = scene->GetField();
        hero = dynamic_cast<CMorvane*>(field.GetMorvane());
        ASSERT_NE(hero, nullptr);
        finish = TypedFinishPoint(field);
        ASSERT_NE(finish, nullptr);
        beyond = field.GetFinishPoint();
        ASSERT_NE(beyond, finish);
    }
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override {
        return std::make_unique<QVX::CFileSystem>(nullptr, kResources, MORVANE_GENERATED_DIR);
    }
    IFieldObject* Pile(const std::string& type) {
        for (IFieldObject* object : scene->GetField().GetObjects())
            if (object->GetResourceId() == type) return object;
        return nullptr;
    }
    // A kind-0 order handed out as the dispatcher does.
    std::shared_ptr<SGameAction> SendToTake(CWorker* worker, IFieldObject* pile) {
        auto order = std::make_shared<SGameAction>();
        order->target = pile;
        worker->SetJob(CWorker::Job_ToTake);
        worker->SetAction(order, false);
        worker->SetPath(scene->GetField().FindPath(worker->GetCurrentPointId(), pile->GetPoint()->id));
        worker->SetFree(false);
        return order;
    }
    int Stock(const std::string& name) {
        CGameResources& resources = scene->GetResources();
        return resources.GetCount(resources.GetIndex(name));
    }
};

TEST_F(WorkerOnLevelTest, EachWorkerFetchesAPileAndTheStockRisesOnceWhenItIsHome) {
    LoadLevel(1);
    const auto& workers = scene->GetField().GetWorkers();
    ASSERT_EQ(workers.size(), 3u);
    const char* piles[] = {"resource_wood", "resource_food", "resource_stone"};
    const char* stocks[] = {"wood", "food", "stone"};
    // What the piles give, from the object configuration.
    const int amounts[] = {5, 5, 4};
    for (size_t i = 0; i < workers.size(); ++i) {
        SCOPED_TRACE(piles[i]);
        auto* worker = dynamic_cast<CWorker*>(workers[i]);
        ASSERT_NE(worker, nullptr);
        // Workers after the first come into play as a building would bring them.
        if (worker->GetJob() == CWorker::Job_OutOfPlay) worker->SetJob(CWorker::Job_Ready);
        ASSERT_TRUE(worker->IsFree());
        IFieldObject* pile = Pile(piles[i]);
        ASSERT_NE(pile, nullptr);
        auto* pileWidget = dynamic_cast<CBaseWidget*>(pile);
        const int before = Stock(stocks[i]);
        SendToTake(worker, pile);
        EXPECT_TRUE(worker->IsVisible());

        bool started = false;
        bool home = false;
        for (int frame = 0; frame < 2000 && !home; ++frame) {
            Frame(scene, 0.02f);
            started = started || pile->IsTaked() || worker->GetJob() == CWorker::Job_Home;
            // Nothing is handed in before the worker is back.
            if (!worker->IsFree()) {
                EXPECT_EQ(Stock(stocks[i]), before);
            }
            home = worker->GetJob() == CWorker::Job_Home && worker->IsFree();
        }
        ASSERT_TRUE(started);
        ASSERT_TRUE(home);
        EXPECT_EQ(worker->GetCurrentPointId(), scene->GetField().GetHousePoint()->id);
        EXPECT_EQ(Stock(stocks[i]), before + amounts[i]);
        for (int frame = 0; frame < 300; ++frame) Frame(scene, 0.02f);
        EXPECT_EQ(Stock(stocks[i]), before + amounts[i]);
        EXPECT_TRUE(pile->IsTaked());
        // Faded out.
        EXPECT_EQ(pileWidget->GetColor().GetA(), 0);
        EXPECT_FALSE(worker->IsVisible());
        EXPECT_EQ(worker->GetAction(), nullptr);
    }
}

TEST_F(WorkerOnLevelTest, HeroWinsOnSettingOffFromTheFinishPointNotOnReachingIt) {
    auto* counting = WinCountingScene::Create();
    made.push_back(counting);
    scene = counting;
    LoadLevel(1);
    CField& field = scene->GetField();
    CMorvane* hero = nullptr;
    const SGamePoint *finish = nullptr, *beyond = nullptr;
    ASSERT_NO_FATAL_FAILURE(FinishWalk(hero, finish, beyond));

    // From past the wood pile, which stands in the way from the hero's own point.
    hero->PlaceAtPoint(4);
    const std::vector<int32_t> route = field.FindPath(4, finish->id);
    ASSERT_GE(route.size(), 3u);
    hero->SetPath(route);
    for (int frame = 0; frame < 1000 && hero->GetState() == CPerson::State_Moving; ++frame) hero->Update(0.02f);
    ASSERT_EQ(hero->GetCurrentPointId(), finish->id);
    EXPECT_TRUE(counting->wins.empty());

    hero->SetPath({finish->id, beyond->id});
    for (int frame = 0; frame < 1000 && hero->GetState() == CPerson::State_Moving; ++frame) hero->Update(0.02f);
    EXPECT_EQ(counting->wins, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CMorvane::kWalkSpeed);
}

// The real scene: a walk that sets off from the finish point wins only once the goals are
// reached, and only once.
TEST_F(WorkerOnLevelTest, HeroLeavingTheFinishPointWinsOnceAndNeverBeforeTheGoals) {
    LoadLevel(1);
    CField& field = scene->GetField();
    CMorvane* hero = nullptr;
    const SGamePoint *finish = nullptr, *beyond = nullptr;
    ASSERT_NO_FATAL_FAILURE(FinishWalk(hero, finish, beyond));
    // From the plain point before it, past it.
    const std::vector<int32_t> way = field.FindPath(4, finish->id);
    ASSERT_GE(way.size(), 2u);
    const int32_t before = way[way.size() - 2];
    RunOn(nullptr, "g_Array['before_win'] = function() print('before_win ran') end");
    const auto wins = [&] {
        testing::internal::CaptureStdout();
        hero->PlaceAtPoint(before);
        hero->SetPath({before, finish->id, beyond->id});
        for (int frame = 0; frame < 1000 && hero->GetState() == CPerson::State_Moving; ++frame) hero->Update(0.02f);
        const std::string out = testing::internal::GetCapturedStdout();
        int n = 0;
        for (size_t at = out.find("before_win ran"); at != std::string::npos; at = out.find("before_win ran", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(wins(), 0);
    scene->SetLevelDone(true);
    EXPECT_EQ(wins(), 1);
    EXPECT_EQ(wins(), 0);
}

}  // namespace
