// The sample boosters on the sample HUD, as a level start makes them.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "SampleLevelTest.h"
#include "gameplay/BoosterWindow.h"
#include "gameplay/GameBoosterManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using scripted_level::ErrorLines;

namespace {

// Starts the buildings level and checks which boosters the HUD shows, what a script's activation
// changes, and what the booster window displays. The first two cases go through the scene's
// booster manager, which holds the state of each booster, its button and, for some, the widget
// that swaps a pair. Activation also brings up the shared window in the scene's windows layer. The
// last case starts no level and fills that window directly.
class BoosterLevelTest : public scripted_level::SampleLevelTest {};

TEST_F(BoosterLevelTest, TheBuildingsLevelWearsTheAvailableFirstOfEachPairOnTheHud) {
    const std::string output = StartLevel(4);
    // Only error lines that mention boosters fail the case; others from the level start are let
    // through.
    for (const std::string& line : ErrorLines(output)) EXPECT_EQ(line.find("Boosters"), std::string::npos) << line;
    CGameBoosterManager* manager = scene->GetBoosterManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetParent(), scene->GetUpdateContainer());
    EXPECT_EQ(manager->GetBoostersCount(), 11);
    QVX::stratum::ui::CBaseWidget* panel = scene->GetBoosterPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> shown;
    // The ids are gathered in the manager's own iteration order, so the list expected below
    // depends on order as well as on content.
    for (const auto& [id, booster] : manager->GetBoosters()) {
        ASSERT_NE(booster.button, nullptr) << id;
        EXPECT_EQ(booster.button->GetParent(), panel) << id;
        EXPECT_NE(booster.fill, nullptr) << id;
        EXPECT_NE(booster.burst, nullptr) << id;
        if (booster.button->IsVisible()) shown.push_back(id);
    }
    // The crown and the factory bell come with level 5, so their pairs' swaps stay hidden.
    EXPECT_EQ(shown, (std::vector<std::string>{"clock", "hands", "hat", "ring"}));
    for (QVX::stratum::ui::CBaseWidget* child : panel->GetChildren()) {
        // Swap widgets share the panel with the booster buttons and are told apart by this tag
        // alone.
        if (child->GetTag() == CGameBoosterManager::kPairTag) {
            EXPECT_FALSE(child->IsVisible()) << child->GetName();
        }
    }
    // Visible and active are separate states: clock, hands and hat are on show at this point, yet
    // only the ring of the ids checked here is active.
    EXPECT_TRUE(manager->IsBoosterActive("ring"));
    for (const char* id : {"hat", "hands", "clock", "boots", "shoes", "coat", "medal"})
        EXPECT_FALSE(manager->IsBoosterActive(id)) << id;
}

TEST_F(BoosterLevelTest, AScriptsActivationPresentsTheBoosterAndShowsItsPairsSwap) {
    StartLevel(4);
    CGameBoosterManager* manager = scene->GetBoosterManager();
    ASSERT_NE(manager, nullptr);
    // The crown must start out inactive, or the checks after the script would pass without the
    // script having done anything.
    ASSERT_FALSE(manager->GetBooster("crown")->activated);
    const std::string output = RunOn(nullptr, "g_GameHelper:ActivateBooster('crown')");
    EXPECT_TRUE(ErrorLines(output).empty()) << output;
    EXPECT_TRUE(manager->GetBooster("crown")->activated);
    QVX::stratum::ui::CBaseWidget* swap = manager->GetBooster("crown")->pairWidget;
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->GetName(), "3_6");
    EXPECT_TRUE(swap->IsVisible());
    CBoosterWindow* window = CBoosterWindow::GetShared();
    EXPECT_EQ(window->GetParent(), scene->GetWindowsLayer());
    EXPECT_TRUE(window->IsShown());
    // A second activation finds the window attached already: it is there once, not twice.
    EXPECT_TRUE(ErrorLines(RunOn(nullptr, "g_GameHelper:ActivateBooster('crown')")).empty());
    // Pending child changes are applied before counting, so that a second attachment still waiting
    // in the layer would be seen.
    scene->GetWindowsLayer()->ApplyPendingChanges();
    const auto& children = scene->GetWindowsLayer()->GetChildren();
    EXPECT_EQ(std::count(children.begin(), children.end(), window), 1);
    // The run's window would outlive the scene and this test's files; it goes with the scene.
    window->SetPersistent(false);

    // The output of these two runs is dropped, so the worn flags are the only evidence that the
    // calls worked.
    RunOn(nullptr, "g_GameHelper:WearBooster('crown')");
    EXPECT_TRUE(manager->GetBooster("crown")->worn);
    RunOn(nullptr, "g_GameHelper:UnwearBooster('hat')");
    EXPECT_FALSE(manager->GetBooster("hat")->worn);
}

TEST_F(BoosterLevelTest, TheWindowShowsTheBoostersTitleTextAndBigIcon) {
    CBoosterWindow* window = CBoosterWindow::GetShared();
    // No level start attaches the window here, so it goes on the fixture's list of widgets.
    made.push_back(window);
    EXPECT_TRUE(window->IsPersistent());
    window->ShowBooster("crown");
    auto* title = dynamic_cast<QVX::stratum::ui::CTextWidget*>(window->GetTitle());
    auto* text = dynamic_cast<QVX::stratum::ui::CTextWidget*>(window->GetText());
    auto* icon = dynamic_cast<QVX::stratum::ui::CImageWidget*>(window->GetIcon());
    // Each cast gives null if the window uses another widget class there, and the case must stop
    // before using it.
    ASSERT_TRUE(title && text && icon);
    EXPECT_EQ(title->GetText(), strings.GetText("booster_crown_title"));
    EXPECT_EQ(text->GetText(), strings.GetText("booster_crown_text"));
    // A title key absent from the string table could give the same fallback text on both sides of
    // the comparison above, which would then pass; this line rules that out.
    EXPECT_NE(title->GetText(), strings.GetDefaultText());
    EXPECT_EQ(icon->GetTexturePath(), "images/hud/tools/booster_crown_big.png");
}

}  // namespace
