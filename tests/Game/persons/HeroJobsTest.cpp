// The hero's job machine on a small road: orders through the real order queue, targets that
// write down what they are asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JobTestSupport.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "helpers/SpriteAnimationWidget.h"
#include "particles/EmmiterWidget.h"
#include "persons/Morvane.h"

using namespace person_test;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;

namespace {

class HeroJobsTest : public JobTest {
protected:
    void SetUp() override {
        JobTest::SetUp();
        m_app.GetConfigStore().SetFloat("morvane_idle_time", 1.5f);
        CGameActionManager::GetInstance()->Reset();
    }
    void TearDown() override {
        CGameActionManager::GetInstance()->Reset();
        JobTest::TearDown();
    }
    // The hero of the field at its home point 0, which is also its start point for orders.
    CMorvane* HeroAtHome() {
        CMorvane* hero = MakeOnLayer<CMorvane>();
        hero->ResetAction();
        hero->SetHomePoint(Road().GetPoint(0));
        hero->PlaceAtPoint(0);
        Road().SetMorvanePoint(Road().GetPoint(0));
        Road().SetMorvane(hero);
        return hero;
    }
    // Queued and handed over as a click on the target would have it.
    void Order(FakeTarget* target, int kind) {
        ASSERT_TRUE(CGameActionManager::GetInstance()->AddAction(target, kind, CGameActionManager::Performer_Hero));
        CGameActionManager::GetInstance()->Update(0.0f);
    }
    static size_t Queued() { return CGameActionManager::GetInstance()->GetQueue().size(); }
    static int Frame(CBaseWidget* clip) { return dynamic_cast<CSpriteAnimationWidget*>(clip)->GetCurrentIndex(); }
};

// Each hero order kind: its job, the look it works with, and what completion leads to for a target
// that gives something and for one that gives nothing.
TEST_F(HeroJobsTest, EachOrderKindWalksWorksAndCarriesHomeOrLingers) {
    const struct {
        int kind;
        int job;
        CMorvane::EClipGroup group;
        // Facing the target, and then from its first frame; the standing clip otherwise.
        bool facing;
        bool restarted;
    } kinds[] = {
        {10, CMorvane::Job_ToCustom, CMorvane::Group_Strike, true, false},
        {11, CMorvane::Job_ToCustomStanding, CMorvane::Group_Walk, false, false},
        {12, CMorvane::Job_ToSuper, CMorvane::Group_Super, true, true},
        {13, CMorvane::Job_ToHoover, CMorvane::Group_Hoover, true, true},
        // The layout has no research clips: the walk clip stands in, and it was playing.
        {14, CMorvane::Job_ToResearch, CMorvane::Group_Research, true, true},
    };
    // The target lies up from the hero's last point, which is reached walking right.
    Line({{0, 0, 0}, {100, 0, 0}});
    for (const auto& k : kinds)
        for (bool gives : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << (gives ? ", gives" : ", gives nothing"));
            CMorvane* hero = HeroAtHome();
            FakeTarget* target = MakeTarget(1, gives);
            target->SetPosition(Vector(100, -60, 0));
            CBaseWidget* work = k.facing ? hero->GetClip(k.group, 0) : hero->GetStandingClip();
            // The work clip was left a frame in.
            if (k.facing) {
                hero->SetAnimation(work);
                hero->Update(0.101f);
                ASSERT_EQ(Frame(work), 1);
            }
            Order(target, k.kind);
            EXPECT_EQ(hero->GetJob(), k.job);
            EXPECT_FALSE(hero->IsFree());
            EXPECT_EQ(hero->GetStoredDescription(), "fake");
            ASSERT_TRUE(WalkUntil(hero, [&] { return target->starts > 0; }));
            EXPECT_EQ(hero->GetJob(), k.job);
            EXPECT_FALSE(hero->IsFree());
            EXPECT_EQ(Queued(), 0u);
            EXPECT_EQ(hero->GetCurrentClip(), work);
            if (k.facing) {
                EXPECT_EQ(Frame(work), k.restarted ? 0 : 1);
            }

            target->Complete();
            if (gives) {
                EXPECT_EQ(hero->GetJob(), CMorvane::Job_Home);
                EXPECT_FALSE(hero->IsFree());
                // The direction of the way home, set up just before.
                EXPECT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Carry, 6));
                ASSERT_TRUE(WalkHome(hero));
                EXPECT_EQ(hero->GetPosition(), Vector(0, 0, 0));
                EXPECT_EQ(target->rewards, 1);
                EXPECT_EQ(target->rewardAt, nullptr);
                EXPECT_FLOAT_EQ(hero->GetIdleCountdown(), 0.0f);
            } else {
                EXPECT_EQ(hero->GetState(), CPerson::State_Idle);
                EXPECT_FLOAT_EQ(hero->GetIdleCountdown(), 1.5f);
                EXPECT_EQ(target->rewards, 0);
            }
            EXPECT_EQ(hero->GetJob(), CMorvane::Job_Linger);
            EXPECT_TRUE(hero->IsFree());
            EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
            EXPECT_TRUE(hero->IsVisible());
        }
}

// A target of 120 x 40 at x 200 on a road along y 0: reached from x 140 in the jobs that stop at
// a target's outline, at its road point in the others.
TEST_F(HeroJobsTest, LargeTargetIsReachedAtItsOutlineOnlyInCustomHooverAndResearch) {
    const struct {
        int kind;
        bool early;
    } cases[] = {{10, true}, {11, false}, {12, false}, {13, true}, {14, true}};
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CMorvane* hero = HeroAtHome();
        FakeTarget* target = MakeTarget(2);
        target->SetSize(Vector(120, 40, 0));
        Order(target, c.kind);
        ASSERT_TRUE(WalkUntil(hero, [&] { return target->starts > 0; }));
        const float x = hero->GetPosition().x;
        if (c.early) {
            EXPECT_GT(x, 140.0f);
            EXPECT_LT(x, 146.0f);
        } else {
            EXPECT_EQ(x, 200.0f);
        }
        EXPECT_EQ(target->starts, 1);
    }
}

// Back home, the target's reward when it is still what it was, else the gives list kept when the
// order was taken; buildings hand out their own.
TEST_F(HeroJobsTest, HomeHandsInTheRewardOrTheKeptGivesAndNothingForABuilding) {
    const struct {
        const char* name;
        bool changed;
        int objectClass;
        int rewards;
        bool itemsGiven;
    } cases[] = {{"unchanged", false, 0, 1, false}, {"changed kind", true, 0, 0, true}, {"building", false, 1, 0, false}};
    Line({{0, 0, 0}, {100, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMorvane* hero = HeroAtHome();
        FakeTarget* target = MakeTarget(1, true, c.objectClass);
        Order(target, 10);
        ASSERT_TRUE(WalkUntil(hero, [&] { return target->starts > 0; }));
        target->Complete();
        if (c.changed) {
            target->description = "fake_burnt";
            target->config.gives = {{"stone", 1}};
        }
        ASSERT_TRUE(WalkHome(hero));
        EXPECT_EQ(target->rewards, c.rewards);
        ASSERT_EQ(target->given.size(), c.itemsGiven ? 1u : 0u);
        if (c.itemsGiven) {
            ASSERT_EQ(target->given[0].size(), 1u);
            EXPECT_EQ(target->given[0][0].id, "wood");
            EXPECT_EQ(target->given[0][0].count, 5);
        }
        EXPECT_EQ(hero->GetAction(), nullptr);
    }
}

TEST_F(HeroJobsTest, LingersThenWalksHomeFreeUnlessTheLevelIsDone) {
    Line({{0, 0, 0}, {100, 0, 0}});
    for (bool levelDone : {false, true}) {
        SCOPED_TRACE(levelDone ? "level done" : "level goes on");
        scene->SetLevelDone(false);
        CMorvane* hero = HeroAtHome();
        FakeTarget* target = MakeTarget(1, false);
        Order(target, 10);
        ASSERT_TRUE(WalkUntil(hero, [&] { return target->starts > 0; }));
        target->Complete();
        scene->SetLevelDone(levelDone);
        hero->Update(1.0f);
        EXPECT_EQ(hero->GetJob(), CMorvane::Job_Linger);
        hero->Update(0.6f);
        EXPECT_FLOAT_EQ(hero->GetIdleCountdown(), 0.0f);
        if (levelDone) {
            for (int i = 0; i < 10; ++i) hero->Update(0.5f);
            EXPECT_EQ(hero->GetJob(), CMorvane::Job_Linger);
            EXPECT_EQ(hero->GetPosition(), Vector(100, 0, 0));
            continue;
        }
        EXPECT_EQ(hero->GetJob(), CMorvane::Job_Home);
        EXPECT_TRUE(hero->IsFree());
        EXPECT_EQ(hero->GetState(), CPerson::State_Moving);
        ASSERT_TRUE(WalkHome(hero));
        // The order's reward comes in with the hero; then it stays home.
        EXPECT_EQ(target->rewards, 1);
        EXPECT_EQ(hero->GetJob(), CMorvane::Job_Linger);
        for (int i = 0; i < 10; ++i) hero->Update(0.5f);
        EXPECT_EQ(hero->GetPosition(), Vector(0, 0, 0));
        EXPECT_EQ(hero->GetState(), CPerson::State_Idle);
    }
    scene->SetLevelDone(false);
}

// Mended: a cancel once the work has started would refund a spent cost and leave the work's
// completion to run without an order.
TEST_F(HeroJobsTest, CancelOnTheWayRefundsAndSendsHomeFreeButIsRefusedOnceTheWorkStarted) {
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    CMorvane* hero = HeroAtHome();
    FakeTarget* target = MakeTarget(2);
    Order(target, 10);
    ASSERT_TRUE(WalkUntil(hero, [&] { return hero->GetPosition().x > 120.0f; }));
    EXPECT_TRUE(hero->CancelAction());
    EXPECT_FALSE(hero->CancelAction());
    EXPECT_EQ(target->refunds, 1);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(hero->GetAction(), nullptr);
    EXPECT_EQ(hero->GetJob(), CMorvane::Job_Home);
    EXPECT_TRUE(hero->IsFree());
    ASSERT_TRUE(WalkHome(hero));
    EXPECT_EQ(hero->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(target->starts + target->rewards, 0);
    EXPECT_EQ(hero->GetJob(), CMorvane::Job_Linger);

    Order(target, 10);
    ASSERT_TRUE(WalkUntil(hero, [&] { return target->starts > 0; }));
    EXPECT_FALSE(hero->CancelAction());
    EXPECT_EQ(target->refunds, 1);
    EXPECT_EQ(hero->GetJob(), CMorvane::Job_ToCustom);
    EXPECT_FALSE(hero->IsFree());
    target->Complete();
    EXPECT_EQ(hero->GetJob(), CMorvane::Job_Home);
    // Carrying home is past the work too.
    EXPECT_FALSE(hero->CancelAction());
    ASSERT_TRUE(WalkHome(hero));
    EXPECT_EQ(target->rewards, 1);
    EXPECT_EQ(target->refunds, 1);
}

// The strike clip's frames 133 and 138 reach only a scripted target whose strokes are not repairs.
TEST_F(HeroJobsTest, StrikesHitOnlyAScriptedTargetWithAnotherHitSound) {
    const struct {
        const char* behaviour;
        const char* hitSound;
        int hits;
    } cases[] = {{"scripted", "game_hit_axe", 2}, {"scripted", "game_hit_repair", 0}, {"base", "game_hit_axe", 0}};
    Line({{0, 0, 0}, {100, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behaviour << " " << c.hitSound);
        CMorvane* hero = HeroAtHome();
        FakeTarget* target = MakeTarget(1);
        target->behaviour = c.behaviour;
        target->hitSound = c.hitSound;
        Order(target, 10);
        ASSERT_TRUE(WalkUntil(hero, [&] { return target->starts > 0; }));
        // Frames 0, 1, 133 and 138 of the strike clip.
        for (int i = 0; i < 4; ++i) hero->Update(0.101f);
        EXPECT_EQ(target->hits, c.hits);
    }
}

// Point 1 is a jump point: the flight is fast and shows the bat of the direction it started in;
// the bat stays after the landing, at walking speed, until the hero is reset.
TEST_F(HeroJobsTest, JumpTurnsTheHeroIntoABatAfterAMomentUntilReset) {
    Line({{0, 0, 0}, {100, 0, 0}, {200, 100, 0}, {300, 100, 0}, {400, 100, 0}});
    Road().GetPoint(1)->type = SGamePoint::kJump;
    CMorvane* hero = HeroAtHome();
    hero->SetPath({0, 1, 2, 3, 4});
    ASSERT_TRUE(WalkUntil(hero, [&] { return hero->GetFromPoint() == Road().GetPoint(1); }));
    EXPECT_TRUE(hero->IsBatFlight());
    EXPECT_EQ(hero->GetFlightDirection(), 2);
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CMorvane::kFlightSpeed);
    EXPECT_EQ(hero->GetForm(), 0);
    EXPECT_FALSE(hero->GetPuffEmitter()->IsStopped());
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_bat_transform"});
    float turned = 0.0f;
    while (hero->GetForm() == 0 && turned < 1.0f) {
        hero->Update(0.02f);
        turned += 0.02f;
    }
    // The 0.2 s, and the few frames the queue takes to move on.
    EXPECT_GT(turned, 0.19f);
    EXPECT_LT(turned, 0.3f);
    // The bat of the jump segment's direction (down and right).
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Bat, 3));

    ASSERT_TRUE(WalkUntil(hero, [&] { return hero->GetFromPoint() == Road().GetPoint(2); }));
    EXPECT_FALSE(hero->IsBatFlight());
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CMorvane::kWalkSpeed);
    EXPECT_EQ(hero->GetForm(), 1);
    ASSERT_TRUE(WalkHome(hero));
    hero->GoToPoint(0);
    hero->Update(0.05f);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Bat, 6));

    hero->ResetAction();
    EXPECT_EQ(hero->GetForm(), 0);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
    EXPECT_EQ(hero->GetPuffEmitter()->GetParent(), nullptr);
    hero->PlaceAtPoint(4);
    hero->GoToPoint(3);
    hero->Update(0.05f);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Walk, 6));
}

TEST_F(HeroJobsTest, ResetWhileTurningKeepsTheWalkingForm) {
    Line({{0, 0, 0}, {100, 0, 0}});
    CMorvane* hero = HeroAtHome();
    hero->ConvertToBat();
    hero->Update(0.1f);
    hero->ResetAction();
    for (int i = 0; i < 5; ++i) hero->Update(0.1f);
    EXPECT_EQ(hero->GetForm(), 0);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
}

// A road right (0 to 1), down (1 to 2) and right again (2 to 3 to 4). The ladder clip is picked by the
// direction the ladder point is reached in and the end it is climbed from.
TEST_F(HeroJobsTest, LadderClipsFollowTheWayInAndTheLadderEndsAtTheNextLadderOrPlainPoint) {
    const struct {
        const char* name;
        std::vector<int32_t> types;
        std::vector<int32_t> route;
        int ladderPoint;
        int clipIndex;
        // The point whose departure ends the climb.
        int endPoint;
    } cases[] = {
        {"type 2 reached right", {0, 2, 2, 0, 0}, {0, 1, 2, 3, 4}, 1, 2, 3},
        {"type 2 then its type 3 end", {0, 2, 3, 0, 0}, {0, 1, 2, 3, 4}, 1, 2, 2},
        {"type 3 reached right", {0, 3, 0, 0, 0}, {0, 1, 2, 3, 4}, 1, 0, 2},
        {"type 2 reached left", {0, 0, 2, 0, 0}, {3, 2, 1, 0}, 2, 0, 1},
        {"type 3 reached left", {0, 0, 3, 0, 0}, {3, 2, 1, 0}, 2, 2, 1},
    };
    Line({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 0}, {300, 100, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.types.size(); ++i) Road().GetPoint(int(i))->type = c.types[i];
        CMorvane* hero = HeroAtHome();
        hero->PlaceAtPoint(c.route.front());
        hero->SetPath(c.route);
        ASSERT_TRUE(WalkUntil(hero, [&] { return hero->GetFromPoint() == Road().GetPoint(c.ladderPoint); }));
        EXPECT_TRUE(hero->IsOnLadder());
        EXPECT_EQ(hero->GetLadderClipIndex(), c.clipIndex);
        EXPECT_EQ(hero->GetCurrentClip(), hero->GetLadderClip(c.clipIndex));
        EXPECT_FLOAT_EQ(hero->GetSpeed(), CMorvane::kLadderSpeed);
        ASSERT_TRUE(WalkUntil(hero, [&] { return hero->GetFromPoint() == Road().GetPoint(c.endPoint); }));
        EXPECT_FALSE(hero->IsOnLadder());
        EXPECT_FLOAT_EQ(hero->GetSpeed(), CMorvane::kWalkSpeed);
        EXPECT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Walk, hero->GetDirection()));
    }
}

TEST_F(HeroJobsTest, SettingOffFromAFinishPointCallsWinNotArrivingThere) {
    auto* counting = WinCountingScene::Create();
    made.push_back(counting);
    counting->SetLevelId(1);
    scene = counting;
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    Road().GetPoint(1)->type = SGamePoint::kFinish;
    CMorvane* hero = HeroAtHome();
    hero->SetPath({0, 1});
    ASSERT_TRUE(WalkHome(hero));
    EXPECT_TRUE(counting->wins.empty());
    hero->SetPath({1, 2});
    ASSERT_TRUE(WalkHome(hero));
    EXPECT_EQ(counting->wins, std::vector<bool>{false});
    // Straight back past it, then the walk an empty path search makes: (finish, finish) sets off
    // from the finish once more.
    hero->SetPath({2, 0});
    ASSERT_TRUE(WalkHome(hero));
    EXPECT_EQ(counting->wins, std::vector<bool>{false});
    hero->PlaceAtPoint(1);
    hero->SetPath({1, 1});
    ASSERT_TRUE(WalkHome(hero));
    EXPECT_EQ(counting->wins, (std::vector<bool>{false, false}));
}

}  // namespace
