// Orders on sample level 1 as the player and the level scripts give them.
#include <gtest/gtest.h>

#include <string>

#include "SampleLevelTest.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/LevelScripts.h"
#include "objects/ObjectTypes.h"
#include "objects/PlainResourceObject.h"

using scripted_level::ErrorLines;

namespace {

// Clicks resource piles and runs scripts on a started level 1, then reads the action queue to see
// which orders were accepted, refused or cancelled. The queue is fetched through a shared
// instance, so the fixture empties it before the level starts and again at tear-down, and no order
// carries over into the next case. Set-up also finds one wood and one food pile, and the cases
// rely on the level's layout: a worker can walk from the house to the wood, while the food lies
// behind something. Script cases capture standard output because script errors appear there as
// error lines.
class ActionManagerBindingsTest : public scripted_level::SampleLevelTest {
protected:
    void SetUp() override {
        SampleLevelTest::SetUp();
        queue = CGameActionManager::GetInstance();
        queue->Reset();
        const std::string output = StartLevel(1);
        ASSERT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
        wood = Pile("resource_wood");
        food = Pile("resource_food");
        // A failed assertion in set-up keeps the test body from running, so the cases can use both
        // piles without a null check.
        ASSERT_TRUE(wood && food);
    }
    void TearDown() override {
        // Queued actions hold pointers to field objects, so they are dropped before the base
        // tear-down runs.
        queue->Reset();
        SampleLevelTest::TearDown();
    }
    // Gives the first object in field order with this resource id. The search ends at that match,
    // so the result is null both when nothing matches and when the match is not a plain resource
    // object.
    CPlainResourceObject* Pile(const std::string& type) {
        for (IFieldObject* object : scene->GetField().GetObjects())
            if (object->GetResourceId() == type) return dynamic_cast<CPlainResourceObject*>(object);
        return nullptr;
    }
    static std::string Captured(const std::function<void()>& step) {
        testing::internal::CaptureStdout();
        step();
        return testing::internal::GetCapturedStdout();
    }
    int TakenRouteMarkers() const {
        int taken = 0;
        // Free slots stay in the list, so its size would not tell how many markers are drawn.
        for (const SMarkerSlot& slot : queue->GetRouteMarkerSlots()) taken += slot.free ? 0 : 1;
        return taken;
    }

    CGameActionManager* queue = nullptr;
    CPlainResourceObject* wood = nullptr;
    CPlainResourceObject* food = nullptr;
};

TEST_F(ActionManagerBindingsTest, APileClickQueuesAWorkerTakeOrder) {
    wood->OnClick();
    ASSERT_EQ(queue->GetQueue().size(), 1u);
    const SGameAction& action = *queue->GetQueue().front();
    EXPECT_EQ(action.target, static_cast<IFieldObject*>(wood));
    EXPECT_EQ(action.kind, 0);
    EXPECT_EQ(action.performer, CGameActionManager::Performer_Worker);
    ASSERT_FALSE(action.route.empty());
    EXPECT_EQ(action.route.front(), scene->GetField().GetHousePoint()->id);
    EXPECT_EQ(action.route.back(), wood->GetPoint()->id);
    // The pile keeps the very action that the queue holds, not a second one with equal contents.
    EXPECT_EQ(wood->GetExtraValue(), queue->GetQueue().front());
}

TEST_F(ActionManagerBindingsTest, APileBehindAnotherIsRefusedAndItsTrailDrawn) {
    // The level's own start sounds are not the refusal's.
    sounds.played.clear();
    const std::string output = Captured([&] { food->OnClick(); });
    EXPECT_TRUE(queue->GetQueue().empty());
    // The refusal, in the string table's words, as an information line.
    EXPECT_NE(output.find("The way there is blocked."), std::string::npos) << output;
    EXPECT_GT(TakenRouteMarkers(), 0);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_path_blocked"});
}

TEST_F(ActionManagerBindingsTest, ScriptsOrderThroughTheGlobalAndTheConstructor) {
    const std::string output = Captured([&] {
        // Comparing with `~= true` also catches a nil result, so a binding that returned nothing
        // would raise the script's error too.
        ILevelScripts::GetInstalled()->RunObjectScript(
            wood, "if g_ActionManager:TakeResource(this) ~= true then error('not queued') end");
    });
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
    ASSERT_EQ(queue->GetQueue().size(), 1u);
    EXPECT_EQ(queue->GetQueue().front()->target, static_cast<IFieldObject*>(wood));
    // The constructor gives the same queue: its call is the second one, which cancels.
    const std::string again = Captured([&] {
        ILevelScripts::GetInstalled()->RunObjectScript(
            wood, "if CGameActionManager():TakeResource(this) ~= false then error('not cancelled') end");
    });
    EXPECT_EQ(ErrorLines(again), std::vector<std::string>{}) << again;
    EXPECT_TRUE(queue->GetQueue().empty());
}

TEST_F(ActionManagerBindingsTest, ANilOrWrongObjectIsTheScriptsError) {
    // Three kinds of bad argument: nil, a record of another class, and none at all. Each call must
    // give exactly one error line and leave the queue empty.
    for (const char* script : {"g_ActionManager:TakeResource(nil)", "g_ActionManager:MasterCarry(SGamePoint())",
                               "g_ActionManager:FrenkyAttack()"}) {
        const std::string output = Captured([&] { ILevelScripts::GetInstalled()->RunLevelScript(script); });
        EXPECT_EQ(ErrorLines(output).size(), 1u) << script << "\n" << output;
    }
    EXPECT_TRUE(queue->GetQueue().empty());
}

}  // namespace
