/*
 * Checks the queue that turns clicks on field objects into orders for workers, hero, companion and
 * master. A test sets up persons and objects on a four-point road, places orders through Order,
 * then calls Update on the queue to hand them out or Frames to let marker animations run. The
 * manager is a single shared instance that outlives a test, so the fixture resets it both before
 * and after. The fakes record what they are given, and the tests compare that with the queue, the
 * marker pools, the sounds played and the console output.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "core/BasePlayer.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

// A person that writes down what the queue hands it.
class FakePerson : public CBaseWidget, public IFieldPerson {
public:
    static FakePerson* Create() { return CreateWidget<FakePerson>(); }

    CBaseWidget* GetWidget() override { return this; }
    int GetCurrentPointId() const override { return point; }
    void SetCurrentPointId(int id) override { point = id; }
    SGamePoint* GetHomePoint() const override { return nullptr; }
    void SetHomePoint(SGamePoint*) override {}
    SGamePoint* GetFromPoint() const override { return from; }
    void SetFromPoint(SGamePoint* p) override { from = p; }
    SGamePoint* GetToPoint() const override { return to; }
    void SetToPoint(SGamePoint* p) override { to = p; }
    int GetJob() const override { return job; }
    void SetJob(int j) override { job = j; }
    bool IsFree() const override { return free; }
    void SetFree(bool f) override { free = f; }
    void ResetAction() override { action.reset(); }
    void ChangeSkin(const std::string&) override {}
    bool IsActivated() const override { return true; }
    void SetActivated(bool) override {}
    // Keeps a share of the order, so the record stays alive here after the queue has dropped it.
    // The free flag is left alone, so a change to it comes from elsewhere.
    void TakeAction(std::shared_ptr<SGameAction> a, bool m) override {
        action = std::move(a);
        marker = m;
    }
    void SetPath(const std::vector<int32_t>& route) override { path = route; }
    void PlayRandomVoice() override { ++voices; }
    void ShowActiveLook() override {}
    void GoToPoint(int32_t) override {}
    int32_t GetFieldLayer() const override { return 0; }

    int point = 0;
    SGamePoint* from = nullptr;
    SGamePoint* to = nullptr;
    // Job 1 together with free makes a new person count as in play and ready for an order.
    int job = 1;
    bool free = true;
    std::shared_ptr<SGameAction> action;
    // Starts as true so that a later false proves TakeAction was called with it.
    bool marker = true;
    std::vector<int32_t> path;
    int voices = 0;
};

// An object whose cost, refunds, blocked look and post person a test controls.
class OrderTarget : public CBasePathObject {
public:
    static OrderTarget* Create() { return CreateWidget<OrderTarget>(); }
    // An available object closes its point to route searches, hence the name of the field behind
    // it.
    bool IsAvailable() const override { return blocks; }
    // Only a real payment raises paid; a check leaves it alone. A paid of 1 after an order
    // therefore means the cost was charged once, however often it was checked before.
    bool PayRequirements(MissingList& missing, bool checkOnly) override {
        if (!payable) {
            missing.emplace_back("wood", 3);
            return false;
        }
        if (!checkOnly) ++paid;
        return true;
    }
    void RefundRequirements() override { ++refunds; }
    void PlayBlockedEffect() override { ++blockedEffects; }
    CBaseWidget* GetPerson() const override { return person; }

    bool blocks = false;
    bool payable = true;
    int paid = 0;
    int refunds = 0;
    int blockedEffects = 0;
    // When set, the arrow of an order rides on this widget; when null, it stands over the object.
    CBaseWidget* person = nullptr;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    OrderTarget() = default;
};

// Needs both bases: the application takes ownership of it as a player, while the mode and the
// voices setting are read through IGameProfile.
class FakeProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    void AddTrophyProgress(const std::string&, int) override {}
    int GetMode() override { return mode; }
    bool IsVoicesOn() override { return voices; }
    int mode = IGameProfile::kNormalMode;
    bool voices = true;
};

// A scene whose road runs 0 - 1 - 2 - 3 (100 apart, both ways), the house and hero start on
// point 0, two workers and a hero there, a target on point 3, and a profile in normal mode.
class GameActionManagerTest : public field_test::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        auto owned = std::make_unique<FakeProfile>();
        // Taken before the move below, so tests can change mode and voices while the application
        // owns the profile.
        profile = owned.get();
        m_app.GetPlayers().SetPlayers({}, std::move(owned));
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        // A level of its own, so the scene's updates never start the fallback level.
        scene->SetLevelId(1);
        // Points get the ids 0 to 3 in the order they are added, and the links below refer to
        // those ids. Each link goes one way, so both directions are added.
        for (int i = 0; i < 4; ++i) Road().AddPoint(Vector(100.0f * i, 0.0f, 0.0f));
        for (int i = 0; i < 3; ++i) {
            Road().AddLink(i, i + 1);
            Road().AddLink(i + 1, i);
        }
        Road().SetHousePoint(Point(0));
        Road().SetMorvanePoint(Point(0));
        workers = {MakePerson(), MakePerson()};
        Road().SetWorkers({workers[0], workers[1]});
        hero = MakePerson();
        Road().SetMorvane(hero);
        target = MakeTarget(3);
        queue = CGameActionManager::GetInstance();
        // Orders and taken markers of an earlier test would otherwise still be in the shared
        // manager.
        queue->Reset();
    }
    void TearDown() override {
        // The orders name this test's objects.
        queue->Reset();
        FieldTest::TearDown();
    }
    CField& Road() { return scene->GetField(); }
    // Works because an id equals the index in the list; an id outside the list is not checked.
    SGamePoint* Point(int id) { return Road().GetPoints()[static_cast<size_t>(id)]; }
    FakePerson* MakePerson() {
        FakePerson* person = FakePerson::Create();
        made.push_back(person);
        return person;
    }
    // A negative point gives an object without a road point that is still in the field's list.
    // Otherwise the position is copied from the point, which is where the arrow is expected to
    // appear.
    OrderTarget* MakeTarget(int point) {
        OrderTarget* object = OrderTarget::Create();
        made.push_back(object);
        if (point >= 0) {
            object->SetPoint(Point(point));
            object->SetPosition(Point(point)->position);
        }
        Road().AddObject(object);
        return object;
    }
    // The console output of an order.
    std::string Order(IFieldObject* object, int kind, int performer, bool* queued) {
        // GoogleTest allows one capture of stdout at a time, so a test must not call either form
        // of Order inside a capture of its own.
        testing::internal::CaptureStdout();
        *queued = queue->AddAction(object, kind, performer);
        return testing::internal::GetCapturedStdout();
    }
    // Short form for tests that need only the answer; the console output is captured and dropped.
    bool Order(IFieldObject* object, int kind = 0, int performer = 0) {
        bool queued = false;
        Order(object, kind, performer, &queued);
        return queued;
    }
    // Steps of 0.05 s: 10 frames make half a second, 80 make 4 seconds.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame(scene, 0.05f);
    }
    int FreeSlots(const std::vector<SMarkerSlot>& slots) const {
        int count = 0;
        for (const SMarkerSlot& slot : slots) count += slot.free ? 1 : 0;
        return count;
    }

    FakeProfile* profile = nullptr;
    CSceneDuskmoor* scene = nullptr;
    std::vector<FakePerson*> workers;
    FakePerson* hero = nullptr;
    OrderTarget* target = nullptr;
    CGameActionManager* queue = nullptr;
};

// ---- adding an order ----

enum Setup : unsigned {
    // Each value is a single bit, so a case can join several with |, which gives a plain number
    // and not a Setup. That is why AddCase holds unsigned.
    None = 0,
    WorkersBusy = 1u << 0,
    HeroBusy = 1u << 1,
    NoHero = 1u << 2,
    Companion = 1u << 3,
    // Has an effect only together with Companion, since the person is created under that flag.
    CompanionBusy = 1u << 4,
    Master = 1u << 5,
    // Likewise read only when Master is set.
    MasterBusy = 1u << 6,
    Guard = 1u << 7,
    Blocker = 1u << 8,
    // Orders a new object without a road point in place of the usual target.
    OffRoad = 1u << 9,
    NoHouse = 1u << 10,
    Unpayable = 1u << 11,
};

// One order and its outcome. The performer is 0 for a worker, 1 for the hero, 2 for the companion
// and 3 for the master.
struct AddCase {
    const char* name;
    int mode;
    unsigned setup;
    int kind;
    int performer;
    bool queued;
    // The refusal's string id in the log line; none when queued.
    const char* message;
};

// GoogleTest finds this by the argument's type and prints the case name on failure.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

// The rows in mode 0 refuse a busy performer, while those in modes 1 and 2 queue the order to
// wait. A companion or master who is absent altogether is refused even in mode 2, as waiting would
// not bring one. The guard row with kind 18 shows that a guard on the road does not stop that
// companion order.
const AddCase kAddCases[] = {
    {"WorkerOrderQueued", 0, None, 0, 0, true, nullptr},
    {"GuardRefusesWorkerOrder", 0, Guard, 0, 0, false, "error_guard_on_road"},
    {"GuardLetsCompanionRepairThrough", 0, Guard | Companion, 18, 2, true, nullptr},
    {"BlockedRoute", 0, Blocker, 0, 0, false, "error_path_blocked"},
    {"ObjectWithoutRoadPoint", 0, OffRoad, 0, 0, false, "error_path_blocked"},
    {"LevelWithoutHousePoint", 0, NoHouse, 0, 0, false, "error_path_blocked"},
    {"NoFreeWorker", 0, WorkersBusy, 0, 0, false, "error_no_free_worker"},
    {"HeroBusy", 0, HeroBusy, 10, 1, false, "error_no_free_hero"},
    {"NoHero", 0, NoHero, 14, 1, false, "error_no_free_hero"},
    {"NoCompanion", 0, None, 18, 2, false, "error_no_active_frenky"},
    {"CompanionBusy", 0, Companion | CompanionBusy, 19, 2, false, "error_no_free_frenky"},
    {"NoMaster", 0, None, 21, 3, false, "error_no_active_master"},
    {"MasterBusy", 0, Master | MasterBusy, 22, 3, false, "error_no_free_master"},
    {"CostNotPayable", 0, Unpayable, 0, 0, false, "error_not_enough_resources"},
    {"MulticlickQueuesForBusyWorkers", 1, WorkersBusy, 0, 0, true, nullptr},
    {"RelaxedQueuesForBusyHero", 2, HeroBusy, 10, 1, true, nullptr},
    {"RelaxedQueuesForBusyCompanion", 2, Companion | CompanionBusy, 18, 2, true, nullptr},
    {"RelaxedWorkerOrderNeedsNoCompanion", 2, None, 0, 0, true, nullptr},
    {"RelaxedCompanionOrderNeedsCompanion", 2, None, 20, 2, false, "error_no_active_frenky"},
    {"RelaxedMasterOrderNeedsMaster", 2, None, 21, 3, false, "error_no_active_master"},
};

class AddActionCases : public GameActionManagerTest, public ::testing::WithParamInterface<AddCase> {};

// The setup bits are applied before the order is placed. Both outcomes are checked for side
// effects too: a queued order is paid once and linked to its object, a refused one leaves object,
// queue and arrows as they were.
TEST_P(AddActionCases, QueuesOrRefusesWithItsMessage) {
    const AddCase& c = GetParam();
    profile->mode = c.mode;
    if (c.setup & WorkersBusy)
        for (FakePerson* worker : workers) worker->free = false;
    if (c.setup & HeroBusy) hero->free = false;
    if (c.setup & NoHero) Road().SetMorvane(nullptr);
    if (c.setup & Companion) {
        FakePerson* companion = MakePerson();
        companion->free = !(c.setup & CompanionBusy);
        Road().SetFrenky(companion);
    }
    if (c.setup & Master) {
        FakePerson* master = MakePerson();
        master->free = !(c.setup & MasterBusy);
        Road().SetMaster(master);
    }
    // A plain widget will do as a guard; its default look has to count as being on the road for
    // the guard rows to hold.
    if (c.setup & Guard) Road().AddGuard(Make("guard"));
    // Point 2 lies on the only road to point 3, so no detour exists.
    if (c.setup & Blocker) MakeTarget(2)->blocks = true;
    if (c.setup & NoHouse) Road().SetHousePoint(nullptr);
    if (c.setup & Unpayable) target->payable = false;
    // The & binds tighter than the ?:, so this tests the bit and then picks the object.
    OrderTarget* object = c.setup & OffRoad ? MakeTarget(-1) : target;

    bool queued = false;
    const std::string output = Order(object, c.kind, c.performer, &queued);

    EXPECT_EQ(queued, c.queued);
    if (c.queued) {
        // Stops here on an empty queue, since front() below would be undefined.
        ASSERT_EQ(queue->GetQueue().size(), 1u);
        const std::shared_ptr<SGameAction>& action = queue->GetQueue().front();
        // The object and the queue share the same record; a second click finds the order through
        // this link.
        EXPECT_EQ(object->GetExtraValue(), action);
        EXPECT_EQ(action->kind, c.kind);
        EXPECT_EQ(action->performer, c.performer);
        EXPECT_FALSE(action->started);
        // The route runs from the start on point 0 to the target on point 3, whichever performer
        // the row names.
        EXPECT_EQ(action->route, (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(object->paid, 1);
        EXPECT_EQ(sounds.played, std::vector<std::string>{"game_queue_add"});
        EXPECT_EQ(output.find("error_"), std::string::npos) << output;
    } else {
        EXPECT_TRUE(queue->GetQueue().empty());
        EXPECT_EQ(object->GetExtraValue(), nullptr);
        // A refusal must come before anything is charged, so there is nothing to refund.
        EXPECT_EQ(object->paid, 0);
        EXPECT_EQ(sounds.played, std::vector<std::string>{"game_path_blocked"});
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(FreeSlots(queue->GetArrowSlots()), CGameActionManager::kArrowCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, AddActionCases, ::testing::ValuesIn(kAddCases),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST_F(GameActionManagerTest, UnpaidCostNamesWhatLacks) {
    target->payable = false;
    bool queued = true;
    const std::string output = Order(target, 0, 0, &queued);
    EXPECT_FALSE(queued);
    // The list is the one the object filled when it refused, and the log line repeats its name and
    // amount.
    EXPECT_EQ(queue->GetMissing(), (MissingList{{"wood", 3}}));
    EXPECT_NE(output.find("wood 3"), std::string::npos) << output;
}

// The same click switches between placing and cancelling. Payments go 1, 1, 2 and refunds 0, 1, 1
// over the three clicks.
TEST_F(GameActionManagerTest, SecondClickCancelsAndRefundsAThirdQueuesAgain) {
    ASSERT_TRUE(Order(target));
    // Fetched now, because after the cancel the queue has no entry left to reach the arrow
    // through.
    CBaseWidget* arrow = queue->GetQueue().front()->arrow;
    EXPECT_EQ(arrow->GetParent(), scene->GetArrowsContainer());

    // False does not always mean a refusal: cancelling gives it too, told apart here by the refund
    // and the remove sound.
    EXPECT_FALSE(Order(target));
    EXPECT_TRUE(queue->GetQueue().empty());
    EXPECT_EQ(target->refunds, 1);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"game_queue_add", "game_queue_remove"}));
    // The arrow shrinks away and goes back to the pool.
    Frames(10);
    EXPECT_EQ(arrow->GetParent(), nullptr);
    EXPECT_EQ(FreeSlots(queue->GetArrowSlots()), CGameActionManager::kArrowCount);

    EXPECT_TRUE(Order(target));
    EXPECT_EQ(queue->GetQueue().size(), 1u);
    EXPECT_EQ(target->paid, 2);
    EXPECT_EQ(target->refunds, 1);
}

TEST_F(GameActionManagerTest, ClickOnATakenOrderDoesNothing) {
    ASSERT_TRUE(Order(target));
    // Hands the order to a free worker and marks it started; from then on a click no longer
    // cancels it.
    queue->Update(0.016f);
    ASSERT_TRUE(queue->GetQueue().front()->started);
    // Drops the sound of adding the order, so that the check below sees only what the second click
    // plays.
    sounds.played.clear();
    bool queued = true;
    const std::string output = Order(target, 0, 0, &queued);
    EXPECT_FALSE(queued);
    EXPECT_EQ(queue->GetQueue().size(), 1u);
    EXPECT_EQ(target->refunds, 0);
    EXPECT_EQ(target->paid, 1);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(output.empty()) << output;
}

TEST_F(GameActionManagerTest, AnOrderTheObjectDoesNotOwnIsNotCancelledThroughIt) {
    OrderTarget* other = MakeTarget(2);
    ASSERT_TRUE(Order(other));
    const std::shared_ptr<SGameAction> othersOrder = other->GetExtraValue();
    // A script handed the object someone else's order.
    target->SetExtraValue(othersOrder);
    // The order found on the object has another target, so it must not be treated as this object's
    // own. The click places a new order behind the first instead of cancelling and refunding the
    // other one.
    EXPECT_TRUE(Order(target));
    EXPECT_EQ(queue->GetQueue().size(), 2u);
    EXPECT_EQ(queue->GetQueue().front(), othersOrder);
    EXPECT_EQ(other->refunds, 0);
}

TEST_F(GameActionManagerTest, VoiceComesFromTheFirstFreeWorkerWhenVoicesAreOn) {
    // With the first worker busy, the voice has to move on to the second.
    workers[0]->free = false;
    ASSERT_TRUE(Order(target));
    EXPECT_EQ(workers[0]->voices, 0);
    EXPECT_EQ(workers[1]->voices, 1);
    // Empties the queue so that the next order starts afresh; the count of 1 below then shows that
    // the setting silenced it.
    queue->Reset();
    profile->voices = false;
    ASSERT_TRUE(Order(MakeTarget(2)));
    EXPECT_EQ(workers[1]->voices, 1);
}

TEST_F(GameActionManagerTest, ArrowStandsOverTheObjectOrRidesOnThePostsPerson) {
    ASSERT_TRUE(Order(target));
    CBaseWidget* arrow = queue->GetQueue().front()->arrow;
    // 300 is the x of point 3. The arrow starts at half size and fully transparent, and half a
    // second of frames brings it to full alpha and ends its animation.
    EXPECT_EQ(arrow->GetPosition().x, 300.0f);
    EXPECT_EQ(arrow->GetScale().x, 0.5f);
    EXPECT_EQ(arrow->GetColor().GetA(), 0);
    Frames(10);
    EXPECT_EQ(arrow->GetColor().GetA(), 255);
    EXPECT_EQ(queue->GetQueue().front()->markerAnimation, nullptr);

    OrderTarget* post = MakeTarget(2);
    post->person = Make("guard");
    // Without a companion on the field an order for performer 2 would be refused, and there would
    // be no arrow to look at.
    Road().SetFrenky(MakePerson());
    ASSERT_TRUE(Order(post, CGameActionManager::kGuardPostKind, 2));
    CBaseWidget* riding = queue->GetQueue().back()->arrow;
    EXPECT_EQ(riding->GetParent(), post->person);
    // The position is relative to the person, so 0 keeps the arrow on it wherever it goes.
    EXPECT_EQ(riding->GetPosition().x, 0.0f);
    EXPECT_EQ(riding->GetLayer(), 2);
}

// ---- the marker pools ----

TEST_F(GameActionManagerTest, TheFiftyFirstArrowIsReportedAndSharesTheFirst) {
    // GetFreeArrow marks the slot as taken by itself, and nothing here gives one back, so the loop
    // drains the pool.
    std::vector<QVX::stratum::ui::CImageWidget*> taken;
    for (int i = 0; i < CGameActionManager::kArrowCount; ++i) taken.push_back(queue->GetFreeArrow());
    EXPECT_EQ(FreeSlots(queue->GetArrowSlots()), 0);
    testing::internal::CaptureStdout();
    QVX::stratum::ui::CImageWidget* extra = queue->GetFreeArrow();
    const std::string output = testing::internal::GetCapturedStdout();
    // An empty pool still yields a widget, never null, at the price of two users sharing one
    // arrow.
    EXPECT_EQ(extra, taken.front());
    EXPECT_NE(output.find("Increase max arrows count!"), std::string::npos) << output;
    EXPECT_NE(taken.front(), taken.back());
}

TEST_F(GameActionManagerTest, ResetDropsTheOrdersAndReturnsEveryMarker) {
    MakeTarget(2)->blocks = true;
    // Point 1 comes before the blocker on point 2, so this order is accepted while the one for
    // point 3 is refused. That puts both kinds of marker in use at once.
    OrderTarget* near = MakeTarget(1);
    ASSERT_TRUE(Order(near));
    ASSERT_FALSE(Order(target));  // blocked: the route markers are out
    ASSERT_LT(FreeSlots(queue->GetRouteMarkerSlots()), CGameActionManager::kRouteMarkerCount);
    // Kept because the queue entry is gone after the reset.
    CBaseWidget* arrow = queue->GetQueue().front()->arrow;

    queue->Reset();
    EXPECT_TRUE(queue->GetQueue().empty());
    EXPECT_FALSE(queue->HasActionFor(near));
    EXPECT_EQ(FreeSlots(queue->GetArrowSlots()), CGameActionManager::kArrowCount);
    EXPECT_EQ(FreeSlots(queue->GetRouteMarkerSlots()), CGameActionManager::kRouteMarkerCount);
    EXPECT_EQ(arrow->GetParent(), nullptr);
    // A slot marked free is not enough: its widget must also have left the scene, or it would
    // still be drawn.
    for (const SMarkerSlot& slot : queue->GetRouteMarkerSlots()) EXPECT_EQ(slot.widget->GetParent(), nullptr);
}

TEST_F(GameActionManagerTest, BlockedRouteIsDrawnGreenUpToTheBlockerAndRedBeyond) {
    OrderTarget* blocker = MakeTarget(2);
    blocker->blocks = true;
    ASSERT_FALSE(Order(target));
    // The object in the way shows its effect once for one refused order.
    EXPECT_EQ(blocker->blockedEffects, 1);
    std::vector<float> green, red;
    for (const SMarkerSlot& slot : queue->GetRouteMarkerSlots()) {
        // Slots not in use say nothing about this trail.
        if (slot.free) continue;
        EXPECT_EQ(slot.widget->GetParent(), scene->GetArrowsContainer());
        const uint32_t color = slot.widget->GetOwnColor().GetPackedColor();
        if (color == 0xB900FF00u) {
            green.push_back(slot.widget->GetPosition().x);
        } else {
            EXPECT_EQ(color, 0xB9FF0000u);
            red.push_back(slot.widget->GetPosition().x);
        }
    }
    // Segments of 100 in steps of 16.7, a marker whenever more than 26 from the last one.
    EXPECT_EQ(green.size(), 6u);
    // Two steps of 16.7 make 33.4, the first distance above 26, so markers come about every 33.
    // Six fit on the 200 up to the blocker and three on the last 100.
    EXPECT_EQ(red.size(), 3u);
    for (float x : green) EXPECT_LT(x, 200.0f);
    for (float x : red) EXPECT_GE(x, 200.0f);
    // They fade after 0.9 s and go back to the pool.
    Frames(80);
    EXPECT_EQ(FreeSlots(queue->GetRouteMarkerSlots()), CGameActionManager::kRouteMarkerCount);
}

// The field remembers the blocked route of its last search. With no house point no new search
// takes place, so that old route and its blocker must not be used for the second refusal.
TEST_F(GameActionManagerTest, AnOrderThatSearchedNoRouteDrawsNoOldTrail) {
    OrderTarget* blocker = MakeTarget(2);
    blocker->blocks = true;
    ASSERT_FALSE(Order(target));
    // Four seconds let the first trail fade and return to the pool, so a marker seen later could
    // only come from the second order.
    Frames(80);
    ASSERT_EQ(FreeSlots(queue->GetRouteMarkerSlots()), CGameActionManager::kRouteMarkerCount);
    Road().SetHousePoint(nullptr);
    EXPECT_FALSE(Order(target));
    EXPECT_EQ(FreeSlots(queue->GetRouteMarkerSlots()), CGameActionManager::kRouteMarkerCount);
    EXPECT_EQ(blocker->blockedEffects, 1);
}

// ---- dispatch ----

struct DispatchCase {
    const char* name;
    int kind;
    int performer;
    // The job the performer must be given. It depends on the kind without being equal to it: kind
    // 1 gives job 6 and kind 9 gives job 11.
    int job;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

const DispatchCase kDispatchCases[] = {
    {"TakeResource", 0, 0, 2},   {"FoodTree", 1, 0, 6},        {"Break", 3, 0, 3},
    {"NoIssuerKind", 9, 0, 11},  {"HeroCustom", 10, 1, 2},     {"HeroResearch", 14, 1, 6},
    {"GuardPost", 15, 2, 3},     {"DangerousAttack", 20, 2, 8}, {"MasterRepair", 21, 3, 3},
    {"MasterCarry", 22, 3, 5},
};

class DispatchCases : public GameActionManagerTest, public ::testing::WithParamInterface<DispatchCase> {};

// Places one order per case with all four sorts of performer present and free, then checks that a
// single Update gives it to the right one and to no other person in the list below.
TEST_P(DispatchCases, GivesTheJobTheOrderWithoutMarkerAndTheRoute) {
    const DispatchCase& c = GetParam();
    profile->mode = 2;
    FakePerson* companion = MakePerson();
    FakePerson* master = MakePerson();
    Road().SetFrenky(companion);
    Road().SetMaster(master);
    // The index is the performer number of the order; among the workers the first free one is
    // expected.
    FakePerson* const performers[] = {workers[0], hero, companion, master};
    FakePerson* person = performers[c.performer];

    ASSERT_TRUE(Order(target, c.kind, c.performer));
    queue->Update(0.016f);

    const std::shared_ptr<SGameAction> action = queue->GetQueue().front();
    // A started order stays in the queue; it is taken out by RemoveAction or Reset.
    EXPECT_TRUE(action->started);
    EXPECT_EQ(person->job, c.job);
    EXPECT_EQ(person->action, action);
    EXPECT_FALSE(person->marker);
    EXPECT_EQ(person->path, (std::vector<int32_t>{0, 1, 2, 3}));
    // The fake does not change this flag when it takes an action, so it is the queue that marks
    // the person busy.
    EXPECT_FALSE(person->free);
    for (FakePerson* other : {workers[1], hero, companion, master}) {
        if (other != person) {
            EXPECT_EQ(other->action, nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, DispatchCases, ::testing::ValuesIn(kDispatchCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

// The queue does not look past a worker order it cannot turn into a job. The later order, which
// could be carried out, waits until the first is removed.
TEST_F(GameActionManagerTest, WorkerOrdersGoOldestFirstAndAnUnhandledKindHoldsTheRest) {
    profile->mode = 2;
    OrderTarget* second = MakeTarget(2);
    ASSERT_TRUE(Order(target, 12, 0));  // a hero kind given to a worker: no worker job
    ASSERT_TRUE(Order(second, 0, 0));
    queue->Update(0.016f);
    EXPECT_FALSE(queue->GetQueue()[0]->started);
    EXPECT_FALSE(queue->GetQueue()[1]->started);
    EXPECT_TRUE(workers[0]->free);

    // The order behind moves up to index 0, so the check below reads a different order at the same
    // index.
    queue->RemoveAction(queue->GetQueue()[0].get());
    queue->Update(0.016f);
    EXPECT_TRUE(queue->GetQueue()[0]->started);
    EXPECT_EQ(workers[0]->action->target, second);
    // One order a performer a frame.
    OrderTarget* third = MakeTarget(1);
    OrderTarget* fourth = MakeTarget(1);
    ASSERT_TRUE(Order(third));
    ASSERT_TRUE(Order(fourth));
    // Set by hand, as if the worker had finished. Its earlier order is still in the queue, but
    // being started it is not handed out again.
    workers[0]->free = true;
    queue->Update(0.016f);
    EXPECT_EQ(workers[0]->action->target, third);
    // The second worker is free as well, yet this order waits: one Update gives out a single
    // worker order.
    EXPECT_FALSE(queue->GetQueue().back()->started);
}

TEST_F(GameActionManagerTest, RemoveActionTakesTheOrderOutAndTheRecordStaysValid) {
    ASSERT_TRUE(Order(target));
    queue->Update(0.016f);
    // This share keeps the record alive; without it and the worker's own, the pointer passed below
    // would dangle after the first removal.
    const std::shared_ptr<SGameAction> held = workers[0]->action;
    CBaseWidget* arrow = held->arrow;
    queue->RemoveAction(held.get());
    EXPECT_TRUE(queue->GetQueue().empty());
    EXPECT_FALSE(queue->HasActionFor(target));
    // Removal takes the order out of the queue but leaves its contents intact, so a person still
    // working on it can read the target.
    EXPECT_EQ(held->target, target);
    Frames(10);
    EXPECT_EQ(arrow->GetParent(), nullptr);
    EXPECT_EQ(FreeSlots(queue->GetArrowSlots()), CGameActionManager::kArrowCount);
    // Unknown or already removed: nothing happens.
    queue->RemoveAction(held.get());
    queue->RemoveAction(nullptr);
}

// The route is searched from the person's current point and then compared with the segment it is
// walking, given by its from and to points.
TEST_F(GameActionManagerTest, APersonWalkingTheRoutesFirstSegmentGoesOnAlongIt) {
    FakePerson* walker = workers[0];
    walker->point = 1;
    walker->from = Point(1);
    walker->to = Point(2);
    walker->SetPosition(Vector(150.0f, 0.0f, 0.0f));
    // The search from point 1 gives 1, 2, 3. The walker is already halfway from 1 to 2, so the 1
    // is dropped; keeping it would send the walker back first.
    EXPECT_EQ(queue->RouteToTarget(*walker, *target), (std::vector<int32_t>{2, 3}));
    // Standing on its from-point it starts from there.
    walker->SetPosition(Point(1)->position);
    EXPECT_EQ(queue->RouteToTarget(*walker, *target), (std::vector<int32_t>{1, 2, 3}));
    // Walking another segment: the route is kept whole.
    walker->from = Point(0);
    // The walker is now between 0 and 1, while the route begins with 1 to 2. The segments differ,
    // so point 1 is still ahead and has to stay in.
    walker->to = Point(1);
    walker->SetPosition(Vector(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(queue->RouteToTarget(*walker, *target), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
