// The tutorial window: the first version's step table and blockers, the configured steps of
// later versions and their bad values, the input a step lets through with its log lines, the
// fade a step without target waits for, skipping, and a target that goes mid-step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CraftTestSupport.h"
#include "OutputLines.h"
#include "WidgetPointer.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/TutorialArrow.h"
#include "gameplay/TutorialWindow.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
namespace ui = QVX::stratum::ui;

namespace {

// The HUD: the pause button, two profession buttons, the panel's layer and the windows layer.
const char* const kScene = R"(<screen width="1024" height="768" touch="1">
  <object type="container" tag="300" touch="1" anchor="HS_UL" hot_spot="HS_UL" width="1024" height="768"/>
  <object type="container" tag="310" touch="1" layer="6"/>
  <object type="button" tag="110" anchor="HS_UR" hot_spot="HS_UR" x="-10" y="560" width="40" height="40" layer="7"/>
  <object type="button" tag="111" anchor="HS_UR" hot_spot="HS_UR" x="-10" y="620" width="40" height="40" layer="7"/>
  <object type="button" tag="101" anchor="HS_UL" hot_spot="HS_UL" x="10" y="10" width="40" height="40" layer="7"/>
  <object type="container" tag="305" touch="1" anchor="HS_UL" hot_spot="HS_UL" width="1024" height="768" layer="50"/>
</screen>)";

// Three recipe buttons, one above the other.
const char* const kPanel = R"(<panel width="300" height="360" anchor="HS_UR" hot_spot="HS_DR" x="-60" y="560">
  <object type="button" tag="100" anchor="HS_UL" hot_spot="HS_UL" y="10" width="280" height="100"/>
  <object type="button" tag="101" anchor="HS_UL" hot_spot="HS_UL" y="120" width="280" height="100"/>
  <object type="button" tag="102" anchor="HS_UL" hot_spot="HS_UL" y="230" width="280" height="100"/>
</panel>)";

// Steps 5, 7, 9, 11, 12, 13 and 20; 9 and 13 with a skip button in the lower left corner.
std::string Layout() {
    // Each step is a container of the window's full size whose tag is the step number, so step 13
    // is found with GetChildByTag(13, false). A number missing from the list below has no widget
    // and cannot be shown.
    std::string out = R"(<window width="1024" height="768" anchor="HS_UL" hot_spot="HS_UL" is_darker="0">)";
    for (int step : {5, 7, 9, 11, 12, 13, 20}) {
        out += "<object type=\"container\" tag=\"" + std::to_string(step) +
               "\" anchor=\"HS_UL\" hot_spot=\"HS_UL\" width=\"1024\" height=\"768\">";
        if (step == 9 || step == 13)
            out += R"(<object type="text_button" tag="100" anchor="HS_UL" hot_spot="HS_UL" x="20" y="700" width="100" height="40"/>)";
        out += "</object>";
    }
    return out + "</window>";
}

const char* const kDialog = R"(<window><object type="text" tag="400"/><object type="container" tag="200" width="300">
  <object type="text" tag="401"/></object><object type="button" tag="100"/><object type="button" tag="101"/>
  <object type="button" tag="102"/></window>)";

Vector Centre(ui::CBaseWidget* widget) { return WidgetMiddle(widget); }

// A point (world units, from the canvas centre) that nothing of the HUD covers.
const Vector kEmpty(-200.0f, -250.0f, 0.0f);

// Builds a level scene from layouts held in memory and connects it to the craft panel and the
// tutorial window. Both of these come from GetInstance and are shared between tests, so SetUp
// resets them and TearDown releases or unloads them; a step or skip left over would otherwise leak
// into the next test.
class TutorialWindowTest : public craft_test::CraftTest {
protected:
    void SetUp() override {
        CraftTest::SetUp();
        // The layouts have to be in place before the scene, the panel and the windows are made
        // from them.
        fs.files[CSceneDuskmoor::kLayoutPath] = kScene;
        fs.files[CGameCraftManager::kPanelPath] = kPanel;
        fs.files[CTutorialWindow::kLayoutPath] = Layout();
        fs.files[CTutorialArrow::kImagePath] = R"(<image width="20" height="30"/>)";
        fs.files[CConfirmWindow::kLayout] = kDialog;
        // First version unless a test says otherwise. The tests for later versions call Version
        // again themselves, and those that change the blockers call Init after it.
        Version(1);
        panel = CGameCraftManager::GetInstance();
        scene = MakeScene(1);
        scene->GetResources().FindWidgets(scene);
        panel->ResetForLevel();
        scene->GetCraftPanelLayer()->AddChild(panel);
        scene->SetCraftManager(panel);
        // Settles the tree after the panel was put in its layer, so that a step can look up recipe
        // and profession buttons in a complete scene.
        scene->ApplyPendingChanges();
        // The window is not added to the scene here: showing a step puts it on the windows layer.
        tutorial = CTutorialWindow::GetInstance();
        tutorial->ResetForLevel();
    }
    void TearDown() override {
        CTutorialWindow::ReleaseShared();
        // The shared dialog was built from this test's files.
        CConfirmWindow::ReleaseShared();
        // The panel is used again by the next test, so it leaves its layer before the base class
        // tears the scene down.
        if (ui::CBaseWidget* parent = panel->GetParent()) parent->RemoveChild(panel);
        panel->Unload();
        CraftTest::TearDown();
    }
    void Version(int version) { Config().SetInt(CTutorialWindow::kVersionKey, version); }
    void Run(float seconds) {
        // Frames last at most 0.05 s, so Run(0.7f) gives 14 of them. The small margin stops the
        // rounding left by the repeated subtraction from adding one more, nearly empty frame.
        for (; seconds > 1e-4f; seconds -= 0.05f) Frame(scene, std::min(seconds, 0.05f));
    }
    // Views are indexed by profession, and recipes by their place within the profession. The index
    // is not checked, so callers pass numbers the panel really has.
    ui::CBaseWidget* Profession(int p) { return panel->GetViews()[size_t(p)].button.Get(); }
    ui::CBaseWidget* Recipe(int p, int r) { return panel->GetViews()[size_t(p)].recipes[size_t(r)].button; }
    ui::CBaseWidget* Pause() { return scene->GetPauseButton(); }
    // A press and a release at the point: the release's result and the decision its log names.
    struct SClick {
        int result;
        // The text after the log prefix. In these tests "0" is the pause button, "1" the target,
        // "2" the skip button, "3" a shown step without target, "4" a refused click and "5" no
        // step at all.
        std::string line;
    };
    SClick Click(const Vector& at) {
        tutorial->OnMouseDown(at, 0);
        // Capturing starts after the press, so the lines read below come from the release alone.
        testing::internal::CaptureStdout();
        const int result = tutorial->OnMouseUp(at, 0);
        const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        std::string decision;
        size_t begins = 0;
        for (const std::string& line : lines) {
            if (line.find("CTutorialWindow::OnMouseUp - Begin") != std::string::npos) ++begins;
            const size_t at = line.find("CTutorialWindow::OnMouseUp - ");
            // The prefix is 29 characters long, so the rest of the line is the bare decision. The
            // Begin line carries the same prefix and has to be left out, or it would be taken for
            // a decision.
            if (at != std::string::npos && line.find("Begin") == std::string::npos) decision = line.substr(at + 29);
        }
        // A release must write its Begin line exactly once, whichever way it is decided.
        EXPECT_EQ(begins, 1u);
        return {result, decision};
    }
    // Errors written while the step is shown.
    std::vector<std::string> Show(int32_t step, ui::CBaseWidget* target, int32_t next) {
        testing::internal::CaptureStdout();
        // A null target and a next step of -1 ask for nothing. The first version's table or the
        // configured keys may still supply them, and may replace what is passed here.
        tutorial->ShowStep(step, target, next);
        return ErrorLines(testing::internal::GetCapturedStdout());
    }

    CGameCraftManager* panel = nullptr;
    CSceneDuskmoor* scene = nullptr;
    CTutorialWindow* tutorial = nullptr;
};

TEST_F(TutorialWindowTest, FirstVersionStep12TargetsTheFirstRecipeAndItsPressChainsTo13) {
    // Neither target nor next step is passed, so both values checked below come from the first
    // version's table.
    Show(12, nullptr, -1);
    EXPECT_EQ(tutorial->GetParent(), scene->GetWindowsLayer());
    ASSERT_NE(tutorial->GetTarget(), nullptr);
    EXPECT_EQ(tutorial->GetTarget(), Recipe(0, 0));
    EXPECT_EQ(tutorial->GetNextStep(), 13);
    // Long enough for the step to have faded in before it is clicked.
    Run(0.7f);
    const SClick press = Click(Centre(Recipe(0, 0)));
    EXPECT_EQ(press.line, "1");
    // The release goes on to the button.
    EXPECT_EQ(press.result, ui::ReturnCodes_NotHandled);
    // The release itself shows step 13; no frame runs in between. That step has no target and so
    // waits for a click anywhere.
    EXPECT_EQ(tutorial->GetCurrentStep(), 13);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    EXPECT_EQ(tutorial->GetStepWidget(), tutorial->GetChildByTag(13, false));
}

TEST_F(TutorialWindowTest, AStepWithoutTargetIgnoresClicksUntilItsOpacityPasses250) {
    Show(13, nullptr, -1);
    // No frame has run yet, so the step is still transparent and the click is refused.
    EXPECT_EQ(Click(kEmpty).line, "4");
    Run(0.25f);
    const SClick early = Click(kEmpty);
    EXPECT_EQ(early.line, "4");
    // A refused click is reported as handled, which keeps it from whatever lies below the window.
    // The accepted one further down is not, and travels on.
    EXPECT_EQ(early.result, ui::ReturnCodes_Handled);
    EXPECT_EQ(tutorial->GetCurrentStep(), 13);
    // The clicks come at 0, 0.25 and 0.35 s after the step was shown, so the opacity passes 250
    // somewhere between the last two.
    Run(0.1f);
    const SClick shown = Click(kEmpty);
    EXPECT_EQ(shown.line, "3");
    EXPECT_EQ(shown.result, ui::ReturnCodes_NotHandled);
    // No next step was given and the table has none for 13, so the click ends the tutorial instead
    // of chaining.
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_FALSE(tutorial->IsStepShown());
}

TEST_F(TutorialWindowTest, ThePauseButtonAlwaysPasses) {
    // Step 11 has a target and step 13 has none. No time is run after showing either, so the pause
    // button does not wait for the fade.
    for (int step : {11, 13}) {
        SCOPED_TRACE(step);
        Show(step, nullptr, -1);
        EXPECT_EQ(tutorial->OnMouseDown(Centre(Pause()), 0), ui::ReturnCodes_NotHandled);
        const SClick click = Click(Centre(Pause()));
        EXPECT_EQ(click.line, "0");
        EXPECT_EQ(click.result, ui::ReturnCodes_NotHandled);
        // Pressing pause leaves the step standing, so the tutorial goes on after the pause.
        EXPECT_EQ(tutorial->GetCurrentStep(), step);
        // The counterpart: a press on empty ground is swallowed while a step is shown.
        EXPECT_EQ(tutorial->OnMouseDown(kEmpty, 0), ui::ReturnCodes_Handled);
        tutorial->ClearStep();
    }
}

// One release: the step shown, the place clicked, and the decision and result that must follow.
struct SClickCase {
    std::string name;
    int step;  // -1: none shown
    // "empty", "target", "pause" or "skip".
    std::string where;
    std::string line;
    int result;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const SClickCase& c, std::ostream* os) { *os << c.name; }

// The base is already a test fixture, so the parameter comes in through WithParamInterface rather
// than TestWithParam, which would bring in a second one.
class TutorialClickTest : public TutorialWindowTest, public testing::WithParamInterface<SClickCase> {};

TEST_P(TutorialClickTest, TheReleaseIsJudgedAndLogged) {
    const SClickCase& c = GetParam();
    // For -1 nothing is shown, and the release meets the window without a step.
    if (c.step >= 0) Show(c.step, nullptr, -1);
    Run(0.7f);
    Vector at = kEmpty;
    // The target and the skip button belong to the step on show, so their places can be asked for
    // only after Show. The word "empty" matches none of these lines and keeps the default point.
    if (c.where == "target") at = Centre(tutorial->GetTarget());
    if (c.where == "pause") at = Centre(Pause());
    if (c.where == "skip") at = Centre(tutorial->GetSkipButton());
    const SClick click = Click(at);
    EXPECT_EQ(click.line, c.line);
    // Decisions 2 and 4 end at the window. With 0, 1, 3 and 5 the release also reaches what lies
    // below.
    EXPECT_EQ(click.result, c.result);
}

// In the first version 11 targets the first profession and 13 has none.
INSTANTIATE_TEST_SUITE_P(
    Lines, TutorialClickTest,
    testing::Values(SClickCase{"PauseButton", 11, "pause", "0", ui::ReturnCodes_NotHandled},
                    SClickCase{"OnTheTarget", 11, "target", "1", ui::ReturnCodes_NotHandled},
                    SClickCase{"SkipButton", 13, "skip", "2", ui::ReturnCodes_Handled},
                    SClickCase{"ShownStepWithoutTarget", 13, "empty", "3", ui::ReturnCodes_NotHandled},
                    SClickCase{"BesideTheTarget", 11, "empty", "4", ui::ReturnCodes_Handled},
                    SClickCase{"NoStep", -1, "empty", "5", ui::ReturnCodes_NotHandled}),
    [](const testing::TestParamInfo<SClickCase>& info) { return info.param.name; });

TEST_F(TutorialWindowTest, FirstVersionBlockersFreezeTheLevelAndOthersDoNot) {
    EXPECT_TRUE(tutorial->IsBlockingStep(20));
    EXPECT_FALSE(tutorial->IsBlockingStep(5));
    Show(20, nullptr, -1);
    // Handled is how Update tells its caller that the level must stand still.
    EXPECT_EQ(tutorial->Update(0.016f), ui::ReturnCodes_Handled);
    // Replaces step 20 without clearing it first. Freezing follows the current step, so the level
    // runs again at once.
    Show(13, nullptr, -1);
    EXPECT_EQ(tutorial->Update(0.016f), ui::ReturnCodes_NotHandled);
}

TEST_F(TutorialWindowTest, LaterVersionsFreezeTheListedStepsOnly) {
    Version(2);
    Config().SetString(CTutorialWindow::kBlockersKey, "5:7");
    // Init reads the list again; the setting written above takes effect here.
    tutorial->Init();
    EXPECT_EQ(tutorial->GetBlockers(), (std::vector<int32_t>{5, 7}));
    for (int step : {5, 7}) {
        Show(step, nullptr, -1);
        EXPECT_EQ(tutorial->Update(0.016f), ui::ReturnCodes_Handled) << step;
    }
    // Step 20 blocks in the first version, but the configured list replaces that table rather than
    // adding to it.
    Show(20, nullptr, -1);
    EXPECT_EQ(tutorial->Update(0.016f), ui::ReturnCodes_NotHandled);

    Config().SetString(CTutorialWindow::kBlockersKey, "");
    // The new list takes the place of the old one, so 5 and 7 stop blocking as well.
    tutorial->Init();
    EXPECT_TRUE(tutorial->GetBlockers().empty());
    Show(20, nullptr, -1);
    EXPECT_EQ(tutorial->Update(0.016f), ui::ReturnCodes_NotHandled);
}

// A list as configured, the steps it must yield in order, and the number of errors logged on the
// way.
struct SBlockersCase {
    std::string name;
    std::string text;
    std::vector<int32_t> steps;
    // One error for each item that is no number: "a:b" gives two, "3:x1:4" gives one and still
    // keeps 3 and 4.
    size_t errors;
};
void PrintTo(const SBlockersCase& c, std::ostream* os) { *os << c.name; }

// ParseBlockers is static and needs no window, so this suite does without the scene fixture.
class TutorialBlockersTest : public testing::TestWithParam<SBlockersCase> {};

TEST_P(TutorialBlockersTest, TheListIsSplitAtColons) {
    const SBlockersCase& c = GetParam();
    testing::internal::CaptureStdout();
    EXPECT_EQ(CTutorialWindow::ParseBlockers(c.text), c.steps);
    EXPECT_EQ(ErrorLines(testing::internal::GetCapturedStdout()).size(), c.errors);
}

// "" gives none, not step 0; an empty item between colons is step 0.
INSTANTIATE_TEST_SUITE_P(Lists, TutorialBlockersTest,
                         testing::Values(SBlockersCase{"Empty", "", {}, 0}, SBlockersCase{"Two", "5:7", {5, 7}, 0},
                                         SBlockersCase{"EmptyItems", "::", {0, 0, 0}, 0},
                                         SBlockersCase{"EmptyBetween", "5::7", {5, 0, 7}, 0},
                                         SBlockersCase{"NotNumbers", "a:b", {}, 2},
                                         SBlockersCase{"Mixed", "3:x1:4", {3, 4}, 1}),
                         [](const testing::TestParamInfo<SBlockersCase>& info) { return info.param.name; });

TEST_F(TutorialWindowTest, AnAbsentBlockersListGivesNone) {
    // Version 3 takes its blockers from the configuration, where this test sets no list.
    Version(3);
    tutorial->Init();
    EXPECT_TRUE(tutorial->GetBlockers().empty());
    Show(0, nullptr, -1);
    EXPECT_EQ(tutorial->Update(0.016f), ui::ReturnCodes_NotHandled);
}

TEST_F(TutorialWindowTest, ConfiguredStepsTargetTheProfessionTheRecipeOrNothing) {
    // Init is not called here: the keys of a step are read when the step is shown.
    Version(2);
    Config().SetString("tutorial_5_type", "profession");
    Config().SetInt("tutorial_5_profession", 1);
    Config().SetInt("tutorial_5_next", 7);
    Config().SetString("tutorial_7_type", "spell");
    Config().SetInt("tutorial_7_profession", 1);
    Config().SetInt("tutorial_7_spell", 2);
    Config().SetString("tutorial_9_type", "lua");
    Config().SetString("tutorial_9_object", "nobody");
    // The caller's 20 gives way to the configured 7. Step 7 has no key for its next step, so below
    // it keeps the 20 it was given.
    Show(5, nullptr, 20);
    EXPECT_EQ(tutorial->GetTarget(), Profession(1));
    EXPECT_EQ(tutorial->GetNextStep(), 7);
    Show(7, nullptr, 20);
    // The spell number is the recipe's place within its profession, counted from 0: profession 1,
    // third button.
    EXPECT_EQ(tutorial->GetTarget(), Recipe(1, 2));
    EXPECT_EQ(tutorial->GetNextStep(), 20);
    // No script registered the name: no target, and no fault.
    EXPECT_TRUE(Show(9, Pause(), -1).empty());
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    // A step without keys keeps what it was given; the first version's table does not apply.
    Show(12, Pause(), 3);
    EXPECT_EQ(tutorial->GetTarget(), Pause());
    EXPECT_EQ(tutorial->GetNextStep(), 3);
}

// One configuration of step 5 with a single bad value, and what the step must look like when it is
// shown in spite of it.
struct SBadStepCase {
    std::string name;
    std::string type;
    // Key suffix and value, written as text.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, int>> ints;
    // "none", "profession <p>" or "recipe <p> <r>".
    std::string target;
    // 20 in each row: it is what the caller passes, and a bad value must not displace it.
    int32_t next;
};
void PrintTo(const SBadStepCase& c, std::ostream* os) { *os << c.name; }

class TutorialBadStepTest : public TutorialWindowTest, public testing::WithParamInterface<SBadStepCase> {};

TEST_P(TutorialBadStepTest, ABadValueIsLoggedAndTheStepStillShowsHarmlessly) {
    const SBadStepCase& c = GetParam();
    Version(2);
    Config().SetString("tutorial_5_type", c.type);
    // Numbers go in as text here, which is the way to place something like "soon" where a number
    // is read. The values in ints are proper numbers that may lie out of range.
    for (const auto& [key, value] : c.texts) Config().SetString("tutorial_5_" + key, value);
    for (const auto& [key, value] : c.ints) Config().SetInt("tutorial_5_" + key, value);
    const std::vector<std::string> errors = Show(5, nullptr, 20);
    // Exactly one: the bad value is reported once and sets off no further errors.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(tutorial->GetCurrentStep(), 5);
    EXPECT_TRUE(tutorial->IsStepShown());
    ui::CBaseWidget* expected = nullptr;
    // These are used only when a pattern matches. For "none" neither does and the expectation
    // stays null, so the 7 and the -1 of the rows never index the panel.
    int p = 0, r = 0;
    if (std::sscanf(c.target.c_str(), "profession %d", &p) == 1) expected = Profession(p);
    if (std::sscanf(c.target.c_str(), "recipe %d %d", &p, &r) == 2) expected = Recipe(p, r);
    // Text that is no number counts as 0: profession "a:b" becomes profession 0. A number out of
    // range is not pulled back to the nearest valid one but gives no target, as with profession 7,
    // or recipe 3 where there are 0 to 2.
    EXPECT_EQ(tutorial->GetTarget(), expected);
    EXPECT_EQ(tutorial->GetNextStep(), c.next);
    Run(0.7f);
    // Without a target the shown step ends on a click; with one, the target still ends it.
    EXPECT_NE(Click(expected ? Centre(expected) : kEmpty).line, "4");
}

// A row that sets no profession works on profession 0, which is why the last one expects "recipe 0
// 0".
INSTANTIATE_TEST_SUITE_P(
    Values, TutorialBadStepTest,
    testing::Values(SBadStepCase{"UnknownType", "dance", {}, {}, "none", 20},
                    SBadStepCase{"NextNotANumber", "profession", {{"next", "soon"}}, {}, "profession 0", 20},
                    SBadStepCase{"ProfessionNotANumber", "profession", {{"profession", "a:b"}}, {}, "profession 0", 20},
                    SBadStepCase{"ProfessionBeyondThePanel", "profession", {}, {{"profession", 7}}, "none", 20},
                    SBadStepCase{"NegativeProfession", "spell", {}, {{"profession", -1}}, "none", 20},
                    SBadStepCase{"RecipeBeyondTheProfession", "spell", {}, {{"spell", 3}}, "none", 20},
                    SBadStepCase{"ColonsForARecipe", "spell", {{"spell", "::"}}, {}, "recipe 0 0", 20}),
    [](const testing::TestParamInfo<SBadStepCase>& info) { return info.param.name; });

TEST_F(TutorialWindowTest, AStepWithoutWidgetIsLoggedAndNotShown) {
    // The layout has no container with this tag.
    const std::vector<std::string> errors = Show(42, nullptr, -1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("step 42"), std::string::npos) << errors[0];
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_FALSE(tutorial->IsStepShown());
    // The refused step leaves nothing behind, so the release is judged as with no step at all.
    EXPECT_EQ(Click(kEmpty).line, "5");
}

TEST_F(TutorialWindowTest, AfterASkipNoStepShowsUntilTheNextLevel) {
    Show(9, nullptr, -1);
    Run(0.7f);
    // Step 9 of the first version targets a profession; its skip button is still pressed through
    // the window's own walk, which asks first.
    tutorial->AskSkip();
    // Asking only opens the dialog, as a child of the tutorial window. The step is not yet given
    // up.
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    EXPECT_EQ(dialog->GetParent(), tutorial);
    EXPECT_EQ(dialog->GetMode(), 1);
    // Stands in for the player's yes. The skipped flag it sets outlasts the step and turns away
    // later ones.
    tutorial->Skip();
    EXPECT_TRUE(tutorial->IsSkipped());
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    // Gives the window time to fade out. Its removal from the layer is then carried out by
    // ApplyPendingChanges, so both calls come before the parent is checked.
    Run(0.5f);
    scene->ApplyPendingChanges();
    // Hidden, it left the scene.
    EXPECT_EQ(tutorial->GetParent(), nullptr);
    Show(11, nullptr, -1);
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    // Put back among the windows all the same, for the next level.
    EXPECT_EQ(tutorial->GetParent(), scene->GetWindowsLayer());
    // A new level clears the flag. Until then every Show would end like the one for step 11 above.
    tutorial->ResetForLevel();
    EXPECT_FALSE(tutorial->IsSkipped());
    Show(11, nullptr, -1);
    EXPECT_EQ(tutorial->GetCurrentStep(), 11);
}

TEST_F(TutorialWindowTest, ATargetReleasedMidStepCountsAsNone) {
    ui::CBaseWidget* target = Make("target");
    target->SetSizeF(100.0f, 100.0f, 0.0f);
    target->SetPositionF(500.0f, 300.0f, 0.0f);
    scene->GetSceneContainer()->AddChild(target);
    // The first version leaves the target passed for step 5 as it is, so a plain widget of the
    // test can serve.
    Show(5, target, -1);
    EXPECT_EQ(tutorial->GetTarget(), target);
    // Read before Destroy, since the widget cannot be asked for its place afterwards.
    const Vector at = Centre(target);
    target->Destroy();
    // Does two things: the destroyed target goes away, and the step fades in far enough for the
    // click below to count.
    Run(0.7f);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    // Judged as a shown step without target: the click ends it.
    EXPECT_EQ(Click(at).line, "3");
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
}

TEST_F(TutorialWindowTest, AShownStepHoldsTheLevelTimer) {
    // Starts from exactly 0, so that a single frame slipping through the hold would show.
    scene->SetLevelTimer(0.0f);
    // Step 13 is not a blocker and its Update lets the level run. Holding the timer is therefore a
    // rule of its own, tied to any shown step.
    Show(13, nullptr, -1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(scene->GetLevelTimer(), 0.0f);
    tutorial->ClearStep();
    Run(0.5f);
    // Half a second has run since the step was cleared; the bound leaves room for a frame or two
    // around the moment the hold ends.
    EXPECT_GT(scene->GetLevelTimer(), 0.4f);
}

TEST_F(TutorialWindowTest, TheArrowBobsTwentyUnitsUpAndBack) {
    CTutorialArrow* arrow = CTutorialArrow::Create();
    made.push_back(arrow);
    scene->AddChild(arrow);
    ASSERT_NE(arrow->GetImage(), nullptr);
    // Read before the first frame. The limits below are measured from here, so the test does not
    // depend on where the layout places the image.
    const float home = arrow->GetImage()->GetPosition().y;
    // Over two rounds of 1.2 s: down to 20 above home and back, again and again.
    float low = home, high = home;
    int turns = 0;
    // 48 frames of 0.05 s make 2.4 s, which is two rounds.
    for (int frame = 0; frame < 48; ++frame) {
        const float was = arrow->GetImage()->GetPosition().y;
        Run(0.05f);
        const float y = arrow->GetImage()->GetPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
        // Frames from 24 on lie in the second round. A growing y there means the arrow is on its
        // way back, which an animation that stopped after one round would not show.
        if (frame >= 24 && y > was) ++turns;
    }
    EXPECT_NEAR(low, home - 20.0f, 0.01f);
    EXPECT_NEAR(high, home, 0.01f);
    // Still bobbing in the second round.
    EXPECT_GT(turns, 0);
}

}  // namespace
