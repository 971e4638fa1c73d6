// The level's goals, stock and inventory as the level scripts reach them, on the sample levels.
#include <gtest/gtest.h>

#include "GoalsScene.h"

#include <memory>
#include <string>
#include <vector>

#include "SampleLevelTest.h"
#include "core/FakeTimeManager.h"
#include "core/StringUtils.h"
#include "gameplay/GameTasks.h"
#include "gameplay/Inventory.h"
#include "objects/BasePathObject.h"
#include "ui/TextWidget.h"

using scripted_level::ErrorLines;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CTextWidget;

namespace {

// Sample levels on a fake clock whose frames run the scene, in a scene that hears the end.
class LevelGoalsTest : public scripted_level::SampleLevelTest {
protected:
    // The app takes ownership of the clock, and the raw pointer kept here lets Turn move it. The
    // update callback reads scene through this at each frame, so it runs the GoalsScene that
    // replaces the base fixture's scene below, even though the callback is set first.
    void SetUp() override {
        SampleLevelTest::SetUp();
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        m_clock = clock.get();
        m_app.SetTimer(std::move(clock));
        m_app.GetTimer().Init();
        m_app.SetUpdateCallback([this] { Frame(scene, static_cast<float>(m_app.GetFrameTime())); });
        goals = GoalsScene::Create();
        made.push_back(goals);
        scene = goals;
    }
    static std::string Run(const std::string& text) {
        testing::internal::CaptureStdout();
        CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }
    // The clock has to move before the frame runs, since the frame takes its length from it.
    void Turn(double ms) {
        m_clock->Advance(ms);
        m_app.UpdateFrame();
    }
    // A goal without a row gives a readable text instead of a null access, and an index past the
    // end throws.
    std::string RowText(size_t goal) const {
        const CTextWidget* text = tasks->GetGoals().at(goal).text;
        return text ? QVX::Utf16ToUtf8(text->GetText()) : "(no row)";
    }
    // A missing widget and one that is no text widget give the same result, since a dynamic_cast
    // of null is null.
    std::string CounterText(int tag) const {
        const auto* text = dynamic_cast<const CTextWidget*>(scene->GetChildByTag(tag, true));
        return text ? QVX::Utf16ToUtf8(text->GetText()) : "(no counter)";
    }
    // Returns the first object of that type, or null when there is none.
    CBasePathObject* Pile(const std::string& type) const {
        for (IFieldObject* object : scene->GetField().GetObjects())
            if (object->GetResourceId() == type) return dynamic_cast<CBasePathObject*>(object);
        return nullptr;
    }

    QVX::CFakeTimeManager* m_clock = nullptr;
    GoalsScene* goals = nullptr;
};

TEST_F(LevelGoalsTest, Level1WorkedAndRewardedPilesReachEveryGoal) {
    const std::string out = StartLevel(1);
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{}) << out;
    // The level's script set its goals; the balance's stock counts towards them.
    ASSERT_EQ(tasks->GetGoals().size(), 2u);
    EXPECT_EQ(RowText(0), "Wood 10/15");
    EXPECT_EQ(RowText(1), "Food 20/25");
    EXPECT_EQ(CounterText(400), "20");
    EXPECT_EQ(CounterText(401), "10");

    struct SStep {
        const char* pile;
        const char* counter;
        int tag;
        int allDone;
    };
    // The order matters. Each pile adds 5, so wood goes from 10 to 15 and reaches its goal while
    // food is still open, and only the second pile, taking food from 20 to 25, ends the level.
    for (const SStep& step : {SStep{"resource_wood", "15", 401, 0}, SStep{"resource_food", "25", 400, 1}}) {
        SCOPED_TRACE(step.pile);
        CBasePathObject* pile = Pile(step.pile);
        ASSERT_NE(pile, nullptr);
        const size_t before = tasks->GetGoals().size();
        int done = 0;
        pile->StartWork([&] { ++done; });
        // The limit of 100 turns makes a pile that never finishes fail the test instead of hanging
        // it.
        for (int frame = 0; frame < 100 && pile->IsWorking(); ++frame) Turn(100);
        ASSERT_EQ(done, 1);
        ASSERT_TRUE(pile->IsTaked());
        // Finishing the work does not pay out here; the counter and the goal are checked after
        // this separate call.
        pile->GiveReward(pile);
        EXPECT_EQ(CounterText(step.tag), step.counter);
        EXPECT_EQ(tasks->GetGoals().size(), before - 1);
        EXPECT_EQ(goals->allDone, step.allDone);
        if (!tasks->GetGoals().empty()) {
            // With the wood goal removed, the food goal has moved up to index 0.
            EXPECT_EQ(RowText(0), "Food 20/25");
        }
    }
    // The reached rows fade out.
    for (int frame = 0; frame < 5; ++frame) Turn(100);
    // Reached goals leave the list, but their rows stay in the container. An empty container would
    // make the loop below pass without checking anything.
    ASSERT_FALSE(tasks->GetRowContainer()->GetChildren().empty());
    for (const QVX::stratum::ui::CBaseWidget* row : tasks->GetRowContainer()->GetChildren())
        EXPECT_EQ(row->GetColor().GetA(), 0);
    EXPECT_EQ(goals->allDone, 1);
}

TEST_F(LevelGoalsTest, ScriptsAddGoalsAndItemsThroughTheLevelGlobals) {
    StartLevel(1);
    // Two goals come from the level, and the key, stone and gold goals make five. The key goal
    // follows the inventory and stands at 1 of 2, while stone stands at 3 of 4, so neither is
    // removed yet. Add returns nothing, which prints as nil.
    const std::string out = Run(
        "g_Tasks:AddCustom('task_key', 2) "
        "g_Tasks:Add(E_TASK_STONE, 4) "
        "g_Inventory:AddItem('key', 1) "
        "g_Inventory:AddItem('herb', 2.6) "
        "g_Inventory:GetItem('herb', 1) "
        "g_Tasks:Complete(E_TASK_STONE, 3) "
        "local nothing = g_Tasks:Add(E_TASK_GOLD, 1) "
        "print(g_Inventory:GetItemCount('key'), g_Inventory:GetItemCount('herb'), nothing)");
    EXPECT_EQ(out, "1\t2\tnil\n");
    ASSERT_EQ(tasks->GetGoals().size(), 5u);
    EXPECT_EQ(tasks->GetGoals()[2].name, "task_key");
    EXPECT_EQ(tasks->GetGoals()[2].current, 1);
    EXPECT_EQ(tasks->GetGoals()[3].type, E_TASK_STONE);
    EXPECT_EQ(tasks->GetGoals()[3].current, 3);
    EXPECT_EQ(scene->GetInventory().GetItemCount("herb"), 2);

    // The second key completes the goal of 2, so it is removed and stone moves from index 3 to 2.
    Run("g_Inventory:AddItem('key', 1)");
    ASSERT_EQ(tasks->GetGoals().size(), 4u);
    EXPECT_EQ(tasks->GetGoals()[2].type, E_TASK_STONE);
}

TEST_F(LevelGoalsTest, TheGoalAndResourceConstantsAreTheGameTypes) {
    // The two sets are not interchangeable: goals count from 1 with gold third, resources from 0
    // with gold last.
    EXPECT_EQ(Run("print(E_TASK_FOOD, E_TASK_WOOD, E_TASK_GOLD, E_TASK_STONE, E_TASK_IRON)"), "1\t2\t3\t4\t5\n");
    EXPECT_EQ(Run("print(E_RESOURCE_FOOD, E_RESOURCE_WOOD, E_RESOURCE_STONE, E_RESOURCE_IRON, E_RESOURCE_GOLD)"),
              "0\t1\t2\t3\t4\n");
}

TEST_F(LevelGoalsTest, InitResourcesSetsTheFiveCountersAndMovesTheGoalsByTheChange) {
    StartLevel(1);
    EXPECT_EQ(Run("g_GameHelper:InitResources(22, 14, 3, 4, 5)"), "");
    // In the order of the resource constants: food, wood, stone, iron, gold. The counter tags run
    // from 400 in the same order.
    const int expected[] = {22, 14, 3, 4, 5};
    for (int i = 0; i < CGameResources::kCount; ++i) {
        EXPECT_EQ(scene->GetResources().GetCount(i), expected[i]) << i;
        EXPECT_EQ(CounterText(400 + i), std::to_string(expected[i])) << i;
    }
    // Wood went from 10 to 14, so its goal moves by 4. Adding the whole new amount would have
    // given 24.
    EXPECT_EQ(RowText(0), "Wood 14/15");
    EXPECT_EQ(RowText(1), "Food 22/25");
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The error is a fragment looked for in the output.
struct BadCallCase {
    const char* name;
    const char* script;
    const char* error;
};

// With a dot the first argument is taken as the object, so these cases pass a number, nil, a
// string or an object of another class in its place. The argument counts in the messages leave the
// object out: Add with only a type counts as 1 given.
const BadCallCase kBadCalls[] = {
    {"DotInsteadOfColon", "g_Tasks.Add(E_TASK_WOOD, 5)", "Invalid object for this method"},
    {"MissingArgument", "g_Tasks:Add(E_TASK_WOOD)", "Error number of arguments (given 1 -> expected 2)"},
    {"NilObject", "CGameTasks.AddCustom(nil, 'task_key', 1)", "Invalid object for this method"},
    {"GoalListAsInventory", "CInventory.AddItem(g_Tasks, 'key', 1)", "Invalid object for this method"},
    {"InventoryAsGoalList", "CGameTasks.Complete(g_Inventory, E_TASK_WOOD, 5)", "Invalid object for this method"},
    {"ItemCountWithoutAnItem", "g_Inventory:AddItem('key')", "Error number of arguments (given 1 -> expected 2)"},
    {"HelperWithAString", "g_GameHelper.InitResources('x', 1, 2, 3, 4)", "Invalid object for this method"},
    {"ResourcesShort", "g_GameHelper:InitResources(1, 2, 3, 4)", "Error number of arguments (given 4 -> expected 5)"},
};

// Makes googletest show the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const BadCallCase& c, std::ostream* os) { *os << c.name; }

class LevelGoalsBadCalls : public LevelGoalsTest, public ::testing::WithParamInterface<BadCallCase> {};

TEST_P(LevelGoalsBadCalls, FailWithTheBindersErrorAndChangeNothing) {
    const BadCallCase& c = GetParam();
    StartLevel(1);
    const std::string out = Run(c.script);
    EXPECT_NE(out.find(c.error), std::string::npos) << out;
    // These are the values right after StartLevel, so a call that failed halfway would show here.
    ASSERT_EQ(tasks->GetGoals().size(), 2u);
    EXPECT_EQ(tasks->GetGoals()[0].current, 10);
    EXPECT_EQ(tasks->GetGoals()[1].current, 20);
    EXPECT_TRUE(scene->GetInventory().GetItems().empty());
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_FOOD), 20);
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_WOOD), 10);
}

INSTANTIATE_TEST_SUITE_P(Scripts, LevelGoalsBadCalls, ::testing::ValuesIn(kBadCalls),
                         [](const ::testing::TestParamInfo<BadCallCase>& info) { return info.param.name; });

TEST_F(LevelGoalsTest, OutsideALevelInitResourcesIsAScriptError) {
    scene->Destroy();
    // The level is gone only once Flush has run; the assertion below confirms it before the script
    // is tried.
    widget_test::CWidgetRegistry::GetInstance().Flush();
    ASSERT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
    const std::string out = Run("g_GameHelper:InitResources(1, 2, 3, 4, 5)");
    EXPECT_NE(out.find("InitResources: no level is being played"), std::string::npos) << out;
}

TEST_F(LevelGoalsTest, AKeptInventoryOfAClosedLevelIsGoneNotFreedMemory) {
    StartLevel(1);
    // The global keeps the Lua reference beyond the scene that holds the inventory.
    Run("kept = g_Inventory");
    scene->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    const std::string out = Run("kept:AddItem('key', 1)");
    EXPECT_NE(out.find("Invalid object for this method"), std::string::npos) << out;
    Run("kept = nil");
}

TEST_F(LevelGoalsTest, AScriptMadeGoalListAndInventoryAreNotTheScenes) {
    StartLevel(1);
    // If these were the scene's own, the level would show a third goal and a key in its inventory.
    // The goal list is handed to a container of the scene, while the inventory stays with the
    // script.
    EXPECT_EQ(Run("local t = CGameTasks() g_UpdateContainer:AddChild(t) t:AddCustom('task_x', 1) "
                  "local i = CInventory() i:AddItem('key', 3) print(i:GetItemCount('key'))"),
              "3\n");
    EXPECT_EQ(tasks->GetGoals().size(), 2u);
    EXPECT_TRUE(scene->GetInventory().GetItems().empty());
    // Forces a collection while the scene is still alive, so that the script's own inventory can
    // be released without an error.
    EXPECT_EQ(Run("collectgarbage()"), "");
}

TEST_F(LevelGoalsTest, Level15SetsItsGoalsFromItsStartingStock) {
    const std::string out = StartLevel(15);
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{}) << out;
    ASSERT_EQ(tasks->GetGoals().size(), 3u);
    // The first number of each row is the starting stock, which counts towards the goal from the
    // beginning.
    EXPECT_EQ(RowText(0), "Wood 30/50");
    EXPECT_EQ(RowText(1), "Stone 15/25");
    EXPECT_EQ(RowText(2), "Gold 5/8");
}

}  // namespace
