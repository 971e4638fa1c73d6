/*
 * Walks persons over small hand-made roads in fixed time steps and checks position, route, state
 * changes and the scripts run on the way. Line adds a chain of linked points, and the test person
 * moves at 100 units a second, so 0.1 s is 10 units. GoToPoint looks up a route and SetPath takes
 * one as given; Update then spends the frame's time along it. A route of two points begins with a
 * step of no length onto its first point, while a longer one starts at once on its first real
 * segment. Several tests depend on that difference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoosterTestSupport.h"
#include "PersonTestSupport.h"

using namespace person_test;

namespace {

// Index 0 is up, and each step turns 45 degrees clockwise with y growing downwards: (10, 0) is 90
// degrees and gives 2, (-7, 7) is 225 and gives 5. A segment of no length has no angle and gives
// 0, the same as up.
TEST(PersonDirectionTest, SegmentAnglesGiveTheEightDirections) {
    const struct {
        const char* name;
        Vector to;
        int32_t direction;
    } cases[] = {
        {"right", {10, 0, 0}, 2},    {"down", {0, 10, 0}, 4},      {"left", {-10, 0, 0}, 6},
        {"up", {0, -10, 0}, 0},      {"up-right", {10, -10, 0}, 1}, {"down-left", {-7, 7, 0}, 5},
        {"zero length", {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CPerson::DirectionIndex(Vector(0, 0, 0), c.to, 8), c.direction);
    }
}

TEST_F(PersonTest, InitGivesTheDefaultsAndOneStateChange) {
    HookPerson* person = MakePerson();
    EXPECT_EQ(person->states, (std::vector<int32_t>{CPerson::State_Idle}));
    EXPECT_EQ(person->GetSpeed(), 100.0f);  // set after Init by the test
    EXPECT_EQ(person->GetCurrentPointId(), -1);
    EXPECT_EQ(person->GetDirectionCount(), 8);
    EXPECT_EQ(person->GetVersion(), 1);
    EXPECT_TRUE(person->HasSpeedEffects());
    EXPECT_TRUE(person->IsUpdatable());
    // Made without MakePerson, so it keeps the speed that initialisation gives it.
    CPerson* plain = CPerson::Create();
    made.push_back(plain);
    EXPECT_EQ(plain->GetSpeed(), 50.0f);
    EXPECT_EQ(plain->GetPersonType(), CPerson::Type_Plain);
}

TEST_F(PersonTest, WalkRunsEachPointsScriptOnLeavingItAndArrivesIdle) {
    Line({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}});
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(0);
    person->GoToPoint(2);
    EXPECT_EQ(person->GetPath(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(person->GetDestination(), 2);
    // With three points on the route, the first is left inside GoToPoint, so its script has run
    // before any Update.
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"p0"}));
    EXPECT_EQ(person->directions, (std::vector<int32_t>{2}));
    person->Update(0.05f);
    EXPECT_FLOAT_EQ(person->GetPosition().x, 5.0f);
    person->Update(0.05f);
    // The second 0.05 s brings the walk to exactly 10 units, which already counts as reaching
    // point 1: its script runs and the person turns down.
    EXPECT_EQ(person->directions, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(person->GetFromPoint(), Road().GetPoint(1));
    EXPECT_EQ(person->GetToPoint(), Road().GetPoint(2));
    person->Update(0.3f);
    EXPECT_EQ(person->GetState(), CPerson::State_Idle);
    // The last segment needs 0.2 s and gets 0.3. The surplus is dropped and the person stops on
    // the point, not beyond it.
    EXPECT_EQ(person->GetPosition(), Vector(10, 20, 0));
    EXPECT_EQ(person->GetCurrentPointId(), 2);
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"p0", "p1", "p2"}));
    // Idle from initialisation, moving, then idle on arrival. Passing point 1 on the way raises no
    // state change.
    EXPECT_EQ(person->states, (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(scripts.runs[0].person, person);
    EXPECT_FALSE(scripts.runs[0].asPerson);
}

TEST_F(PersonTest, ActiveShoesSpeedUpOnlyPersonsWithSpeedEffects) {
    booster_test::SetBooster(scene, "shoes", true, 2.0f);
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        // The road is not cleared between passes, so the second pair of points starts at id 2.
        const auto first = static_cast<int32_t>(Road().GetPoints().size());
        Line({{0, 0, 0}, {100, 0, 0}});
        HookPerson* person = MakePerson();
        person->SetSpeedEffects(effects);
        person->PlaceAtPoint(first);
        person->GoToPoint(first + 1);
        // The step onto the first point takes no time; then a quarter second of the walk.
        person->Update(0.0f);
        person->Update(0.25f);
        // The factor of 2 makes the speed 200, so a quarter second covers 50 units. Without speed
        // effects it stays 25, although the booster is still active.
        EXPECT_FLOAT_EQ(person->GetPosition().x, effects ? 50.0f : 25.0f);
    }
}

TEST_F(PersonTest, ScriptsSeeThePersonClassFromVersionFour) {
    // Stored before the person is made, so that the person is created under this version.
    m_app.GetConfigStore().SetInt("morvane_version", 4);
    Line({{0, 0, 0}, {10, 0, 0}});
    HookPerson* person = MakePerson();
    EXPECT_EQ(person->GetVersion(), 4);
    person->PlaceAtPoint(0);
    person->GoToPoint(1);
    // A two-point route leaves its first point during an Update and not in GoToPoint, so without
    // this frame no script would have run.
    person->Update(0.01f);
    ASSERT_FALSE(scripts.runs.empty());
    EXPECT_TRUE(scripts.runs[0].asPerson);
}

// Before version 4 step scripts see the person as a plain widget.
TEST_F(PersonTest, StepScriptsSeeThePersonClassOnlyFromVersionFour) {
    for (const int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        m_app.GetConfigStore().SetInt("morvane_version", version);
        const auto first = static_cast<int32_t>(Road().GetPoints().size());
        Line({{0, 0, 0}, {10, 0, 0}});
        HookPerson* person = MakePerson();
        EXPECT_EQ(person->GetVersion(), version);
        // Drops the runs of the pass before, so that entry 0 belongs to the person just made.
        scripts.runs.clear();
        person->PlaceAtPoint(first);
        person->GoToPoint(first + 1);
        person->Update(0.01f);
        ASSERT_FALSE(scripts.runs.empty());
        EXPECT_EQ(scripts.runs[0].asPerson, version == 4);
    }
}

TEST_F(PersonTest, OneLargeFramePassesSeveralSegmentsInRouteOrderAndStopsPartWay) {
    Line({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {130, 0, 0}});
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(0);
    person->GoToPoint(4);
    // 0.35 s is worth 35 units: three segments use 30, and the rest falls in the fourth.
    person->Update(0.35f);
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
    EXPECT_EQ(person->GetState(), CPerson::State_Moving);
    EXPECT_EQ(person->GetCurrentPointId(), 3);
    // Three points were passed in this frame, yet the hook was called once.
    EXPECT_EQ(person->pointsReached, 1);
    // The last segment starts with the 0.05 s left over.
    person->Update(0.0f);
    EXPECT_NEAR(person->GetPosition().x, 35.0f, 1e-3f);
}

// Mended: a segment of time 0 no longer divides by it, so a frame of 0 s gives no NaN position.
TEST_F(PersonTest, ZeroLengthFirstSegmentOfATwoPointRouteIsWalkedAtOnceWithAllTheTimeCarried) {
    for (float dt : {0.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        // Starts each pass with an empty road, so the ids in the path are 0 and 1 again.
        Road().Clear();
        Line({{0, 0, 0}, {40, 0, 0}});
        HookPerson* person = MakePerson();
        person->PlaceAtPoint(0);
        person->SetPath({0, 1});
        EXPECT_EQ(person->GetSegmentTime(), 0.0);
        person->Update(dt);
        EXPECT_TRUE(std::isfinite(person->GetPosition().x) && std::isfinite(person->GetPosition().y));
        // Even with 0.1 s to spend, the frame that finishes the empty step leaves the person on
        // the spot and keeps its time for the next one.
        EXPECT_EQ(person->GetPosition(), Vector(0, 0, 0));
        EXPECT_EQ(person->GetCurrentPointId(), 0);
        person->Update(0.1f);
        // The kept time adds up: 0 + 0.1 s gives 10 units and 0.1 + 0.1 s gives 20.
        EXPECT_NEAR(person->GetPosition().x, 100.0f * (dt + 0.1f), 1e-3f);
    }
}

TEST_F(PersonTest, OnePointRouteRaisesTwoStateChangesAndChangesNothingElse) {
    Line({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(0);
    person->GoToPoint(2);
    // Far more time than the 20 units need, so the person holds a finished route whose values can
    // be compared afterwards.
    person->Update(10.0f);
    ASSERT_EQ(person->GetState(), CPerson::State_Idle);
    const Vector position = person->GetPosition();
    const int32_t destination = person->GetDestination(), index = person->GetRouteIndex();
    const int32_t direction = person->GetDirection(), last = person->GetLastDirection();
    const size_t scriptsRun = scripts.runs.size();
    // Forgets the first walk, so that the list below holds the two changes of the short route
    // alone.
    person->states.clear();

    person->SetPath({1});
    EXPECT_EQ(person->states, (std::vector<int32_t>{CPerson::State_Moving, CPerson::State_Idle}));
    // The path is the one thing replaced. The person is not moved to point 1, and its destination
    // still names the earlier goal.
    EXPECT_EQ(person->GetPath(), (std::vector<int32_t>{1}));
    EXPECT_EQ(person->GetDestination(), destination);
    EXPECT_EQ(person->GetRouteIndex(), index);
    EXPECT_EQ(person->GetDirection(), direction);
    EXPECT_EQ(person->GetLastDirection(), last);
    EXPECT_EQ(person->GetPosition(), position);
    EXPECT_EQ(scripts.runs.size(), scriptsRun);
}

// Mended: a step script that re-routes its own person ends the interrupted step, even when the new
// route is too short to set up anything (it used to read past the new route).
TEST_F(PersonTest, StepScriptRerouteTakesOverAtOnce) {
    const struct {
        const char* name;
        std::vector<int32_t> route;
        int32_t arrivesAt;
        // Right after the re-route: the new route's first segment, or still the interrupted one.
        int32_t towards;
        // The new route sets off from point 1 again, so its script is run once more.
        std::vector<std::string> scripts;
    } cases[] = {{"longer route", {1, 4, 5}, 5, 4, {"p0", "reroute", "reroute", "p4", "p5"}},
                 {"one point", {1}, 1, 1, {"p0", "reroute"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Road().Clear();
        scripts.runs.clear();
        // 0 - 1 - 2 - 3 along x; 1 - 4 - 5 off it, with a bend at 4.
        Line({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
        Road().AddPoint(Vector(20, 10, 0))->stepScript = "p4";
        Road().AddPoint(Vector(20, 20, 0))->stepScript = "p5";
        Road().AddLink(1, 4);
        Road().AddLink(4, 5);
        Road().GetPoint(1)->stepScript = "reroute";
        HookPerson* person = MakePerson();
        bool once = false;
        scripts.actions["reroute"] = [&](QVX::stratum::ui::CBaseWidget* who) {
            // The longer route runs this script again when it leaves point 1. Without the guard
            // each run would set the route anew and never get past that point.
            if (once) return;
            once = true;
            static_cast<CPerson*>(who)->SetPath(c.route);
        };
        person->PlaceAtPoint(0);
        person->GoToPoint(3);
        // Exactly the 10 units to point 1, so the script re-routes the person in the middle of
        // this Update.
        person->Update(0.1f);
        EXPECT_EQ(person->GetPath(), c.route);
        EXPECT_EQ(person->GetToPoint(), Road().GetPoint(c.towards));
        // The new legs measure about 14.1 and 10 units, roughly a quarter second, so one second is
        // ample.
        for (int i = 0; i < 10; ++i) person->Update(0.1f);
        EXPECT_EQ(person->GetState(), CPerson::State_Idle);
        EXPECT_EQ(person->GetCurrentPointId(), c.arrivesAt);
        EXPECT_EQ(person->GetPosition(), Road().GetPoint(c.arrivesAt)->position);
        EXPECT_EQ(scripts.Texts(), c.scripts);
    }
}

TEST_F(PersonTest, HeldPersonStaysPutUntilReleased) {
    Line({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(0);
    person->GoToPoint(2);
    person->SetHeld(true);
    person->Update(0.5f);
    // Time spent held is lost, not saved up: after release, half a second gives 50 units and not
    // 100. The route and the moving state survive the hold.
    EXPECT_EQ(person->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(person->GetState(), CPerson::State_Moving);
    person->SetHeld(false);
    person->Update(0.5f);
    EXPECT_FLOAT_EQ(person->GetPosition().x, 50.0f);
}

TEST_F(PersonTest, WithoutARoadThePersonWalksStraightToThePointAndRunsItsScriptTwice) {
    Road().AddPoint(Vector(0, 0, 0));
    Road().AddPoint(Vector(30, 40, 0))->stepScript = "goal";
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(0);
    person->GoToPoint(1);
    // With no links there is no route to find, so the goal is entered twice. The first entry is
    // the straight walk from where the person stands, the second a step of no length, and each
    // runs the goal's script.
    EXPECT_EQ(person->GetPath(), (std::vector<int32_t>{1, 1}));
    person->Update(0.25f);
    // The way is 50 units long and 25 are done, so x is half of 30.
    EXPECT_FLOAT_EQ(person->GetPosition().x, 15.0f);
    person->Update(1.0f);
    EXPECT_EQ(person->GetState(), CPerson::State_Idle);
    EXPECT_EQ(person->GetPosition(), Vector(30, 40, 0));
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"goal", "goal"}));
}

// Mended: an id outside the point list is reported and changes nothing.
TEST_F(PersonTest, PointIdsOutsideTheFieldAreReportedAndIgnored) {
    Line({{0, 0, 0}, {10, 0, 0}});
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(1);
    testing::internal::CaptureStdout();
    person->PlaceAtPoint(7);
    person->GoToPoint(-1);
    // The road has points 0 and 1, so 2 is the first id past the end and tests the upper limit
    // itself.
    person->GoToPoint(2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("PlaceAtPoint 7 is no road point"), std::string::npos) << out;
    EXPECT_NE(out.find("GoToPoint -1 is no road point"), std::string::npos) << out;
    EXPECT_EQ(person->GetCurrentPointId(), 1);
    EXPECT_EQ(person->GetPosition(), Vector(10, 0, 0));
    EXPECT_EQ(person->GetState(), CPerson::State_Idle);
    EXPECT_TRUE(person->GetPath().empty());
}

TEST_F(PersonTest, StraightMoveEndsIdleAtTheTarget) {
    HookPerson* person = MakePerson();
    person->MoveToPosition(Vector(0, 50, 7));
    EXPECT_EQ(person->GetMovementKind(), CPerson::Movement_Straight);
    person->Update(0.25f);
    // The target's depth of 7 is ignored: z stays 0 throughout a straight move.
    EXPECT_EQ(person->GetPosition(), Vector(0, 25, 0));
    person->Update(0.5f);
    // 0.75 s in all would be worth 75 units, but the move ends at 50.
    EXPECT_EQ(person->GetPosition(), Vector(0, 50, 0));
    EXPECT_EQ(person->GetState(), CPerson::State_Idle);
}

TEST_F(PersonTest, MoveModeFollowsTheTypeOfThePointBeingLeft) {
    Line({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    Road().GetPoint(1)->type = SGamePoint::kLadder;
    Road().GetPoint(2)->type = SGamePoint::kLadder;
    Road().GetPoint(3)->type = SGamePoint::kJump;
    HookPerson* person = MakePerson();
    person->PlaceAtPoint(0);
    person->GoToPoint(3);
    person->Update(1.0f);
    // Unchanged on the second ladder point; the last point of a route sets no mode.
    EXPECT_EQ(person->moveModes, (std::vector<int32_t>{SGamePoint::kLadder}));
    // The route can still be asked about after arrival.
    EXPECT_TRUE(person->IsPointOnPath(2));
    EXPECT_FALSE(person->IsPointOnPath(5));
}

TEST_F(PersonTest, SwitchFieldLayerTogglesBetweenTheTwo) {
    HookPerson* person = MakePerson();
    testing::internal::CaptureStdout();
    person->SwitchFieldLayer(0, 1);
    EXPECT_EQ(person->GetFieldLayer(), 1);
    person->SwitchFieldLayer(0, 1);
    EXPECT_EQ(person->GetFieldLayer(), 0);
    person->SetFieldLayer(5);
    person->SwitchFieldLayer(0, 1);
    // Layer 5 is neither of the two, and then the first argument is chosen.
    EXPECT_EQ(person->GetFieldLayer(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Changing field layer!"), std::string::npos);
}

}  // namespace
