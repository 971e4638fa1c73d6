// Level 6, scripted through the whole script helper, loaded headless: each part of its script
// reaches the game, and none of its Lua fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SampleLevelTest.h"
#include "gameplay/ArrayCallbacks.h"
#include "gameplay/BoosterWindow.h"
#include "gameplay/DialogWindow.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/GameResources.h"
#include "gameplay/TutorialWindow.h"
#include "objects/BasePathObject.h"
#include "scripting/GameLuaHelper.h"
#include "ui/ButtonWidget.h"

using scripted_level::Lines;

namespace {

namespace ui = QVX::stratum::ui;

// What the script runner prints for a failing chunk.
std::vector<std::string> ScriptErrors(const std::string& output) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(output))
        if (line.find("LUA:: ->") != std::string::npos || line.find("ERROR: ") != std::string::npos)
            errors.push_back(line);
    return errors;
}

bool Printed(const std::string& output, const std::string& line) {
    for (const std::string& l : Lines(output))
        if (l == line) return true;
    return false;
}

class FacadeLevelTest : public scripted_level::SampleLevelTest {
protected:
    void SetUp() override {
        SampleLevelTest::SetUp();
        const std::string output = StartLevel(6);
        ASSERT_EQ(ScriptErrors(output), std::vector<std::string>{}) << output;
    }
    // Captured like a level start, so a failing callback shows in the output.
    static std::string Capture(const std::function<void()>& run) {
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(FacadeLevelTest, TheStartSetsGoalsItemsTheTutorialStepAndTheDialogue) {
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->GetGoals().size(), 3u);
    EXPECT_EQ(scene->GetInventory().GetItemCount("rope"), 1);
    EXPECT_EQ(scene->GetInventory().GetItemCount("feather"), 2);

    // Step 14 is a "lua" step: its target is the wood pile the pile's own script registered.
    CBasePathObject* pile = CGameLuaHelper::GetInstance()->GetRegisteredObject("woodpile");
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->GetResourceId(), "resource_wood");
    const auto& objects = scene->GetField().GetObjects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), static_cast<IFieldObject*>(pile)), objects.end());
    CTutorialWindow* tutorial = CTutorialWindow::GetExisting();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetCurrentStep(), 14);
    EXPECT_EQ(tutorial->GetTarget(), pile);
    EXPECT_TRUE(tutorial->IsStepShown());

    // The dialogue waits in the held container for the start click, then comes up a second later.
    CDialogWindow* dialogue = scene->GetDialogWindow();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->GetRemarkCount(), 2u);
    EXPECT_FALSE(dialogue->IsShown());
    ui::CBaseWidget* held = scene->GetHeldContainer();
    held->SetUpdatable(true);
    for (int f = 0; f < 60; ++f) {
        held->Update(0.02f);
        held->ApplyPendingChanges();
    }
    EXPECT_TRUE(dialogue->IsShown());
}

TEST_F(FacadeLevelTest, OpeningTheCoverActivatesAndWearsTheShoes) {
    CGameBoosterManager* boosters = scene->GetBoosterManager();
    ASSERT_NE(boosters, nullptr);
    ASSERT_FALSE(boosters->GetBooster("shoes")->activated);
    const std::string output = Capture([] { CArrayCallbacks::RunHook("before_start_level", nullptr); });
    EXPECT_EQ(ScriptErrors(output), std::vector<std::string>{}) << output;
    EXPECT_TRUE(boosters->GetBooster("shoes")->activated);
    EXPECT_TRUE(boosters->GetBooster("shoes")->worn);
    CBoosterWindow* window = CBoosterWindow::GetShared();
    EXPECT_TRUE(window->IsShown());
    // The run's window would outlive the scene and this test's files; it goes with the scene.
    window->SetPersistent(false);
}

TEST_F(FacadeLevelTest, TheFirstStonesUnlockTheSandRecipeOnce) {
    CGameCraftManager* craft = scene->GetCraftManager();
    ASSERT_NE(craft, nullptr);
    ASSERT_EQ(craft->GetViews().size(), 3u);
    craft->RefreshAll();
    const SCraftRecipeView& sand = craft->GetViews()[2].recipes[2];
    EXPECT_FALSE(sand.available);
    std::string output = Capture([&] { scene->GetResources().Add(E_RESOURCE_STONE, 1); });
    EXPECT_FALSE(Printed(output, "Tailor: the sand recipe is unlocked")) << output;
    output = Capture([&] { scene->GetResources().Add(E_RESOURCE_STONE, 1); });
    EXPECT_EQ(ScriptErrors(output), std::vector<std::string>{}) << output;
    EXPECT_TRUE(Printed(output, "Tailor: the sand recipe is unlocked")) << output;
    craft->RefreshAll();
    EXPECT_TRUE(sand.available);
    output = Capture([&] { scene->GetResources().Add(E_RESOURCE_STONE, 1); });
    EXPECT_FALSE(Printed(output, "Tailor: the sand recipe is unlocked")) << output;
}

TEST_F(FacadeLevelTest, TheTailorsHooksTellWhatCanBeMadeAndWhatWasMade) {
    CGameCraftManager* craft = scene->GetCraftManager();
    ASSERT_NE(craft, nullptr);
    ASSERT_EQ(craft->GetViews().size(), 3u);
    // The start's food pays for feathers; the suit still wants sand.
    std::string output = Capture([&] {
        craft->RefreshAll();
        craft->RefreshAll();
    });
    EXPECT_EQ(ScriptErrors(output), std::vector<std::string>{}) << output;
    const std::vector<std::string> lines = Lines(output);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Tailor: feathers can be made"), 1) << output;
    EXPECT_FALSE(Printed(output, "Tailor: the scarecrow suit can be made")) << output;

    auto* tailor = dynamic_cast<ui::CButtonWidget*>(scene->GetChildByTag(112, true));
    ASSERT_NE(tailor, nullptr);
    craft->OnProfessionButton(tailor, ui::ButtonEvent_Clicked);
    output = Capture([&] { craft->OnRecipeButton(craft->GetViews()[2].recipes[1].button, ui::ButtonEvent_Clicked); });
    EXPECT_EQ(ScriptErrors(output), std::vector<std::string>{}) << output;
    EXPECT_TRUE(Printed(output, "Tailor: feathers were plucked")) << output;
    EXPECT_EQ(scene->GetInventory().GetItemCount("feather"), 4);
}

TEST_F(FacadeLevelTest, TheNextLevelHookClearsTheTutorialAndTheWinHookRuns) {
    CTutorialWindow* tutorial = CTutorialWindow::GetExisting();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetCurrentStep(), 14);
    std::string output = Capture([&] { CArrayCallbacks::RunHook("before_next_level", scene); });
    EXPECT_EQ(ScriptErrors(output), std::vector<std::string>{}) << output;
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);

    // Without a player the trophy and the find are only reported; the hook goes on to its end.
    output = Capture([] { CArrayCallbacks::RunHook("before_win", nullptr); });
    for (const std::string& line : ScriptErrors(output)) EXPECT_EQ(line.find("LUA:: ->"), std::string::npos) << line;
    EXPECT_EQ(RunOn(nullptr, "print(g_Array['won'])"), "true\n");
}

}  // namespace
