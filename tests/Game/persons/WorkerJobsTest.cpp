// The worker's job machine on a small road, with a field object that writes down what it is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JobTestSupport.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "particles/EmmiterWidget.h"
#include "persons/Worker.h"

using namespace person_test;
using QVX::stratum::ui::CBaseWidget;

namespace {

class WorkerJobsTest : public JobTest {
protected:
    void SetUp() override {
        JobTest::SetUp();
        m_app.GetConfigStore().SetFloat("worker_idle_time", 1.5f);
    }
    CWorker* MakeWorker() { return MakeOnLayer<CWorker>(); }
    // The worker at its home point 0, ready.
    CWorker* WorkerAtHome() {
        CWorker* worker = MakeWorker();
        worker->ResetAction();
        worker->SetHomePoint(Road().GetPoint(0));
        worker->PlaceAtPoint(0);
        return worker;
    }
    // As the dispatcher hands an order out.
    std::shared_ptr<SGameAction> Dispatch(CWorker* worker, int job, IFieldObject* target) {
        auto order = std::make_shared<SGameAction>();
        order->target = target;
        worker->SetJob(job);
        worker->SetAction(order, false);
        const SGamePoint* goal = target ? target->GetPoint() : nullptr;
        std::vector<int32_t> route = goal ? Road().FindPath(worker->GetCurrentPointId(), goal->id) : order->route;
        if (route.empty() && goal) route = {goal->id, goal->id};
        worker->SetPath(route);
        worker->SetFree(false);
        return order;
    }
};

TEST_F(WorkerJobsTest, TakeOrderWalksThereStartsTheWorkCarriesHomeAndIsRewardedOnce) {
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    CWorker* worker = WorkerAtHome();
    FakeTarget* target = MakeTarget(2);
    Dispatch(worker, CWorker::Job_ToTake, target);
    EXPECT_TRUE(worker->IsVisible());
    EXPECT_FALSE(worker->IsFree());
    EXPECT_EQ(worker->GetStoredDescription(), "fake");
    ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
    // At the target: the work started with nobody to call back, and the worker turned home with it.
    EXPECT_FALSE(target->done);
    EXPECT_EQ(worker->GetJob(), CWorker::Job_Home);
    EXPECT_FALSE(worker->IsFree());
    EXPECT_EQ(worker->GetDestination(), 0);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_resource_pickup"});
    worker->Update(0.05f);
    EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Carry, 6));
    ASSERT_TRUE(WalkHome(worker));
    EXPECT_EQ(worker->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(target->rewards, 1);
    EXPECT_EQ(target->rewardAt, nullptr);
    EXPECT_TRUE(target->given.empty());
    EXPECT_FALSE(worker->IsVisible());
    EXPECT_TRUE(worker->IsFree());
    // Staying home hands nothing out again.
    for (int i = 0; i < 10; ++i) worker->Update(0.1f);
    EXPECT_EQ(target->rewards, 1);
}

TEST_F(WorkerJobsTest, TargetThatChangedKindGetsTheGivesListKeptWhenTheOrderWasTaken) {
    Line({{0, 0, 0}, {100, 0, 0}});
    CWorker* worker = WorkerAtHome();
    FakeTarget* target = MakeTarget(1);
    Dispatch(worker, CWorker::Job_ToTake, target);
    ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
    target->description = "fake_burnt";
    target->config.gives = {{"stone", 1}};
    ASSERT_TRUE(WalkHome(worker));
    EXPECT_EQ(target->rewards, 0);
    ASSERT_EQ(target->given.size(), 1u);
    ASSERT_EQ(target->given[0].size(), 1u);
    EXPECT_EQ(target->given[0][0].id, "wood");
    EXPECT_EQ(target->given[0][0].count, 5);
}

// What each completion leads to, for targets that give something or nothing, buildings or not.
TEST_F(WorkerJobsTest, CompletionsCarryHomeOrLinger) {
    const struct {
        const char* name;
        int job;
        int workJob;
        CWorker::EClipGroup clip;
        bool dust;
        // Whether the completion carries home a giving target that is no building, a giving
        // building, a target that gives nothing.
        bool carries[3];
        bool pickupSound;
    } completions[] = {
        {"A custom", CWorker::Job_ToCustom, CWorker::Job_WorkFacing, CWorker::Group_Custom, false, {true, true, false}, true},
        {"A paint", CWorker::Job_ToPaint, CWorker::Job_WorkFacing, CWorker::Group_Paint, false, {true, true, false}, true},
        {"A tower", CWorker::Job_ToTower, CWorker::Job_WorkFacing, CWorker::Group_Tower, false, {true, true, false}, true},
        {"B break", CWorker::Job_ToBreak, CWorker::Job_WorkFacing, CWorker::Group_Break, true, {true, true, false}, true},
        {"C repair", CWorker::Job_ToRepair, CWorker::Job_WorkWithDust, CWorker::Group_Repair, true, {true, false, false}, true},
        {"C other", CWorker::Job_ToOther, CWorker::Job_WorkWithDust, CWorker::Group_Custom, true, {true, false, false}, true},
        {"D clear", CWorker::Job_ToClear, CWorker::Job_WorkOnArrival, CWorker::Group_Clear, false, {false, false, false}, false},
        {"E food tree", CWorker::Job_ToFoodTree, CWorker::Job_WorkOnArrival, CWorker::Group_FoodTree, false, {true, true, true}, false},
    };
    const struct {
        const char* name;
        bool gives;
        int objectClass;
    } targets[] = {{"gives", true, 0}, {"building", true, 1}, {"gives nothing", false, 0}};
    // The target lies up from the worker's last point, which is reached walking right.
    Line({{0, 0, 0}, {100, 0, 0}});
    for (const auto& c : completions)
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << targets[t].name);
            sounds.played.clear();
            CWorker* worker = WorkerAtHome();
            FakeTarget* target = MakeTarget(1, targets[t].gives, targets[t].objectClass);
            target->SetPosition(Vector(100, -60, 0));
            Dispatch(worker, c.job, target);
            ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
            EXPECT_EQ(worker->GetJob(), c.workJob);
            EXPECT_FALSE(worker->IsFree());
            // Facing the target (up) or keeping the direction of arrival (right).
            const int facing = c.workJob == CWorker::Job_WorkOnArrival ? 2 : 0;
            EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(c.clip, facing));
            EXPECT_EQ(!worker->GetDustEmitter()->IsStopped(), c.dust);
            if (c.dust) {
                EXPECT_EQ(worker->GetDustEmitter()->GetPosition(), target->GetPosition());
                EXPECT_EQ(worker->GetDustEmitter()->GetLayer(), target->GetLayer() + 1);
            }
            target->Complete();
            EXPECT_TRUE(worker->GetDustEmitter()->IsStopped());
            const bool carries = c.carries[t];
            if (carries) {
                EXPECT_EQ(worker->GetJob(), CWorker::Job_Home);
                EXPECT_FALSE(worker->IsFree());
                // The direction of the way home, set up just before.
                EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Carry, 6));
                EXPECT_EQ(worker->GetDestination(), 0);
            } else {
                EXPECT_EQ(worker->GetJob(), CWorker::Job_Linger);
                EXPECT_TRUE(worker->IsFree());
                EXPECT_EQ(worker->GetCurrentClip(), worker->GetIdleClip());
                EXPECT_FLOAT_EQ(worker->GetIdleCountdown(), 1.5f);
            }
            EXPECT_EQ(!sounds.played.empty(), carries && c.pickupSound);
            if (!carries) continue;
            ASSERT_TRUE(WalkHome(worker));
            // Buildings hand out their own results.
            EXPECT_EQ(target->rewards, targets[t].objectClass == 1 ? 0 : 1);
            EXPECT_FALSE(worker->IsVisible());
            EXPECT_TRUE(worker->IsFree());
        }
}

TEST_F(WorkerJobsTest, BreakClipHitsTheTargetOnItsHitFrames) {
    Line({{0, 0, 0}, {100, 0, 0}});
    CWorker* worker = WorkerAtHome();
    FakeTarget* target = MakeTarget(1);
    Dispatch(worker, CWorker::Job_ToBreak, target);
    ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
    // Frames 0, 1, 47 and 166: two hits a round.
    for (int i = 0; i < 4; ++i) worker->Update(0.101f);
    EXPECT_EQ(target->hits, 2);
}

// A target of 120 x 40 at x 200 on a road along y 0: reached from x 140 unless the worker must
// go to the road point.
TEST_F(WorkerJobsTest, LargeTargetIsReachedAtHalfItsSizeExceptABuildingInRepair) {
    const struct {
        const char* name;
        int job;
        int objectClass;
        bool early;
    } cases[] = {
        {"take", CWorker::Job_ToTake, 0, true},
        {"repair an object", CWorker::Job_ToRepair, 0, true},
        {"repair a building", CWorker::Job_ToRepair, 1, false},
        {"break a building", CWorker::Job_ToBreak, 1, true},
        {"order of kind 9", CWorker::Job_ToOther, 0, false},
    };
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWorker* worker = WorkerAtHome();
        FakeTarget* target = MakeTarget(2, true, c.objectClass);
        target->SetSize(Vector(120, 40, 0));
        Dispatch(worker, c.job, target);
        ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
        const float x = worker->GetPosition().x;
        if (c.early) {
            EXPECT_GT(x, 140.0f);
            EXPECT_LT(x, 146.0f);
        } else {
            EXPECT_EQ(x, 200.0f);
        }
    }
}

TEST_F(WorkerJobsTest, LingerThenHomeUnlessTheLevelIsDoneOrANewOrderCame) {
    Line({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    const struct {
        const char* name;
        bool levelDone;
        bool newOrder;
    } cases[] = {{"plain", false, false}, {"level done", true, false}, {"new order", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->SetLevelDone(false);
        CWorker* worker = WorkerAtHome();
        FakeTarget* target = MakeTarget(1);
        Dispatch(worker, CWorker::Job_ToClear, target);
        ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
        target->Complete();
        ASSERT_EQ(worker->GetJob(), CWorker::Job_Linger);
        ASSERT_TRUE(worker->IsFree());
        scene->SetLevelDone(c.levelDone);
        FakeTarget* next = c.newOrder ? MakeTarget(2) : nullptr;
        if (next) Dispatch(worker, CWorker::Job_ToTake, next);
        worker->Update(1.0f);
        if (!c.newOrder) {
            EXPECT_EQ(worker->GetJob(), CWorker::Job_Linger);
            EXPECT_EQ(worker->GetState(), CPerson::State_Idle);
        }
        worker->Update(0.6f);
        if (c.newOrder) {
            // The new order took over: the old linger leaves no walk home behind.
            ASSERT_TRUE(WalkUntil(worker, [&] { return next->starts > 0; }));
            EXPECT_EQ(worker->GetJob(), CWorker::Job_Home);
            EXPECT_EQ(target->rewards, 0);
        } else if (c.levelDone) {
            EXPECT_EQ(worker->GetJob(), CWorker::Job_Linger);
            EXPECT_FLOAT_EQ(worker->GetIdleCountdown(), 0.0f);
            for (int i = 0; i < 10; ++i) worker->Update(0.5f);
            EXPECT_EQ(worker->GetState(), CPerson::State_Idle);
            EXPECT_EQ(worker->GetPosition(), Vector(100, 0, 0));
        } else {
            EXPECT_EQ(worker->GetJob(), CWorker::Job_Home);
            EXPECT_TRUE(worker->IsFree());
            EXPECT_EQ(worker->GetState(), CPerson::State_Moving);
            EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Walk, 6));
            ASSERT_TRUE(WalkHome(worker));
            // A cleared target's reward is still handed in once the worker is back.
            EXPECT_EQ(target->rewards, 1);
        }
    }
}

// Points 1 and 2 of the first road are both type 2: the ladder starts leaving 1, goes on over 2
// and ends leaving 3. On the second, a type-2 point starts it and a type-3 point ends it.
TEST_F(WorkerJobsTest, LadderAndJumpSpeedsAndClips) {
    Line({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 200, 0}, {200, 200, 0}, {300, 200, 0}, {400, 200, 0}});
    const struct {
        const char* name;
        std::vector<int32_t> types;
        // Speed and clip while leaving each point of the route 0 to 5.
        std::vector<float> speeds;
        std::vector<bool> onLadder;
    } cases[] = {
        {"two ladder points in a row", {0, 2, 2, 0, 0, 0}, {230, 50, 50, 230, 230, 230}, {false, true, true, false, false, false}},
        {"ladder from one end to the other", {0, 2, 3, 0, 0, 0}, {230, 50, 230, 230, 230, 230}, {false, true, false, false, false, false}},
        {"jump", {0, 0, 0, 0, 4, 0}, {230, 230, 230, 230, 280, 230}, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.types.size(); ++i) Road().GetPoint(int(i))->type = c.types[i];
        CWorker* worker = WorkerAtHome();
        worker->SetPath({0, 1, 2, 3, 4, 5, 6});
        for (int p = 0; p < 6; ++p) {
            SCOPED_TRACE(p);
            ASSERT_TRUE(WalkUntil(worker, [&] { return worker->GetFromPoint() == Road().GetPoint(p); }));
            EXPECT_FLOAT_EQ(worker->GetSpeed(), c.speeds[size_t(p)]);
            EXPECT_EQ(worker->IsOnLadder(), c.onLadder[size_t(p)]);
            if (c.onLadder[size_t(p)]) {
                // Segment 0-1 went right (2).
                EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Ladder, 2));
            }
            if (c.types[size_t(p)] == 4) {
                EXPECT_TRUE(worker->IsJumping());
                EXPECT_EQ(worker->GetJumpDirection(), 2);
                EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Walk, 2));
            }
        }
        EXPECT_FALSE(worker->IsJumping());
    }
}

TEST_F(WorkerJobsTest, LadderStartedFromTheOtherEndFacesBack) {
    Line({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    Road().GetPoint(1)->type = SGamePoint::kLadderUp;
    CWorker* worker = WorkerAtHome();
    worker->SetPath({0, 1, 2});
    ASSERT_TRUE(WalkUntil(worker, [&] { return worker->GetFromPoint() == Road().GetPoint(1); }));
    EXPECT_EQ(worker->GetLadderDirection(), 6);
    EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Ladder, 6));
    EXPECT_FLOAT_EQ(worker->GetSpeed(), 50.0f);
}

// Mended: an order whose target is gone or off the road is handed back instead of being walked to
// a missing point; a work job that lost its order goes home instead of waiting there for ever.
TEST_F(WorkerJobsTest, OrderWithoutATargetOnTheRoadIsDroppedAndTheWorkerGoesHome) {
    Line({{0, 0, 0}, {100, 0, 0}});
    FakeTarget* offRoad = MakeTarget(1);
    offRoad->SetPoint(nullptr);
    FakeTarget* elsewhere = FakeTarget::Create();
    made.push_back(elsewhere);
    elsewhere->SetPoint(Road().GetPoint(1));
    const struct {
        const char* name;
        IFieldObject* target;
    } cases[] = {{"no target", nullptr}, {"off the road", offRoad}, {"not on the field", elsewhere}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWorker* worker = WorkerAtHome();
        testing::internal::CaptureStdout();
        auto order = std::make_shared<SGameAction>();
        order->target = c.target;
        order->route = {0, 1};
        worker->SetJob(CWorker::Job_ToBreak);
        worker->SetAction(order, false);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(worker->GetAction(), nullptr);
        if (c.target) {
            EXPECT_NE(out.find("handed back"), std::string::npos) << out;
        }
        worker->SetPath(order->route);
        worker->SetFree(false);
        ASSERT_TRUE(WalkUntil(worker, [&] { return worker->GetJob() == CWorker::Job_Home; }));
        ASSERT_TRUE(WalkHome(worker));
        EXPECT_EQ(worker->GetPosition(), Vector(0, 0, 0));
        EXPECT_TRUE(worker->IsFree());
        EXPECT_FALSE(worker->IsVisible());
    }
    EXPECT_EQ(offRoad->starts + elsewhere->starts, 0);
}

// Mended: a building's product stands on the field layer but is no level object; a worker sent
// for it fetched nothing and handed the order back, so no product was ever collected.
TEST_F(WorkerJobsTest, ProductBesideItsBuildingIsFetched) {
    Line({{0, 0, 0}, {100, 0, 0}});
    Road().SetFieldLayer(layer);
    FakeTarget* product = FakeTarget::Create();
    made.push_back(product);
    layer->AddChild(product);
    product->SetPoint(Road().GetPoint(1));
    product->SetPosition(Road().GetPoint(1)->position);
    product->config.gives = {{"food", 3}};
    CWorker* worker = WorkerAtHome();
    Dispatch(worker, CWorker::Job_ToTake, product);
    ASSERT_NE(worker->GetAction(), nullptr);
    ASSERT_TRUE(WalkUntil(worker, [&] { return product->starts > 0; }));
    ASSERT_TRUE(WalkHome(worker));
    EXPECT_EQ(product->rewards, 1);
}

TEST_F(WorkerJobsTest, CancelRefundsOnceAndSendsTheWorkerHomeFree) {
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    CWorker* worker = WorkerAtHome();
    FakeTarget* target = MakeTarget(2);
    Dispatch(worker, CWorker::Job_ToTake, target);
    ASSERT_TRUE(WalkUntil(worker, [&] { return worker->GetPosition().x > 120.0f; }));
    worker->CancelAction();
    worker->CancelAction();
    EXPECT_EQ(target->refunds, 1);
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_EQ(worker->GetJob(), CWorker::Job_Home);
    EXPECT_TRUE(worker->IsFree());
    ASSERT_TRUE(WalkHome(worker));
    EXPECT_EQ(worker->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(target->starts + target->rewards, 0);
}

// A reset in the middle of a work leaves nothing behind: no order, no running emitter, and a late
// completion of the old work is not heard.
TEST_F(WorkerJobsTest, ResetInTheMiddleOfAWorkLeavesNothingPending) {
    Line({{0, 0, 0}, {100, 0, 0}});
    CWorker* worker = WorkerAtHome();
    FakeTarget* target = MakeTarget(1);
    Dispatch(worker, CWorker::Job_ToBreak, target);
    ASSERT_TRUE(WalkUntil(worker, [&] { return target->starts > 0; }));
    ASSERT_FALSE(worker->GetDustEmitter()->IsStopped());
    worker->ResetAction();
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_EQ(worker->GetJob(), CWorker::Job_Ready);
    EXPECT_TRUE(worker->IsFree());
    EXPECT_FALSE(worker->IsVisible());
    EXPECT_EQ(worker->GetState(), CPerson::State_Idle);
    for (auto* emitter : {worker->GetDustEmitter(), worker->GetTrailEmitter()}) {
        EXPECT_TRUE(emitter->IsStopped());
        EXPECT_EQ(emitter->GetParent(), nullptr);
        EXPECT_EQ(emitter->GetLiveCount(), 0);
    }
    target->Complete();
    EXPECT_EQ(worker->GetJob(), CWorker::Job_Ready);
    worker->Update(0.5f);
    EXPECT_EQ(worker->GetState(), CPerson::State_Idle);
}

}  // namespace
