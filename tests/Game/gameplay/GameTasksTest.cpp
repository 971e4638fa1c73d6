/*
 * Checks the goal list in a scene whose layout carries its panel and values: how goals count, how
 * rows are placed and animated, and when the scene is told that all are done. A goal starts from
 * the stock, Progress and CompleteCustom move it, and a reached goal leaves the list at once while
 * its widgets fade over later frames. MakeTasks writes and loads the layout and must run before a
 * goal is added or a frame is turned. Time comes from a fake clock that Turn advances, so the
 * animations don't depend on real time.
 */
#include <gtest/gtest.h>

#include "GoalsScene.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../Engine/ui/TextTestSupport.h"
#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/GameTasks.h"
#include "gameplay/SceneDuskmoor.h"

using namespace widget_test;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CTextWidget;

namespace {

// The HUD's goal panel at x 424 drawn at twice its size, as a scene layout carries it.
const char* const kPanel =
    "<screen name='Duskmoor' width='1024' height='768'>"
    "<object type='container' name='panel' tag='303' anchor='HS_UL' hot_spot='HS_UL' x='424' sx='2' sy='2' "
    "width='100' height='40'>"
    "<object type='image' name='bar' tag='1001' texture='images/bar.png' anchor='HS_UL' hot_spot='HS_UL'/>"
    "<object type='container' name='rows' tag='1003' anchor='HS_UL' hot_spot='HS_UL' width='100' height='40'/>"
    "</object></screen>";
// Joined to kPanel this gives a layout with two top-level elements, the screen and the values. The
// numbers all differ, so that a mixed-up pair shows in the row positions.
const char* const kValues =
    "<elements>"
    "<element id='task_separator_x' type='float' value='3'/>"
    "<element id='task_separator_y' type='float' value='2'/>"
    "<element id='task_font' type='string' value='test'/>"
    "<element id='task_font_spacing' type='float' value='1.5'/>"
    "<element id='task_font_scale' type='float' value='0.5'/>"
    "<element id='task_right_offset' type='float' value='16'/>"
    "<element id='task_font_color' type='string' value='#FF102030'/>"
    "</elements>";

// A scene with the goal panel, a separator 10 wide, goal texts, and an application on a fake clock
// whose frames run the scene.
class GameTasksTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        // The application takes ownership of the clock in the next line; this plain pointer stays
        // behind for Turn() to advance it.
        m_clock = clock.get();
        m_app.SetTimer(std::move(clock));
        m_app.GetTimer().Init();
        // The scene is read anew at each frame and is null until MakeTasks sets it, so Turn() may
        // only follow MakeTasks().
        m_app.SetUpdateCallback([this] { Frame(scene, static_cast<float>(m_app.GetFrameTime())); });
        // The separator's width of 10 enters the expected row positions, so changing it here
        // changes them.
        WriteSolidPng(CGameTasks::kSeparatorTexture, 10, 20);
        WriteSolidPng("images/bar.png", 1, 20);
        // The first mark takes the current amount and the second the goal.
        UseStrings({{"game_goals_1", "Food %s/%s"}, {"game_goals_2", "Wood %s/%s"}, {"task_bread", "Bread %s/%s"}});
    }
    // Builds a table with the single language en in memory, without a file. Call it before adding
    // the goals that should use the texts.
    void UseStrings(const std::vector<std::pair<std::string, std::string>>& texts) {
        pugi::xml_document doc;
        pugi::xml_node table = doc.append_child("strings_table");
        table.append_attribute("version") = "KVT";
        table.append_child("languages").append_child("language").append_attribute("name") = "en";
        pugi::xml_node list = table.append_child("strings");
        for (const auto& [key, text] : texts) {
            pugi::xml_node s = list.append_child("s");
            s.append_attribute("key") = key.c_str();
            s.append_attribute("en") = text.c_str();
        }
        strings.LoadDocument(doc.document_element());
    }
    // The scene with the layout loaded, its stock, and the goal list in its update container.
    CGameTasks* MakeTasks(const std::string& layout = std::string(kPanel) + kValues) {
        WriteFile(CGameTasks::kLayoutPath, layout);
        scene = GoalsScene::Create();
        made.push_back(scene);
        // As if a level were being played: a scene without one starts its fallback level.
        scene->SetLevelId(1);
        // The layout is loaded before the goal list is made, so the panel is already in the scene
        // when the list looks for it.
        scene->LoadFromXML(CGameTasks::kLayoutPath);
        tasks = CGameTasks::Create();
        scene->GetUpdateContainer()->AddChild(tasks);
        scene->SetTasks(tasks);
        return tasks;
    }
    // The clock has to move before the frame runs, as the frame time handed to the scene comes
    // from it.
    void Turn(double ms) {
        m_clock->Advance(ms);
        m_app.UpdateFrame();
    }
    // Needs a scene with a goal panel: without one a goal's text is null.
    std::string Text(size_t goal) const { return QVX::Utf16ToUtf8(tasks->GetGoals().at(goal).text->GetText()); }

    QVX::CGameApplication m_app;
    QVX::CFakeTimeManager* m_clock = nullptr;
    GoalsScene* scene = nullptr;
    CGameTasks* tasks = nullptr;
};

TEST_F(GameTasksTest, OnlyTheFirstGoalOfATypeCountsUntilItIsReached) {
    MakeTasks();
    // Set before the goals are added, so both begin at 2.
    scene->GetResources().Init(2, 0, 0, 0, 0);
    tasks->Add(E_TASK_FOOD, 5);
    tasks->Add(E_TASK_FOOD, 3);
    // Resource goals start from the stock.
    EXPECT_EQ(Text(0), "Food 2/5");
    EXPECT_EQ(Text(1), "Food 2/3");

    tasks->Progress(E_TASK_FOOD, 2);
    tasks->Progress(E_TASK_FOOD, -1);
    // 2 + 2 - 1 = 3 for the first goal, while the second of the same type keeps its 2.
    EXPECT_EQ(Text(0), "Food 3/5");
    EXPECT_EQ(tasks->GetGoals()[1].current, 2);

    // 3 + 2 = 5 reaches the first goal. The second moves up with its own 2, and nothing is carried
    // over to it.
    tasks->Complete(E_TASK_FOOD, 2);
    ASSERT_EQ(tasks->GetGoals().size(), 1u);
    EXPECT_EQ(Text(0), "Food 2/3");
    // No goal of this type or name is in the list, so both calls pass without effect.
    tasks->Progress(E_TASK_WOOD, 5);
    tasks->CompleteCustom("task_bread", 5);
    EXPECT_EQ(tasks->GetGoals()[0].current, 2);
    EXPECT_EQ(scene->allDone, 0);
}

TEST_F(GameTasksTest, ReachedMiddleGoalFadesWhileTheNextRowSlidesIntoItsPlace) {
    MakeTasks();
    tasks->Add(E_TASK_FOOD, 5);
    tasks->AddCustom("task_bread", 2);
    tasks->Add(E_TASK_WOOD, 4);
    // Copies, not references: the list drops the reached goal and moves the later ones up, while
    // these keep pointing at the widgets that are still being animated.
    const SGameTask first = tasks->GetGoals()[0];
    const SGameTask middle = tasks->GetGoals()[1];
    const SGameTask last = tasks->GetGoals()[2];
    EXPECT_EQ(QVX::Utf16ToUtf8(middle.text->GetText()), "Bread 0/2");
    // The rows behind a reached goal move by the distance between its separator and the next one,
    // cut to a whole number.
    const float shift = std::trunc(last.separator->GetPosition().x - middle.separator->GetPosition().x);
    ASSERT_GT(shift, 0.0f);
    const Vector firstText = first.text->GetPosition();
    const Vector lastText = last.text->GetPosition();
    const Vector lastSeparator = last.separator->GetPosition();

    tasks->CompleteCustom("task_bread", 2);
    // The goal has left the list before any frame has run; only its widgets remain to fade.
    ASSERT_EQ(tasks->GetGoals().size(), 2u);
    EXPECT_EQ(tasks->GetGoals()[1].text, last.text);

    Turn(100);
    Turn(100);
    // Halfway through.
    EXPECT_GT(middle.text->GetColor().GetA(), 0);
    EXPECT_LT(middle.text->GetColor().GetA(), 255);
    EXPECT_LT(last.text->GetPosition().x, lastText.x);
    EXPECT_GT(last.text->GetPosition().x, lastText.x - shift);

    // Three more frames make 500 ms in all, by which the fade and the slide are both over.
    Turn(100);
    Turn(100);
    Turn(100);
    EXPECT_EQ(middle.text->GetColor().GetA(), 0);
    EXPECT_EQ(middle.separator->GetColor().GetA(), 0);
    EXPECT_EQ(last.text->GetPosition(), lastText - Vector(shift, 0, 0));
    EXPECT_EQ(last.separator->GetPosition(), lastSeparator - Vector(shift, 0, 0));
    // The row in front of the reached goal neither moves nor fades.
    EXPECT_EQ(first.text->GetPosition(), firstText);
    EXPECT_EQ(first.text->GetColor().GetA(), 255);
    EXPECT_EQ(scene->allDone, 0);
}

TEST_F(GameTasksTest, LastReachedGoalTellsTheSceneOnce) {
    MakeTasks();
    // An empty list is not a finished one.
    Turn(50);
    EXPECT_EQ(scene->allDone, 0);
    tasks->Add(E_TASK_FOOD, 2);
    tasks->AddCustom("task_bread", 1);
    tasks->CompleteCustom("task_bread", 1);
    // Food is still open, so reaching the bread goal alone doesn't finish the list.
    EXPECT_EQ(scene->allDone, 0);
    // 9 for a goal of 2: going past the goal counts as reaching it.
    tasks->Progress(E_TASK_FOOD, 9);
    EXPECT_EQ(scene->allDone, 1);
    // With the list already empty, neither more progress nor more frames may tell the scene again.
    tasks->Progress(E_TASK_FOOD, 1);
    Turn(500);
    EXPECT_EQ(scene->allDone, 1);
    EXPECT_TRUE(tasks->GetGoals().empty());
}

TEST_F(GameTasksTest, GoalReachedWhenAddedWaitsForTheNextProgress) {
    MakeTasks();
    scene->GetResources().Init(0, 7, 0, 0, 0);
    tasks->Add(E_TASK_WOOD, 4);
    // The stock of 7 already covers the goal of 4, but Add doesn't test for that, so the goal
    // stays in the list.
    ASSERT_EQ(tasks->GetGoals().size(), 1u);
    // An amount of 0 is enough, because the test for a reached goal is made on every matching
    // Progress.
    tasks->Progress(E_TASK_WOOD, 0);
    EXPECT_TRUE(tasks->GetGoals().empty());
    EXPECT_EQ(scene->allDone, 1);
}

struct TemplateCase {
    // Also becomes part of the gtest name, so it has to be unique and free of spaces and
    // punctuation.
    const char* name;
    const char* text;
    const char* shown;
};
// gtest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

// Combines the goal fixture with a parameter, so each template runs in a fresh scene.
class GoalTemplateTest : public GameTasksTest, public ::testing::WithParamInterface<TemplateCase> {};

// Current 3 of goal 7: only "%s" is filled, whatever else a translation holds.
TEST_P(GoalTemplateTest, OnlyThePlaceholdersAreReplaced) {
    // Comes after SetUp has loaded its own texts and before the goal is added, so the goal picks
    // up the template under test.
    UseStrings({{"game_goals_1", GetParam().text}});
    MakeTasks();
    scene->GetResources().Init(3, 0, 0, 0, 0);
    tasks->Add(E_TASK_FOOD, 7);
    EXPECT_EQ(Text(0), GetParam().shown);
}

// The marks are filled from left to right with 3 and then 7. In "%%s%s" the first percent sign
// isn't an escape: it stays, the two marks after it become 3 and 7, and the result is "%37". With
// one mark the 7 is dropped; a third mark is left as it stands.
INSTANTIATE_TEST_SUITE_P(
    Texts, GoalTemplateTest,
    ::testing::Values(TemplateCase{"Both", "Food %s/%s", "Food 3/7"},
                      TemplateCase{"FormatMarksStay", "%d food %n of %s%x", "%d food %n of 3%x"},
                      TemplateCase{"PercentBeforeMark", "%%s%s", "%37"},
                      TemplateCase{"ThirdMarkStays", "%s %s %s", "3 7 %s"},
                      TemplateCase{"None", "Food", "Food"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTasksTest, PanelSpansToTheCanvasEdgeAfterARenderChange) {
    MakeTasks();
    // (1024 - 424) / 2
    EXPECT_EQ(tasks->GetPanelWidth(), 300.0f);
    EXPECT_EQ(tasks->GetPanel()->GetSize(), Vector(300, 40, 0));
    EXPECT_EQ(tasks->GetRowContainer()->GetSize(), Vector(300, 40, 0));
    // The bar picture is 1 wide, so its x scale is its width in panel units: 300 + 16 of right
    // offset = 316.
    EXPECT_EQ(tasks->GetPanel()->GetChildByTag(CGameTasks::kBarTag, false)->GetScale(), Vector(316, 0.75f, 0));

    canvas = Vector(1280, 720, 0);
    // The call before the change must leave the width alone, although the canvas already has its
    // new size.
    tasks->OnRenderChange(QVX::RENDER_CHANGE_BEFORE);
    EXPECT_EQ(tasks->GetPanelWidth(), 300.0f);
    tasks->OnRenderChange(QVX::RENDER_CHANGE_AFTER);
    // (1280 - 424) / 2 = 428: the division is by the panel's own scale of 2, since its children
    // are measured in panel units.
    EXPECT_EQ(tasks->GetPanelWidth(), 428.0f);
    EXPECT_EQ(tasks->GetRowContainer()->GetSize(), Vector(428, 40, 0));
}

TEST_F(GameTasksTest, RowsTakeTheLayoutValues) {
    MakeTasks();
    const CGameTasks::SLayoutValues& v = tasks->GetLayoutValues();
    EXPECT_EQ(v.font, "test");
    // The colour string is read with alpha first, and its digits reappear unchanged in the packed
    // value.
    EXPECT_EQ(v.fontColor.GetPackedColor(), 0xFF102030u);
    tasks->Add(E_TASK_FOOD, 5);
    tasks->Add(E_TASK_WOOD, 5);
    const SGameTask& first = tasks->GetGoals()[0];
    const SGameTask& second = tasks->GetGoals()[1];
    EXPECT_EQ(first.text->GetFont(), Font("test"));
    EXPECT_EQ(first.text->GetLetterSpacing(), 1.5f);
    EXPECT_EQ(first.text->GetScale(), Vector(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(first.text->GetLayer(), 1);
    EXPECT_EQ(first.separator->GetScale(), Vector(0.8f, 0.8f, 0));
    EXPECT_EQ(first.text->GetParent(), tasks->GetRowContainer());
    // Row (28, 4) + offset (3, 2) + separator width 10; the separator back by offset and width.
    EXPECT_EQ(first.text->GetPosition(), Vector(41, 6, 0));
    // 41 - 3 - 10 = 28. The separator's full width of 10 is used, though it is drawn at a scale of
    // 0.8.
    EXPECT_EQ(first.separator->GetPosition(), Vector(28, 8, 0));
    // The next row starts at the previous text after the gap, the scaled text and both offsets.
    const float next = 41 + 12 + first.text->GetSize().x * 0.5f + 6;
    // With a text of width 0 the next check would pass without the width having any part in it.
    EXPECT_GT(first.text->GetSize().x, 0.0f);
    // 13 is the offset of 3 plus the separator's 10, as in the first row, and y is the first
    // text's 6 plus the offset of 2.
    EXPECT_EQ(second.text->GetPosition(), Vector(next + 13, 8, 0));
}

TEST_F(GameTasksTest, LayoutWithoutTheValuesKeepsTheDefaults) {
    // The panel without the values element: the rows have to be made from the defaults alone.
    MakeTasks(kPanel);
    const CGameTasks::SLayoutValues& v = tasks->GetLayoutValues();
    EXPECT_EQ(v.separatorX, 0.0f);
    EXPECT_EQ(v.separatorY, 0.0f);
    EXPECT_EQ(v.font, "");
    EXPECT_EQ(v.fontSpacing, 0.0f);
    EXPECT_EQ(v.fontScale, 0.0f);
    EXPECT_EQ(v.rightOffset, 0.0f);
    EXPECT_EQ(v.fontColor.GetPackedColor(), 0xFFFFFFFFu);
    tasks->Add(E_TASK_FOOD, 5);
    EXPECT_EQ(tasks->GetGoals()[0].text->GetFont(), nullptr);
    EXPECT_EQ(Text(0), "Food 0/5");
}

TEST_F(GameTasksTest, SceneWithoutAGoalPanelStillCounts) {
    std::string out = CaptureStdout([&] {
        // The capture covers the set-up and both adds, so a report from either would be seen.
        MakeTasks("<screen/>");
        tasks->Add(E_TASK_FOOD, 2);
        tasks->Add(E_TASK_FOOD, 3);
    });
    EXPECT_NE(out.find("goals are counted but not shown"), std::string::npos) << out;
    // Searches on from just behind the first match; a second one would mean the report is repeated
    // for each goal.
    EXPECT_EQ(out.find("counted", out.find("counted") + 1), std::string::npos) << "reported once: " << out;
    EXPECT_EQ(tasks->GetGoals()[0].text, nullptr);
    // Reaches the goal of 2; the second goal stays at 0 until the next call gives it its own 3.
    // Both go through without any widgets to animate.
    tasks->Progress(E_TASK_FOOD, 2);
    tasks->Progress(E_TASK_FOOD, 3);
    EXPECT_EQ(scene->allDone, 1);
}

TEST_F(GameTasksTest, SampleHudCarriesThePanelTheCountersAndTheValues) {
    std::ifstream file(std::string(MORVANE_SOURCE_DIR) + "/Resources/" + CGameTasks::kLayoutPath);
    // Stops here if the sample is missing, since an empty layout would make every later check fail
    // for the wrong reason.
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    // The capture is only there to keep whatever loading prints out of the test log; its result
    // isn't used.
    CaptureStdout([&] { MakeTasks(text.str()); });
    EXPECT_EQ(scene->GetName(), "Duskmoor");
    ASSERT_NE(tasks->GetPanel(), nullptr);
    EXPECT_NE(tasks->GetRowContainer(), nullptr);
    EXPECT_NE(tasks->GetPanel()->GetChildByTag(CGameTasks::kBarTag, false), nullptr);
    for (int tag = 400; tag <= 404; ++tag)
        EXPECT_NE(dynamic_cast<CTextWidget*>(scene->GetChildByTag(tag, true)), nullptr) << tag;
    const CGameTasks::SLayoutValues& v = tasks->GetLayoutValues();
    EXPECT_EQ(v.font, "dejavu_sans_20");
    EXPECT_GT(v.fontScale, 0.0f);
    // Differs from the white default, which shows the colour really came from the sample's values.
    EXPECT_NE(v.fontColor.GetPackedColor(), 0xFFFFFFFFu);
    // No division here, unlike with kPanel: the sample's panel has to stay at a scale of 1 for
    // this to hold.
    EXPECT_EQ(tasks->GetPanelWidth(), 1024.0f - tasks->GetPanel()->GetPosition().x);
    // The images it names are made at build time.
    for (const char* image : {"task/separator.png", "task/bar.png", "resources/food.png", "resources/wood.png",
                              "resources/stone.png", "resources/iron.png", "resources/gold.png"})
        EXPECT_TRUE(std::filesystem::exists(std::string(MORVANE_GENERATED_DIR) + "/images/hud/" + image)) << image;
}

}  // namespace
