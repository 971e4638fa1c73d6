/*
 * Checks the resource stock and the inventory inside an in-game scene, with a recording goal list
 * in place of the real one. A change of stock goes three ways: to the counter text, to the goal of
 * its type, and, for Add, to a Lua callback named after the resource. The counter texts must be in
 * the scene before FindWidgets runs, and that has to come before the changes a test wants to see
 * on screen. Lua output and error reports are both read by capturing stdout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../Engine/ui/WidgetTestSupport.h"
#include "core/StringUtils.h"
#include "gameplay/GameResources.h"
#include "gameplay/GameTasks.h"
#include "gameplay/Inventory.h"
#include "gameplay/SceneDuskmoor.h"
#include "scripting/ScriptManager.h"
#include "ui/TextWidget.h"

using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CTextWidget;

namespace {

// A goal list that writes down what the stock and the inventory ask of it.
class RecordingTasks : public CGameTasks {
public:
    static RecordingTasks* Create() { return CreateWidget<RecordingTasks>(); }
    // Does nothing, so the list needs neither a goal panel nor layout values in the scene.
    void Init() override {}
    // The base class is not called, so no goal is ever reached and the recorded calls are all that
    // happens.
    void Progress(int type, int amount) override { progress.emplace_back(type, amount); }
    void CompleteCustom(const std::string& name, int amount) override { custom.emplace_back(name, amount); }

    // The sum of the moves per goal type.
    std::map<int, int> Moved() const {
        std::map<int, int> sums;
        // An amount of 0 still creates its entry, which is why the expected sums contain pairs
        // such as {2, 0}.
        for (const auto& [type, amount] : progress) sums[type] += amount;
        return sums;
    }

    std::vector<std::pair<int, int>> progress;
    std::vector<std::pair<std::string, int>> custom;

private:
    // The constructor is private and CreateWidget of the base class has to reach it.
    friend class QVX::stratum::ui::CBaseWidget;
    RecordingTasks() = default;
};

// An in-game scene whose counter texts sit two levels down, with a recording goal list.
class StockTest : public widget_test::WidgetTest {
protected:
    static void SetUpTestSuite() {
        CScriptManager& scripts = CScriptManager::GetInstance();
        // The script manager is a singleton that outlives each test, so it is started only if no
        // one has done so yet. Lua globals set by one test therefore remain for the next.
        if (!scripts.GetState()) scripts.Init();
    }

    void SetUp() override {
        WidgetTest::SetUp();
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        tasks = RecordingTasks::Create();
        made.push_back(tasks);
        scene->SetTasks(tasks);
        // Clears the callbacks an earlier test left in the shared Lua state. The table must also
        // exist, since the text that Add runs indexes it.
        Lua("g_Array = {}");
    }

    // The HUD panel holding the counter texts; a tag of -1 leaves that text out.
    void MakeCounters(const std::vector<int>& tags, float foodScale = 1.0f) {
        CBaseWidget* hud = CBaseWidget::Create();
        CBaseWidget* panel = CBaseWidget::Create();
        // The extra level makes sure the texts are found by a deep search and not only among the
        // scene's direct children.
        hud->AddChild(panel);
        scene->AddChild(hud);
        for (int tag : tags) {
            if (tag < 0) continue;
            CTextWidget* text = CTextWidget::Create();
            text->SetTag(tag);
            if (tag == 400) text->SetScaleOne(foodScale);
            panel->AddChild(text);
            texts[tag] = text;
        }
    }

    CGameResources& Stock() { return scene->GetResources(); }
    // Throws for a tag that MakeCounters left out, which fails the test instead of reading a
    // missing text.
    std::string Shown(int tag) { return QVX::Utf16ToUtf8(texts.at(tag)->GetText()); }

    // The console output of a snippet run with `this` nil.
    static std::string Lua(const std::string& text) {
        // Captures by itself, so it must not be called between a test's own CaptureStdout and
        // GetCapturedStdout.
        testing::internal::CaptureStdout();
        CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }

    CSceneDuskmoor* scene = nullptr;
    RecordingTasks* tasks = nullptr;
    std::map<int, CTextWidget*> texts;
};

TEST_F(StockTest, AddRunsTheCollectedCallbackWithTheTotalEvenForNothing) {
    MakeCounters({400, 401, 402, 403, 404});
    Stock().FindWidgets(scene);
    // Appends each total it is given, so the string shows how often the callback ran and in which
    // order. It stays nil until the first call.
    Lua("g_Array['wood_collected'] = function(total) got = (got or '') .. total .. ';' end");
    // The arguments are food, wood, stone, iron and gold: 7 wood, of which the next line leaves 5.
    Stock().Init(0, 7, 0, 0, 0);
    Stock().Spend(E_RESOURCE_WOOD, 2);
    // Neither setting nor spending runs the callback.
    EXPECT_EQ(Lua("print(got)"), "nil\n");
    // Adding 0 still runs the callback, with the unchanged total 5; adding 3 then passes 8.
    Stock().Add(E_RESOURCE_WOOD, 0);
    Stock().Add(E_RESOURCE_WOOD, 3);
    EXPECT_EQ(Lua("print(got)"), "5;8;\n");
    EXPECT_EQ(Shown(401), "8");
}

TEST_F(StockTest, TheCollectedCallbackTextHasThreeLines) {
    // The text is compared whole, down to the spaces before the line breaks. The nil check in it
    // lets a level do without the callback.
    EXPECT_EQ(CGameResources::CollectedHookText("stone", 12),
              "if g_Array['stone_collected'] ~= nil then \ng_Array['stone_collected'](12) \nend");

    Lua("g_Array['stone_collected'] = function(total) seen = total end");
    Stock().Init(0, 0, 10, 0, 0);
    Stock().Add(E_RESOURCE_STONE, 2);
    // 10 + 2 = 12, pasted into the script as a literal, so Lua receives a number and not a string.
    EXPECT_EQ(Lua("print(seen, type(seen))"), "12\tnumber\n");
    // A level without the callback hears nothing and the console stays quiet.
    testing::internal::CaptureStdout();
    Stock().Add(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(StockTest, FromAHundredTheTextShrinksByATenthOfTwoAndGrowsBackBelow) {
    // A scale other than 1 shows that the shrinking starts from the layout's own scale: 1.5 - 0.2
    // = 1.3.
    MakeCounters({400, 401, 402, 403, 404}, 1.5f);
    Stock().FindWidgets(scene);
    Stock().Init(99, 0, 0, 0, 0);
    // 99 + 1 = 100 is the first count that shrinks the text.
    Stock().Add(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(Shown(400), "100");
    const QVX::Vector small = texts[400]->GetScale();
    EXPECT_FLOAT_EQ(small.x, 1.3f);
    EXPECT_FLOAT_EQ(small.y, 1.3f);
    EXPECT_FLOAT_EQ(small.z, 1.3f);
    // Back at 99, the layout's scale returns in full, so crossing the limit repeatedly doesn't
    // wear the text down.
    Stock().Spend(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(Shown(400), "99");
    EXPECT_FLOAT_EQ(texts[400]->GetScale().x, 1.5f);
    EXPECT_FLOAT_EQ(texts[400]->GetScale().z, 1.5f);
}

TEST_F(StockTest, AddAndSpendMoveTheResourcesGoalType) {
    struct Case {
        EResourceType resource;
        int goalType;
    };
    // Goal types don't follow the order of the resources: gold is type 3, stone 4 and iron 5. Each
    // pair is therefore spelled out.
    for (const Case& c : {Case{E_RESOURCE_FOOD, E_TASK_FOOD}, Case{E_RESOURCE_WOOD, E_TASK_WOOD},
                          Case{E_RESOURCE_STONE, E_TASK_STONE}, Case{E_RESOURCE_IRON, E_TASK_IRON},
                          Case{E_RESOURCE_GOLD, E_TASK_GOLD}}) {
        SCOPED_TRACE(CGameResources::GetName(c.resource));
        // The recording list is shared by all five cases, so each one starts it empty.
        tasks->progress.clear();
        Stock().Add(c.resource, 4);
        // Spending isn't limited by what is held: 4 - 5 = -1, and the goal moves back by the full
        // 5. No counter texts are looked up here, so this also covers a stock that shows nothing.
        Stock().Spend(c.resource, 5);
        EXPECT_EQ(tasks->progress, (std::vector<std::pair<int, int>>{{c.goalType, 4}, {c.goalType, -5}}));
        EXPECT_EQ(Stock().GetCount(c.resource), -1);
    }
}

TEST_F(StockTest, SettingTheSameStockTwiceCountsTheGoalsOnce) {
    MakeCounters({400, 401, 402, 403, 404});
    Stock().FindWidgets(scene);
    // A level script's start stock, then the scene's own from the balance.
    Stock().Init(10, 0, 3, 1, 2);
    // Init reports the difference from the stock before it, which was 0 throughout, so the first
    // moves equal the amounts themselves.
    EXPECT_EQ(tasks->progress, (std::vector<std::pair<int, int>>{{1, 10}, {2, 0}, {4, 3}, {5, 1}, {3, 2}}));
    // The same amounts again differ by 0. The sums are compared and not the calls, so it doesn't
    // matter whether a move of 0 is reported.
    Stock().Init(10, 0, 3, 1, 2);
    EXPECT_EQ(tasks->Moved(), (std::map<int, int>{{1, 10}, {2, 0}, {3, 2}, {4, 3}, {5, 1}}));
    // A lower stock moves its goal back by the difference.
    Stock().Init(4, 0, 3, 1, 2);
    EXPECT_EQ(tasks->Moved().at(E_TASK_FOOD), 4);
    // 4 - 10 = -6 brings the goal's sum from 10 to 4, in step with the text.
    EXPECT_EQ(Shown(400), "4");
    EXPECT_EQ(Shown(402), "3");
    EXPECT_EQ(Shown(404), "2");
}

TEST_F(StockTest, ALayoutWithoutACounterTextStillCountsIt) {
    MakeCounters({400, 401, -1, 403, 404});
    // A plain widget with the tag is no text either.
    CBaseWidget* notText = CBaseWidget::Create();
    // Finding a widget by tag 402 is not enough; it must also be a text, or the counter counts as
    // missing.
    notText->SetTag(402);
    scene->AddChild(notText);
    testing::internal::CaptureStdout();
    Stock().FindWidgets(scene);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("stone counter text (tag 402)"), std::string::npos) << report;
    // One line break means one report, for stone alone.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

    testing::internal::CaptureStdout();
    // Stone goes 5 + 3 - 1 = 7 without a text to write to, and without printing the report again
    // on each change.
    Stock().Init(5, 0, 5, 0, 0);
    Stock().Add(E_RESOURCE_STONE, 3);
    Stock().Spend(E_RESOURCE_STONE, 1);
    Stock().Add(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_STONE), 7);
    EXPECT_EQ(tasks->Moved().at(E_TASK_STONE), 7);
    EXPECT_EQ(Shown(400), "6");
}

TEST_F(StockTest, WithoutASceneTheHoldingsStillCount) {
    scene->Destroy();
    // Destroy() alone leaves the scene pending; the flush removes it, so that GetCurrent() is null
    // below.
    widget_test::CWidgetRegistry::GetInstance().Flush();
    ASSERT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
    // A stock of its own, because the scene's went away with the scene.
    CGameResources stock;
    testing::internal::CaptureStdout();
    stock.FindWidgets(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Stock: no scene to find the counter texts in; the counts go on unseen\n");
    stock.Init(1, 2, 3, 4, 5);
    // 5 + 5 = 10 gold, and below 1 - 1 = 0 food: the counting needs neither texts nor goals nor a
    // scene.
    stock.Add(E_RESOURCE_GOLD, 5);
    stock.Spend(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(stock.GetCount(E_RESOURCE_GOLD), 10);
    EXPECT_EQ(stock.GetCount(E_RESOURCE_FOOD), 0);
    CInventory inventory;
    inventory.AddItem("key", 1);
    // GetItem takes items out. Taking the only key removes its entry, so the list ends empty.
    inventory.GetItem("key", 1);
    EXPECT_TRUE(inventory.GetItems().empty());
}

TEST(InventoryPrefix, OnlyALeadingPrefixIsStripped) {
    // An id without the prefix gives an empty string and not the id itself. The match is case
    // sensitive, and only one prefix is cut, so a repeated one stays in the result.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"inventory:key", "key"}, {"key", ""},     {"inventory:", ""},
        {"Inventory:key", ""},    {"a inventory:key", ""}, {"inventory:inventory:x", "inventory:x"},
    };
    for (const auto& [id, stripped] : cases) EXPECT_EQ(StripInventoryPrefix(id), stripped) << id;
}

TEST_F(StockTest, InventoryCountsItemsAndMovesTheirNamedGoals) {
    CInventory& inventory = scene->GetInventory();
    inventory.AddItem("key", 2);
    inventory.AddItem("axe", 1);
    inventory.AddItem("rope", 4);
    inventory.AddItem("key", 1);
    // The goal's name is "task_" and the id, and its amount is what was added, not the total: the
    // second key reports 1, not 3.
    EXPECT_EQ(tasks->custom,
              (std::vector<std::pair<std::string, int>>{{"task_key", 2}, {"task_axe", 1}, {"task_rope", 4}, {"task_key", 1}}));
    // Four adds make three entries, since the second key joins the first: 2 + 1 = 3.
    ASSERT_EQ(inventory.GetItems().size(), 3u);
    EXPECT_EQ(inventory.GetItemCount("key"), 3);
    EXPECT_EQ(inventory.GetItemCount("Key"), 0);

    // Taking more than held removes the entry, the later ones keep their order; no goal moves back.
    inventory.GetItem("axe", 3);
    ASSERT_EQ(inventory.GetItems().size(), 2u);
    EXPECT_EQ(inventory.GetItems()[0].id, "key");
    EXPECT_EQ(inventory.GetItems()[1].id, "rope");
    // Taking exactly what is held removes the entry too; a count of 0 isn't kept.
    inventory.GetItem("key", 3);
    EXPECT_EQ(inventory.GetItemCount("key"), 0);
    inventory.GetItem("rope", 1);
    EXPECT_EQ(inventory.GetItemCount("rope"), 3);
    // An item not held changes nothing.
    inventory.GetItem("lamp", 1);
    ASSERT_EQ(inventory.GetItems().size(), 1u);
    // Still the four calls from the adds: none of the five takes reported anything.
    EXPECT_EQ(tasks->custom.size(), 4u);
}

}  // namespace
