// The level's story dialogue as the in-game scene makes it: one per level start, in the held
// container, and freed with its scene although it is persistent.
#include <gtest/gtest.h>

#include <string>

#include "SampleLevelTest.h"
#include "gameplay/DialogWindow.h"

namespace {

using QVX::stratum::ui::CBaseWidget;

class DialogLevelTest : public scripted_level::SampleLevelTest {};

TEST_F(DialogLevelTest, EachLevelStartPutsANewDialogueInTheHeldContainer) {
    EXPECT_EQ(scene->GetDialogWindow(), nullptr);
    StartLevel(1);
    CDialogWindow* window = scene->GetDialogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), scene->GetHeldContainer());
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(scene->GetHeldContainer()->IsUpdatable());
}

TEST_F(DialogLevelTest, FiftyLevelStartsKeepTheWidgetCountFlat) {
    auto& registry = widget_test::CWidgetRegistry::GetInstance();
    size_t liveAtFifth = 0;
    const size_t windowsBefore = CDialogWindow::GetInstanceCount();
    for (int round = 0; round < 50; ++round) {
        CSceneDuskmoor* level = CSceneDuskmoor::Create();
        level->SetLevelId(1);
        testing::internal::CaptureStdout();
        level->StartLevel(1);
        testing::internal::GetCapturedStdout();
        CDialogWindow* window = level->GetDialogWindow();
        ASSERT_NE(window, nullptr);
        // Half of them leave in the middle of a line.
        if (round % 2) {
            window->AddRemark(true, "dialog_level5_hero_1", 1.0f, "images/game/dialog/hero_glad.png");
            window->ShowDelayed(0.0f);
            level->GetHeldContainer()->SetUpdatable(true);
            // Only the held container runs: the pooled persons may hold pictures of an earlier
            // test's cache when one binary runs every test.
            CBaseWidget* held = level->GetHeldContainer();
            for (int f = 0; f < 50; ++f) {
                held->Update(0.02f);
                held->ApplyPendingChanges();
            }
            EXPECT_TRUE(window->IsLinePlaying());
        }
        level->Destroy();
        registry.Flush();
        ASSERT_EQ(CDialogWindow::GetInstanceCount(), windowsBefore) << round;
        if (round == 4) liveAtFifth = registry.GetLiveCount();
    }
    EXPECT_LE(registry.GetLiveCount(), liveAtFifth + 8);
}

}  // namespace
