// The sample crafting data on the sample HUD, as a level start places it, with the buildings
// level's workshop hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleLevelTest.h"
#include "gameplay/CraftWindow.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/TutorialWindow.h"
#include "ui/ButtonWidget.h"

using scripted_level::ErrorLines;
namespace ui = QVX::stratum::ui;

namespace {

// Checks how a started buildings level sets up crafting: the profession buttons, the craft window,
// the workshop's script hooks and the tutorial that points at them. The cases drive the craft
// manager by passing it buttons and click events directly, so they need no mouse input. Its views
// hold the recipe buttons, and the hook and tutorial cases both use the third recipe of the second
// view.
class CraftLevelTest : public scripted_level::SampleLevelTest {
protected:
    // Null when no widget has the tag or when the one found is not a button.
    ui::CButtonWidget* Button(int tag) { return dynamic_cast<ui::CButtonWidget*>(scene->GetChildByTag(tag, true)); }
};

TEST_F(CraftLevelTest, TheBuildingsLevelOffersItsProfessionsAndTheCraftButtonOpensTheWindow) {
    const std::string output = StartLevel(4);
    // Only error lines about crafting count here; the tutorial case below demands a start with no
    // error lines.
    for (const std::string& line : ErrorLines(output)) EXPECT_EQ(line.find("Craft"), std::string::npos) << line;
    CGameCraftManager* panel = scene->GetCraftManager();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), scene->GetCraftPanelLayer());
    ASSERT_EQ(panel->GetViews().size(), 3u);
    EXPECT_TRUE(Button(110)->IsVisible());
    EXPECT_TRUE(Button(111)->IsVisible());
    // The tailor's recipes come from level 6.
    EXPECT_FALSE(Button(112)->IsVisible());

    CCraftWindow* window = scene->GetCraftWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), scene->GetWindowsLayer());
    EXPECT_FALSE(window->IsShown());
    auto* craft = dynamic_cast<ui::CButtonWidget*>(scene->GetChildByTag(CSceneDuskmoor::kCraftButtonTag, false));
    ASSERT_NE(craft, nullptr);
    ASSERT_TRUE(craft->GetCallback());
    // Calls the button's own callback as a click would, which tests the link between button and
    // window as well as the window.
    craft->GetCallback()(craft, ui::ButtonEvent_Clicked);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetSelectedProfession(), 0);
}

TEST_F(CraftLevelTest, TheWorkshopsHooksPrintWhenWoodIsReadyAndWhenItIsMade) {
    StartLevel(4);
    CGameCraftManager* panel = scene->GetCraftManager();
    ASSERT_NE(panel, nullptr);
    testing::internal::CaptureStdout();
    // Two separate additions change the food count twice, giving the hook two chances to print.
    scene->GetResources().Add(E_RESOURCE_FOOD, 3);
    scene->GetResources().Add(E_RESOURCE_FOOD, 1);
    const std::string ready = testing::internal::GetCapturedStdout();
    // Told once a level, though the hook runs at both changes.
    const std::string told = "Workshop: food can be turned into wood";
    const size_t first = ready.find(told);
    ASSERT_NE(first, std::string::npos) << ready;
    // The second search starts one character after the first match, so finding nothing proves the
    // line was printed once.
    EXPECT_EQ(ready.find(told, first + 1), std::string::npos) << ready;

    // The profession is opened first, as a player would do before choosing one of its recipes.
    panel->OnProfessionButton(Button(111), ui::ButtonEvent_Clicked);
    // Taken before the recipe runs, so the gain of 5 is measured against whatever wood the level
    // started with.
    const int wood = scene->GetResources().GetCount(E_RESOURCE_WOOD);
    testing::internal::CaptureStdout();
    panel->OnRecipeButton(panel->GetViews()[1].recipes[2].button, ui::ButtonEvent_Clicked);
    const std::string made = testing::internal::GetCapturedStdout();
    EXPECT_NE(made.find("Workshop: food was turned into wood"), std::string::npos) << made;
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_WOOD), wood + 5);
}

// Step 9 (skippable) opens with the level and leads to 11; the configuration points 11 at the
// toolmaker's button and 12 at its recipe that turns food into wood.
TEST_F(CraftLevelTest, TheBuildingsLevelOpensTheWorkshopsTutorialOnTheCraftingButtons) {
    const std::string output = StartLevel(4);
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
    CTutorialWindow* tutorial = CTutorialWindow::GetExisting();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetParent(), scene->GetWindowsLayer());
    EXPECT_EQ(tutorial->GetCurrentStep(), 9);
    EXPECT_EQ(tutorial->GetNextStep(), 11);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    EXPECT_NE(tutorial->GetSkipButton(), nullptr);
    // Each step's widget is a child of the window tagged with the step's number.
    for (int step : {9, 11, 12, 13}) EXPECT_NE(tutorial->GetChildByTag(step, false), nullptr) << step;

    // Steps are shown directly instead of being reached by play. The chain runs 9, 11, 12, 13:
    // step 9 has no target, while 11 and 12 must find theirs among the live crafting buttons.
    tutorial->ShowStep(11, nullptr, -1);
    EXPECT_EQ(tutorial->GetTarget(), Button(111));
    EXPECT_EQ(tutorial->GetNextStep(), 12);
    tutorial->ShowStep(12, nullptr, -1);
    EXPECT_EQ(tutorial->GetTarget(), scene->GetCraftManager()->GetViews()[1].recipes[2].button);
    EXPECT_EQ(tutorial->GetNextStep(), 13);
}

}  // namespace
