// Guards, mummies and walking NPCs: their scripted walks, the guard's look-out, its vanishing and
// its post, the mummy's wait for the first click, the NPC file and the depth rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../objects/ObjectTestSupport.h"
#include "JobTestSupport.h"
#include "MemoryFileSystem.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/ObjectsConfig.h"
#include "helpers/SpriteAnimationWidget.h"
#include "objects/GuardPathObject.h"
#include "objects/MummyPathObject.h"
#include "objects/ObjectTypes.h"
#include "persons/Guard.h"
#include "persons/Morvane.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "persons/Worker.h"

using namespace person_test;
using QVX::stratum::ui::CBaseWidget;

namespace {

// The common ground for guards, mummies and walking NPCs: the real road, layer and object types. A
// test lays the points, makes a person through Quiet, gives it its script points, calls Run and
// then steps frames.
class GuardTest : public JobTest {
protected:
    void SetUp() override {
        JobTest::SetUp();
        RegisterObjectTypes();
        CGameActionManager::GetInstance()->Reset();
        // A mummy does not walk while the scene waits for the first click, so the wait is ended
        // here for all tests. The one about the wait turns it on again itself.
        scene->SetWaitingForStart(false);
        Road().SetFieldLayer(layer);
    }
    void TearDown() override {
        CGameActionManager::GetInstance()->Reset();
        JobTest::TearDown();
    }
    // Three points 20 apart going right, linked both ways.
    void ThreePoints() {
        // The points lie at x 100, 120 and 140. At a guard's speed of 20 one stretch takes a
        // second, or 20 frames of 0.05 s, which is what the frame counts in the tests are measured
        // by.
        for (int i = 0; i < 3; ++i) Road().AddPoint(Vector(100.0f + 20.0f * float(i), 200.0f, 0.0f));
        for (int i = 0; i < 2; ++i) {
            Road().AddLink(i, i + 1);
            Road().AddLink(i + 1, i);
        }
    }
    template <class T>
    T* Quiet() {
        // Making a person without its layout files prints messages that would clutter the output.
        // Google Test allows one capture of stdout at a time, so Quiet must not be called while a
        // test is capturing for itself.
        testing::internal::CaptureStdout();
        T* person = MakeOnLayer<T>();
        testing::internal::GetCapturedStdout();
        return person;
    }
    // The points the person is sent to, frame by frame, until `count` were recorded.
    template <class T>
    std::vector<int> Walked(T* person, size_t count) {
        std::vector<int> walked;
        int last = person->GetCurrentPointId();
        walked.push_back(last);
        // The limit of 4000 frames is 200 s of play. A person that stops walking then yields a
        // list that is too short, so the comparison fails instead of the test hanging.
        for (int frame = 0; frame < 4000 && walked.size() < count; ++frame) {
            Frame(layer, 0.05f);
            // Only a change of destination is recorded, and only while moving, so the many frames
            // of one stretch count once and the waits not at all. Points merely passed on the way
            // are not listed.
            if (person->GetState() == CPerson::State_Moving && person->GetDestination() != last) {
                last = person->GetDestination();
                walked.push_back(last);
            }
        }
        return walked;
    }
};

// ---- the scripted walks ----

struct SWalkCase {
    const char* name;
    int kind;  // 0 guard, 1 mummy, 2 walking NPC
    std::vector<int> walked;
};
void PrintTo(const SWalkCase& c, std::ostream* os) { *os << c.name; }

class PatrolWalkTest : public GuardTest, public testing::WithParamInterface<SWalkCase> {};

TEST_P(PatrolWalkTest, PointsSortedByOrderAreWalkedBackAndForthOrRound) {
    const SWalkCase& c = GetParam();
    ThreePoints();
    CPerson* person = nullptr;
    const auto add = [&](auto* walker) {
        // The points are added in the order 2, 0, 1, while the last argument gives their place in
        // the script. The person has to sort by it, or the walk would begin at point 2.
        walker->AddPoint(Road().GetPoint(2), 0.1f, 2);
        walker->AddPoint(Road().GetPoint(0), 0.1f, 0);
        walker->AddPoint(Road().GetPoint(1), 0.1f, 1);
        walker->Run();
        person = walker;
    };
    if (c.kind == 0) add(Quiet<CGuard>());
    if (c.kind == 1) add(Quiet<CMummy>());
    if (c.kind == 2) add(Quiet<CWalkingNPC>());
    ASSERT_NE(person, nullptr);
    // No frame has run yet, so Run itself must have put the person on its first point.
    EXPECT_EQ(person->GetPosition(), Road().GetPoint(0)->position) << "the first step starts at order 0";
    std::vector<int> walked;
    // The length of the expected list says how many destinations to collect, so a longer walk in
    // the table needs no change here.
    if (c.kind == 0) walked = Walked(static_cast<CGuard*>(person), c.walked.size());
    if (c.kind == 1) walked = Walked(static_cast<CMummy*>(person), c.walked.size());
    if (c.kind == 2) walked = Walked(static_cast<CWalkingNPC*>(person), c.walked.size());
    EXPECT_EQ(walked, c.walked);
}

// Guard and NPC turn round at the ends, giving 0, 1, 2, 1, 0. The mummy starts over after the last
// point, so its list goes from 2 to 0, although the road between them leads over 1.
INSTANTIATE_TEST_SUITE_P(Cases, PatrolWalkTest,
                         testing::Values(SWalkCase{"guard", 0, {0, 1, 2, 1, 0, 1}},
                                         SWalkCase{"mummy", 1, {0, 1, 2, 0, 1}},
                                         SWalkCase{"walking_npc", 2, {0, 1, 2, 1, 0, 1}}),
                         [](const testing::TestParamInfo<SWalkCase>& info) { return std::string(info.param.name); });

TEST_F(GuardTest, FewerThanTwoPointsStayPut) {
    ThreePoints();
    CGuard* guard = Quiet<CGuard>();
    CMummy* mummy = Quiet<CMummy>();
    // The place (5, 5) lies off the road, so being moved to any point would show. The guard is
    // also run with no points at all before it gets its single one.
    guard->SetPosition(Vector(5, 5, 0));
    mummy->SetPosition(Vector(5, 5, 0));
    guard->Run();
    guard->AddPoint(Road().GetPoint(2), 0.0f, 0);
    mummy->AddPoint(Road().GetPoint(2), 0.0f, 0);
    guard->Run();
    mummy->Run();
    for (int i = 0; i < 40; ++i) Frame(layer, 0.05f);
    for (CPerson* person : std::vector<CPerson*>{guard, mummy}) {
        EXPECT_EQ(person->GetPosition(), Vector(5, 5, 0));
        EXPECT_NE(person->GetState(), CPerson::State_Moving);
    }
    EXPECT_FALSE(guard->GetPatrol().IsStarted());
}

TEST_F(GuardTest, BadScriptPointsAreReportedAndLeftOut) {
    ThreePoints();
    CGuard* guard = Quiet<CGuard>();
    SGamePoint stray;
    // The stray point borrows the id of a real road point but is another object. It must be turned
    // down by what it is, because a comparison of ids would let it through.
    stray.id = 1;
    testing::internal::CaptureStdout();
    guard->AddPoint(nullptr, 1.0f, 0);
    guard->AddPoint(&stray, 1.0f, 0);
    guard->AddPoint(Road().GetPoint(1), std::nanf(""), 0);
    // A bad time is handled differently from a bad point: it is reported, but the point stays with
    // a wait of 0. So of the four calls two points remain, the ones with NaN and with -3.
    guard->AddPoint(Road().GetPoint(2), -3.0f, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("AddPoint without a point"), std::string::npos) << out;
    EXPECT_NE(out.find("no road point of the level"), std::string::npos) << out;
    EXPECT_NE(out.find("is not a time"), std::string::npos) << out;
    ASSERT_EQ(guard->GetPatrol().GetCount(), 2u);
    for (const SPatrolPoint& point : guard->GetPatrol().GetPoints()) EXPECT_EQ(point.wait, 0.0f);
}

// Mended: a mummy told to walk before it joined the field has no post yet.
TEST_F(GuardTest, MummyWalksBeforeItsPostExistsAndThePostFollowsOnceMade) {
    ThreePoints();
    // The mummy is made by hand here because Quiet would put it on the layer at once, and this
    // test needs it to walk before it has a parent.
    testing::internal::CaptureStdout();
    CMummy* mummy = CMummy::Create();
    made.push_back(mummy);
    testing::internal::GetCapturedStdout();
    mummy->AddPoint(Road().GetPoint(0), 0.0f, 0);
    mummy->AddPoint(Road().GetPoint(1), 0.0f, 1);
    mummy->Run();
    EXPECT_EQ(mummy->GetPost(), nullptr);
    // Joining the layer is what creates the post. Before that GetPost gives null, and Run must
    // cope with it.
    layer->AddChild(mummy);
    ASSERT_NE(mummy->GetPost(), nullptr);
    auto* post = dynamic_cast<CMummyPathObject*>(mummy->GetPost());
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->GetPostPerson(), mummy);
    EXPECT_TRUE(post->IsCatchTouch());
    EXPECT_EQ(post->GetResourceId(), "mummy");
    for (int i = 0; i < 10; ++i) Frame(layer, 0.05f);
    // After half a second of walking the post must share both the mummy's current road point and
    // its exact place, since orders are aimed at the post and not at the mummy.
    EXPECT_EQ(post->GetPoint(), Road().GetPoint(mummy->GetCurrentPointId()));
    EXPECT_EQ(post->GetPosition(), mummy->GetPosition());
}

TEST_F(GuardTest, MummyStandsStillUntilTheFirstClick) {
    ThreePoints();
    CMummy* mummy = Quiet<CMummy>();
    mummy->AddPoint(Road().GetPoint(0), 0.0f, 0);
    mummy->AddPoint(Road().GetPoint(2), 0.0f, 1);
    scene->SetWaitingForStart(true);
    mummy->Run();
    for (int i = 0; i < 20; ++i) Frame(layer, 0.05f);
    // Run has already set the mummy on its first point, but it goes no further while the scene
    // waits. Once the wait ends it starts by itself, with no second call of Run.
    EXPECT_EQ(mummy->GetPosition(), Road().GetPoint(0)->position);
    scene->SetWaitingForStart(false);
    for (int i = 0; i < 5; ++i) Frame(layer, 0.05f);
    EXPECT_GT(mummy->GetPosition().x, Road().GetPoint(0)->position.x);
}

// Mended: a fight that starts while the guard waits at a point is not walked away from.
TEST_F(GuardTest, FaceAttackerDropsThePendingWait) {
    ThreePoints();
    CGuard* guard = Quiet<CGuard>();
    guard->AddPoint(Road().GetPoint(0), 1.0f, 0);
    guard->AddPoint(Road().GetPoint(1), 1.0f, 1);
    guard->Run();
    // The stretch takes about 20 frames, and the limit of 30 leaves some room while staying clear
    // of the end of the 1 s wait. The test needs the guard inside that wait.
    for (int i = 0; i < 30 && guard->GetState() == CPerson::State_Moving; ++i) Frame(layer, 0.05f);
    ASSERT_EQ(guard->GetState(), CPerson::State_Idle);
    ASSERT_TRUE(guard->GetPatrol().HasPendingWait());
    CBaseWidget* attacker = Make("attacker");
    attacker->SetPosition(Road().GetPoint(2)->position);
    guard->FaceAttacker(attacker);
    // Three seconds is far longer than the wait of 1 s. Had the wait been kept, the guard would by
    // now be on its way back to point 0.
    for (int i = 0; i < 60; ++i) Frame(layer, 0.05f);
    EXPECT_EQ(guard->GetState(), CPerson::State_Idle);
    EXPECT_EQ(guard->GetPosition(), Road().GetPoint(1)->position);
}

// ---- the look-out ----

struct SSightCase {
    const char* name;
    bool hero;
    int job;
    Vector offset;  // from the guard
    bool cancelled;
};
void PrintTo(const SSightCase& c, std::ostream* os) { *os << c.name; }

class GuardSightTest : public GuardTest, public testing::WithParamInterface<SSightCase> {
protected:
    CGuard* PlaceGuard() {
        CGuard* guard = Quiet<CGuard>();
        // The cone is 70 wide and 100 long, so it reaches at most 35 to either side. An offset of
        // 60 to the side is therefore outside, whatever the distance.
        guard->GetVisionCone()->SetSizeF(70.0f, 100.0f, 0.0f);
        guard->SetPosition(Road().GetPoint(0)->position);
        return guard;
    }
};

TEST_P(GuardSightTest, OnlyPersonsOnTheirWayInsideTheConeGiveUpTheirOrder) {
    const SSightCase& c = GetParam();
    ThreePoints();
    CGuard* guard = PlaceGuard();
    FakeTarget* target = MakeTarget(2);
    auto order = std::make_shared<SGameAction>();
    // The order is built directly and bypasses the queue, so giving it up shows only in the
    // person's action and in the refund counted by the target.
    order->target = target;
    CPerson* walker = nullptr;
    testing::internal::CaptureStdout();
    if (c.hero) {
        CMorvane* hero = MakeOnLayer<CMorvane>();
        // Giving up an order sends the person home, so it needs a home point on the road before
        // the guard looks at it.
        hero->SetHomePoint(Road().GetPoint(2));
        hero->SetJob(c.job);
        hero->SetAction(order);
        Road().SetMorvane(hero);
        walker = hero;
    } else {
        CWorker* worker = MakeOnLayer<CWorker>();
        worker->SetHomePoint(Road().GetPoint(2));
        worker->SetJob(c.job);
        worker->SetAction(order, false);
        // The guard finds its persons through the field, so they have to be entered there as well
        // as placed on the layer.
        Road().SetWorkers({worker});
        walker = worker;
    }
    testing::internal::GetCapturedStdout();
    walker->SetPosition(guard->GetPosition() + c.offset);
    // Only the guard is updated, so the walker stays exactly at its offset while it is looked at.
    guard->Update(0.01f);
    EXPECT_EQ(walker->GetAction() == nullptr, c.cancelled);
    // The two checks belong together: an order that is dropped is refunded exactly once, and one
    // that is kept is not refunded at all.
    EXPECT_EQ(target->refunds, c.cancelled ? 1 : 0);
}

// Being inside the cone is not enough. Workers on their way to break, take or attack a tower give
// up, but one on its way to paint does not. The hero likewise goes on when heading for research.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardSightTest,
    testing::Values(SSightCase{"worker_to_break_inside", false, 3, Vector(0, -50, 0), true},
                    SSightCase{"worker_to_take_inside", false, 2, Vector(5, -80, 0), true},
                    SSightCase{"worker_to_tower_inside", false, 10, Vector(0, -30, 0), true},
                    SSightCase{"worker_to_paint_inside", false, 8, Vector(0, -50, 0), false},
                    SSightCase{"worker_to_break_behind", false, 3, Vector(0, 50, 0), false},
                    SSightCase{"worker_to_break_aside", false, 3, Vector(60, -50, 0), false},
                    SSightCase{"hero_to_custom_inside", true, 2, Vector(0, -50, 0), true},
                    SSightCase{"hero_to_hoover_inside", true, 5, Vector(0, -50, 0), true},
                    SSightCase{"hero_to_research_inside", true, 6, Vector(0, -50, 0), false}),
    [](const testing::TestParamInfo<SSightCase>& info) { return std::string(info.param.name); });

TEST_F(GuardSightTest, TheSightPolygonTurnsWithTheDirection) {
    ThreePoints();
    CGuard* guard = PlaceGuard();
    const Vector at = guard->GetTransform().GetWorldTransform().position;
    // The far point of the cone, 100 from its bottom centre, which sits 5 above the guard's feet.
    const Vector far[] = {{0, -105, 0}, {0, 0, 0}, {100, -5, 0}, {0, 0, 0}, {0, 95, 0}};
    // The direction is also the index into the table, which is why 1 and 3 hold empty entries. The
    // cone starts 5 above the feet: upwards the far point lies at 5 + 100 = 105, downwards at 100
    // - 5 = 95, and to the right at x 100.
    for (int direction : {0, 2, 4}) {
        guard->SetDirection(direction);
        // No frame runs in this test, so the polygon is brought up to date by hand after each
        // turn.
        guard->UpdateSightPolygon();
        const std::vector<Vector>& sight = guard->GetScreenSightPolygon();
        ASSERT_EQ(sight.size(), 4u);
        EXPECT_NEAR(sight[2].x, at.x + far[direction].x, 0.5f) << direction;
        EXPECT_NEAR(sight[2].y, at.y + far[direction].y, 0.5f) << direction;
        EXPECT_NEAR(sight[0].x, at.x + (direction == 2 ? 0 : 0), 0.5f) << direction;
    }
    // The loop ends with direction 4, straight down. Each direction is an eighth of a turn, so 4
    // times 45 gives 180.
    EXPECT_FLOAT_EQ(guard->GetVisionCone()->GetRotation(), 180.0f);
}

// Mended: a vanished or deactivated guard, invisible, would go on sending persons home.
TEST_F(GuardSightTest, AGuardOutOfPlayCancelsNothingAndWalksNoMore) {
    ThreePoints();
    // Both ways out of play are tried in one test, each with its own guard. The first guard stays
    // on the layer in the second round and must not interfere there either.
    for (int way = 0; way < 2; ++way) {
        CGuard* guard = PlaceGuard();
        guard->AddPoint(Road().GetPoint(0), 0.0f, 0);
        guard->AddPoint(Road().GetPoint(1), 0.0f, 1);
        if (way == 0)
            guard->Disappear();
        else
            guard->Deactivate();
        FakeTarget* target = MakeTarget(2);
        auto order = std::make_shared<SGameAction>();
        order->target = target;
        testing::internal::CaptureStdout();
        CWorker* worker = MakeOnLayer<CWorker>();
        worker->SetHomePoint(Road().GetPoint(2));
        worker->SetJob(CWorker::Job_ToBreak);
        worker->SetAction(order, false);
        Road().SetWorkers({worker});
        testing::internal::GetCapturedStdout();
        // This is the same offset and job that make a worker give up in the table above, so the
        // order survives only because the guard is out of play.
        worker->SetPosition(guard->GetPosition() + Vector(0, -50, 0));
        for (int i = 0; i < 20; ++i) Frame(layer, 0.05f);
        EXPECT_NE(worker->GetAction(), nullptr) << way;
        EXPECT_EQ(target->refunds, 0) << way;
        // The guard has its two script points, enough for a walk, so only its being out of play
        // can keep it standing.
        guard->Run();
        EXPECT_NE(guard->GetState(), CPerson::State_Moving) << way;
        EXPECT_TRUE(guard->IsOutOfPlay());
    }
}

// Mended: a level without a hero skips the hero's test and still stops the workers.
TEST_F(GuardSightTest, WithoutAHeroTheLookOutStillSeesTheWorkers) {
    ThreePoints();
    CGuard* guard = PlaceGuard();
    FakeTarget* target = MakeTarget(2);
    auto order = std::make_shared<SGameAction>();
    order->target = target;
    testing::internal::CaptureStdout();
    CWorker* worker = MakeOnLayer<CWorker>();
    testing::internal::GetCapturedStdout();
    worker->SetHomePoint(Road().GetPoint(2));
    worker->SetJob(CWorker::Job_ToBreak);
    worker->SetAction(order, false);
    Road().SetWorkers({worker});
    // The null hero is set explicitly. The look-out has to pass over it and go on to the workers
    // instead of stopping there.
    Road().SetMorvane(nullptr);
    worker->SetPosition(guard->GetPosition() + Vector(0, -50, 0));
    guard->Update(0.01f);
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_EQ(target->refunds, 1);
}

TEST_F(GuardSightTest, TraceLinesOnlyWithCheats) {
    ThreePoints();
    CGuard* guard = PlaceGuard();
    for (bool cheats : {false, true}) {
        m_app.GetConfigStore().SetBool("cheats", cheats);
        testing::internal::CaptureStdout();
        guard->Update(0.016f);
        const std::string out = testing::internal::GetCapturedStdout();
        // The comparison works in both directions: the trace line must be there with cheats and
        // must be missing without them.
        EXPECT_EQ(out.find("CGuard::Update - Start") != std::string::npos, cheats) << out;
    }
    m_app.GetConfigStore().SetBool("cheats", false);
}

// ---- the post and its orders ----

class GuardPostTest : public GuardTest {
protected:
    void SetUp() override {
        GuardTest::SetUp();
        ThreePoints();
        Road().SetHousePoint(Road().GetPoint(0));
        companion = object_test::IdlePerson::Create();
        made.push_back(companion);
        Road().SetFrenky(companion);
        // The record is a reference into the shared configuration. It is emptied before the price
        // is set, so needs left by another test cannot add to it.
        SObjectConfig& record = CObjectsConfig::GetInstance()->GetConfig(CGuardPathObject::kResource);
        record = SObjectConfig();
        record.needs = {{"food", 5}};
        // Ten units of food pay for exactly two orders at 5 each, so every payment and refund can
        // be read from the count.
        scene->GetResources().Init(10, 0, 0, 0, 0);
    }
    CGuard* GuardAt(int point) {
        CGuard* guard = Quiet<CGuard>();
        guard->PlaceAtPoint(point);
        guard->AddPoint(Road().GetPoint(point), 0.0f, 0);
        // A patrol needs a second point. A guard at 2 gets 1, any other gets 2, so the two points
        // are different for both places used by the tests.
        guard->AddPoint(Road().GetPoint(point == 2 ? 1 : 2), 0.0f, 1);
        guard->Run();
        guard->FaceAttacker(nullptr);
        Frame(layer, 0.05f);
        return guard;
    }
    object_test::IdlePerson* companion = nullptr;
};

TEST_F(GuardPostTest, ThePostIsMadeBesideTheGuardAndItsOrderArrowRidesOnTheGuard) {
    CGuard* guard = GuardAt(2);
    auto* post = dynamic_cast<CGuardPathObject*>(guard->GetPost());
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->GetParent(), layer);
    EXPECT_EQ(post->GetPostPerson(), guard);
    EXPECT_EQ(post->GetPerson(), guard);
    EXPECT_EQ(post->GetResourceId(), "guardian");
    EXPECT_EQ(post->GetPoint(), Road().GetPoint(2));
    post->OnClick();
    CGameActionManager* orders = CGameActionManager::GetInstance();
    ASSERT_EQ(orders->GetQueue().size(), 1u);
    EXPECT_EQ(orders->GetQueue()[0]->kind, 15);
    EXPECT_EQ(orders->GetQueue()[0]->performer, 2);
    // The arrow is a child of the guard and not of the post, so it moves along with the guard on
    // its patrol.
    EXPECT_EQ(orders->GetQueue()[0]->arrow->GetParent(), guard);
    // The price is taken when the order enters the queue, not when the work begins: 10 - 5 leaves
    // 5. Taking the order back restores the full 10.
    EXPECT_EQ(scene->GetResources().GetCount(0), 5);
    post->OnClick();
    EXPECT_TRUE(orders->GetQueue().empty()) << "the second click takes the waiting order back";
    EXPECT_EQ(scene->GetResources().GetCount(0), 10);
}

// Mended: the vanish ends only orders on this post; a waiting one is refunded.
TEST_F(GuardPostTest, VanishingRefundsTheWaitingOrderOnItsPostAndLeavesOthersAlone) {
    CGuard* first = GuardAt(2);
    CGuard* second = GuardAt(1);
    CGameActionManager* orders = CGameActionManager::GetInstance();
    ASSERT_TRUE(orders->AddAction(first->GetPost(), 15, 2));
    ASSERT_TRUE(orders->AddAction(second->GetPost(), 15, 2));
    // Both orders are paid, so nothing is left. Of the 5 that come back below, it is clear that
    // they belong to the first guard's order alone.
    EXPECT_EQ(scene->GetResources().GetCount(0), 0);
    first->Disappear();
    // Vanishing takes some frames, so the queue is looked at only after half a second.
    for (int i = 0; i < 10; ++i) Frame(layer, 0.05f);
    ASSERT_EQ(orders->GetQueue().size(), 1u);
    EXPECT_EQ(orders->GetQueue()[0]->target, second->GetPost());
    EXPECT_EQ(scene->GetResources().GetCount(0), 5);
    // The post of a vanished guard must no longer take clicks, or a new order could be placed on a
    // guard that is gone.
    EXPECT_FALSE(dynamic_cast<CBaseWidget*>(first->GetPost())->IsCatchTouch());

    // No companion and no order: nothing to end.
    Road().SetFrenky(nullptr);
    second->Disappear();
    orders->Reset();
    for (int i = 0; i < 10; ++i) Frame(layer, 0.05f);
    EXPECT_TRUE(orders->GetQueue().empty());
}

TEST_F(GuardPostTest, TheCompanionsWonWorkMakesTheGuardVanish) {
    CGuard* guard = GuardAt(2);
    auto* post = dynamic_cast<CGuardPathObject*>(guard->GetPost());
    Road().SetSelectedObject(post);
    // The work is started without a performer, which is enough here because the test is about what
    // the post does to its guard.
    post->StartWork(nullptr);
    EXPECT_TRUE(post->IsTaked());
    for (int i = 0; i < 10; ++i) Frame(layer, 0.05f);
    // Gone can mean hidden or fully faded. The top byte of the packed colour is the alpha, and 0
    // there means that nothing is drawn.
    EXPECT_TRUE(!guard->IsVisible() || guard->GetColor().GetPackedColor() >> 24 == 0);
    // The post was selected before the work, and the field must let go of it once the guard is
    // gone.
    EXPECT_EQ(Road().GetSelectedObject(), nullptr);
    EXPECT_TRUE(guard->IsOutOfPlay());
}

TEST_F(GuardPostTest, ADeletedGuardLeavesItsPostWithoutAPerson) {
    CGuard* guard = GuardAt(2);
    IFieldObject* post = guard->GetPost();
    // The guard is taken off the list of made widgets before it is destroyed, so the list keeps no
    // pointer to a deleted widget.
    made.erase(std::find(made.begin(), made.end(), guard));
    guard->Destroy();
    // Destroy only marks the widget. The registry deletes it on Flush, and only then can the post
    // be checked for having dropped its pointer.
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(post->GetPostPerson(), nullptr);
    EXPECT_EQ(post->GetPerson(), nullptr);
    // Nothing is compared after this call: it just has to get through without a person to make
    // vanish.
    dynamic_cast<CGuardPathObject*>(post)->OnWorkDone();
}

// ---- depth and the NPC file ----

// The first version's guards cast a shadow; later ones draw it in their clips.
TEST_F(GuardTest, OnlyVersionOneGivesTheGuardAShadow) {
    for (const int version : {1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        // The version has to be set before the guard is made, because the guard takes it over and
        // decides on its shadow while being set up.
        m_app.GetConfigStore().SetInt("morvane_version", version);
        CGuard* guard = Quiet<CGuard>();
        EXPECT_EQ(guard->GetVersion(), version);
        EXPECT_EQ(guard->GetShadow() != nullptr, version == 1);
    }
}

TEST_F(GuardTest, GuardIsResortedAfterEightUnitsAndItsPostJustUnderIt) {
    CGuard* guard = Quiet<CGuard>();
    auto* post = dynamic_cast<CBaseWidget*>(guard->GetPost());
    ASSERT_NE(post, nullptr);
    guard->OnMove(Vector(0, 5, 0));
    // The layer is compared with the new height. Height 5 is less than 8 away from layer 0, so the
    // layer stays, but the post's place follows at once. Height 10 is far enough, so the guard
    // moves to 10 and its post to 5.
    EXPECT_EQ(guard->GetLayer(), 0);
    EXPECT_EQ(post->GetPosition(), Vector(0, 5, 0));
    guard->OnMove(Vector(0, 10, 0));
    EXPECT_EQ(guard->GetLayer(), 10);
    EXPECT_EQ(post->GetLayer(), 5);
    // On a field layer above 0 the stored layer is far from the height: every move re-sorts.
    guard->SetFieldLayer(1);
    guard->OnMove(Vector(0, 20, 0));
    // Field layer 1 adds 1000, giving 1020 at height 20. One unit further the stored 1020 is still
    // compared with the bare height 21, so the guard moves to 1021 and the post, 5 below, to 1016.
    EXPECT_EQ(guard->GetLayer(), 1020);
    guard->OnMove(Vector(0, 21, 0));
    EXPECT_EQ(guard->GetLayer(), 1021);
    EXPECT_EQ(post->GetLayer(), 1016);
}

TEST_F(GuardTest, WalkingNPCIsDrawnItsLayerOffsetBehind) {
    CWalkingNPC* npc = Quiet<CWalkingNPC>();
    EXPECT_EQ(npc->GetLayerOffset(), -100);
    npc->OnMove(Vector(0, 300, 0));
    // The depth is the height plus the offset: 300 - 100 = 200. With the offset set to 20, height
    // 302 gives 322.
    EXPECT_EQ(npc->GetLayer(), 200);
    // 100 behind its height, it is re-sorted on every move.
    npc->OnMove(Vector(0, 301, 0));
    EXPECT_EQ(npc->GetLayer(), 201);
    npc->SetLayerOffset(20);
    npc->OnMove(Vector(0, 302, 0));
    EXPECT_EQ(npc->GetLayer(), 322);
}

// A speed element as it would stand in an NPC file, the speed expected from it, and whether the
// fallback to 20 is announced in the output.
struct SSpeedCase {
    const char* name;
    const char* element;
    float speed;
    bool reported;
};
void PrintTo(const SSpeedCase& c, std::ostream* os) { *os << c.name; }

// Layouts of the test's own; they outlive the widgets that hold their resources.
class LayoutFileTest : public GuardTest {
protected:
    MemoryFileSystem memory;
    QVX::CTextureManager memoryTextures;
    QVX::CResourceManager memoryCache{memory, &memoryTextures};
};

class NpcFileTest : public LayoutFileTest, public testing::WithParamInterface<SSpeedCase> {};

TEST_P(NpcFileTest, SpeedComesFromTheFileOrStaysTwenty) {
    const SSpeedCase& c = GetParam();
    std::string clips;
    // These are both clip groups of an NPC in all eight directions. With the set complete, a
    // message that something is missing would point to a real fault in the lookup.
    for (int tag : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107})
        clips += "<object type=\"sprite_animation\" tag=\"" + std::to_string(tag) + "\"/>";
    memory.files["xml/npc/cat.xml"] = std::string("<elements>") + c.element + clips + "</elements>";
    services.cache = &memoryCache;
    services.files = &memory;
    CWalkingNPC* npc = Quiet<CWalkingNPC>();
    // 55 is neither the file's 35 nor the fallback of 20, so SetSkin has to write the speed in
    // every case, and a value left untouched would be noticed.
    npc->SetSpeed(55.0f);
    testing::internal::CaptureStdout();
    npc->SetSkin("xml/npc/cat.xml");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(npc->GetSpeed(), c.speed);
    EXPECT_EQ(out.find("walks at 20") != std::string::npos, c.reported) << out;
    EXPECT_EQ(out.find("lacks"), std::string::npos) << out;
    ASSERT_NE(npc->GetCurrentClip(), nullptr);
    // 1103 is group 1 facing direction 3. Setting the same skin again must end on this clip too,
    // although the clips are loaded anew.
    EXPECT_EQ(npc->GetCurrentClip()->GetTag(), 1103);
    EXPECT_EQ(npc->GetCurrentClip()->GetLayer(), 1);
    npc->SetSkin("xml/npc/cat.xml");
    EXPECT_EQ(npc->GetCurrentClip()->GetTag(), 1103);
}

// Besides missing and non-positive values, infinity and NaN have to be refused, since they parse
// as floats. The last case has a good number but the wrong type and falls back as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, NpcFileTest,
    testing::Values(SSpeedCase{"given", "<element id=\"speed\" type=\"float\" value=\"35\"/>", 35.0f, false},
                    SSpeedCase{"absent", "", 20.0f, true},
                    SSpeedCase{"zero", "<element id=\"speed\" type=\"float\" value=\"0\"/>", 20.0f, true},
                    SSpeedCase{"negative", "<element id=\"speed\" type=\"float\" value=\"-4\"/>", 20.0f, true},
                    SSpeedCase{"infinite", "<element id=\"speed\" type=\"float\" value=\"inf\"/>", 20.0f, true},
                    SSpeedCase{"not_a_number", "<element id=\"speed\" type=\"float\" value=\"nan\"/>", 20.0f, true},
                    SSpeedCase{"an_int", "<element id=\"speed\" type=\"int\" value=\"35\"/>", 20.0f, true}),
    [](const testing::TestParamInfo<SSpeedCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutFileTest, GuardLooksFollowTheirLayout) {
    std::string clips;
    // Three groups of eight directions, tagged 1000 plus 100 times the group plus the direction. A
    // complete set is needed for the check that no clip is reported as lacking.
    for (int group : {0, 1, 2})
        for (int d = 0; d < 8; ++d)
            clips += "<object type=\"sprite_animation\" tag=\"" + std::to_string(1000 + 100 * group + d) + "\"/>";
    memory.files[CGuard::kLayout] = "<screen>" + clips + "</screen>";
    services.cache = &memoryCache;
    services.files = &memory;
    testing::internal::CaptureStdout();
    // The services are switched over before the guard is made, because it loads its layout during
    // its own setup.
    CGuard* guard = MakeOnLayer<CGuard>();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("lacks"), std::string::npos) << out;
    ASSERT_NE(guard->GetCurrentClip(), nullptr);
    EXPECT_EQ(guard->GetCurrentClip()->GetTag(), 1103);
    EXPECT_EQ(guard->GetCurrentClip()->GetLayer(), 1);
    EXPECT_EQ(guard->GetClip(CGuard::Group_Face, 5)->GetTag(), 1205);
    // Only the clip being shown hangs on the guard. The others are kept aside without a parent, so
    // they are neither drawn nor moved.
    EXPECT_EQ(guard->GetClip(CGuard::Group_Walk, 5)->GetParent(), nullptr);
    ASSERT_NE(guard->GetVisionCone(), nullptr);
    EXPECT_EQ(guard->GetVisionCone()->GetPosition(), Vector(0, -5, 0));
    EXPECT_FALSE(guard->IsFree());
    EXPECT_EQ(guard->GetPersonType(), CPerson::Type_Guard);
    EXPECT_FLOAT_EQ(guard->GetSpeed(), 20.0f);
    // A tower guard uses the standing group, so direction 6 gives tag 1006 instead of 1106. It
    // also moves at 80 instead of 20, and its cone is hidden.
    guard->InitAsTowerGuard();
    guard->SetDirection(6);
    auto* sprite = dynamic_cast<QVX::stratum::ui::CSpriteAnimationWidget*>(guard->GetCurrentClip());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTag(), 1006);
    EXPECT_FLOAT_EQ(guard->GetSpeed(), 80.0f);
    EXPECT_FALSE(guard->GetVisionCone()->IsVisible());
}

}  // namespace
