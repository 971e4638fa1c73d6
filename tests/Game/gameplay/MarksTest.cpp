// The quest mark's looks, burst, bob and completion, and the help mark's timed showing.
#include <gtest/gtest.h>

#include <cmath>

#include "HudTestSupport.h"
#include "gameplay/HelpMark.h"
#include "gameplay/QuestMark.h"
#include "particles/EmmiterWidget.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

// Holds a root with one quest mark under it, rebuilt before each test. The base SetUp runs first
// because Make belongs to it, and the ASSERTs end a test early if a look or the burst is absent,
// so the test bodies can dereference them without checks.
class MarksTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        root = Make("root");
        quest = CQuestMark::Create();
        root->AddChild(quest);
        ASSERT_NE(quest->GetWaitingLook(), nullptr);
        ASSERT_NE(quest->GetReadyLook(), nullptr);
        ASSERT_NE(quest->GetBurst(), nullptr);
    }
    int Burst() const { return quest->GetBurst()->GetLiveCount(); }

    CBaseWidget* root = nullptr;
    CQuestMark* quest = nullptr;
};

TEST_F(MarksTest, AQuestMarkStartsWaiting) {
    EXPECT_TRUE(quest->GetWaitingLook()->IsVisible());
    EXPECT_FALSE(quest->GetReadyLook()->IsVisible());
    EXPECT_FALSE(quest->IsReady());
    EXPECT_FALSE(quest->IsComplete());
    EXPECT_EQ(Burst(), 0);
}

TEST_F(MarksTest, SetReadyTwiceBurstsOnce) {
    quest->SetReady();
    EXPECT_TRUE(quest->GetReadyLook()->IsVisible());
    EXPECT_FALSE(quest->GetWaitingLook()->IsVisible());
    // No Run stands between SetReady and this check, so the burst has to emit its full count at
    // once, not over several frames.
    EXPECT_EQ(Burst(), quest->GetBurst()->GetCount());
    EXPECT_GT(Burst(), 0);
    EXPECT_EQ(quest->GetBurst()->GetPosition().y, quest->GetReadyLook()->GetPosition().y);
    // Emptied first, so a second burst would show as a count above zero.
    quest->GetBurst()->ClearParticles();
    quest->SetReady();
    EXPECT_EQ(Burst(), 0);
    // Waiting again, the next ready bursts again.
    quest->SetUnready();
    quest->SetReady();
    EXPECT_GT(Burst(), 0);
}

TEST_F(MarksTest, InstantReadyShowsTheReadyLookWithoutABurst) {
    quest->SetInstantReady();
    EXPECT_TRUE(quest->GetReadyLook()->IsVisible());
    EXPECT_FALSE(quest->GetWaitingLook()->IsVisible());
    EXPECT_TRUE(quest->IsReady());
    EXPECT_EQ(Burst(), 0);
}

TEST_F(MarksTest, SetUnreadyWakesAHiddenMark) {
    // All three flags are set against the mark, so SetUnready has to restore visibility, input and
    // updating by itself. SetInstantReady comes last to give it a ready look to undo.
    quest->SetVisible(false);
    quest->SetDisabled(true);
    quest->SetUpdatable(false);
    quest->SetInstantReady();
    quest->SetUnready();
    EXPECT_TRUE(quest->GetWaitingLook()->IsVisible());
    EXPECT_FALSE(quest->GetReadyLook()->IsVisible());
    EXPECT_TRUE(quest->IsVisible());
    EXPECT_FALSE(quest->IsDisabled());
    EXPECT_TRUE(quest->IsUpdatable());
}

TEST_F(MarksTest, BothLooksBobTogetherWithoutEnd) {
    const float waiting = quest->GetWaitingLook()->GetPosition().y;
    const float ready = quest->GetReadyLook()->GetPosition().y;
    // One kBobSeconds takes the looks 10 units up in y value terms, from y to y - 10, and the next
    // brings them back, so a full bob lasts twice the constant.
    Run(root, CQuestMark::kBobSeconds);
    EXPECT_NEAR(quest->GetWaitingLook()->GetPosition().y, waiting - 10.0f, 0.2f);
    EXPECT_NEAR(quest->GetReadyLook()->GetPosition().y, ready - 10.0f, 0.2f);
    Run(root, CQuestMark::kBobSeconds);
    EXPECT_NEAR(quest->GetWaitingLook()->GetPosition().y, waiting, 0.2f);
    // Long after, still bobbing, the two together.
    Run(root, 10.0f);
    const float before = quest->GetWaitingLook()->GetPosition().y;
    Run(root, 0.4f);
    const float after = quest->GetWaitingLook()->GetPosition().y;
    // Two samples 0.4 seconds apart must differ by over 1 unit, which a bob that had stopped could
    // not give.
    EXPECT_GT(std::fabs(after - before), 1.0f);
    EXPECT_GE(after, waiting - 10.0f - 1e-3f);
    EXPECT_LE(after, waiting + 1e-3f);
    // Offsets from the starting heights are compared, not the heights, so the looks may start at
    // different y and still count as moving together.
    EXPECT_NEAR(quest->GetReadyLook()->GetPosition().y - ready, after - waiting, 1e-3f);
}

TEST_F(MarksTest, AfterSetCompleteNothingActs) {
    // Hidden beforehand because SetUnready would otherwise wake the mark; staying hidden shows
    // that completion turned that call into nothing.
    quest->SetVisible(false);
    quest->SetComplete();
    EXPECT_TRUE(quest->IsComplete());
    quest->SetUnready();
    EXPECT_FALSE(quest->IsVisible());
    quest->SetReady();
    quest->SetInstantReady();
    EXPECT_FALSE(quest->IsReady());
    EXPECT_TRUE(quest->GetWaitingLook()->IsVisible());
    EXPECT_FALSE(quest->GetReadyLook()->IsVisible());
    EXPECT_EQ(Burst(), 0);
}

TEST_F(MarksTest, CompleteFadesBothLooksOutWhileTheyScale) {
    // Taken before completion starts. It serves as the starting scale of both looks, and
    // kCompleteScale is added to it, not multiplied.
    const float scale = quest->GetWaitingLook()->GetScale().x;
    quest->SetComplete();
    Run(root, 0.5f);
    for (CBaseWidget* look : {quest->GetWaitingLook(), quest->GetReadyLook()}) {
        EXPECT_EQ(look->GetColor().GetA(), 0);
        EXPECT_NEAR(look->GetScale().x, scale + CQuestMark::kCompleteScale, 0.02f);
    }
}

TEST_F(MarksTest, AHelpMarkFadesInStaysFiveSecondsAndHides) {
    CHelpMark* help = CHelpMark::Create();
    root->AddChild(help);
    ASSERT_NE(help->GetFadedPart(), nullptr);
    ASSERT_NE(help->GetArrow(), nullptr);
    help->SetVisible(false);
    help->SetUpdatable(false);
    help->Show();
    EXPECT_TRUE(help->IsVisible());
    EXPECT_TRUE(help->IsUpdatable());
    // Show resets the alpha to 0 at once, and half a second later it has reached 255.
    EXPECT_EQ(help->GetFadedPart()->GetColor().GetA(), 0);
    Run(root, 0.5f);
    EXPECT_EQ(help->GetFadedPart()->GetColor().GetA(), 255);
    // Showing it again while it shows changes nothing.
    const size_t children = help->GetChildren().size();
    help->Show();
    // Queued changes are applied before counting, so a child added by the second Show could not go
    // unnoticed.
    root->ApplyPendingChanges();
    EXPECT_EQ(help->GetChildren().size(), children);
    // The clock stands at 0.5 + 4.3 = 4.8 seconds here, still within the showing; the next 0.8
    // take it to 5.6, past the end.
    Run(root, 4.3f);
    EXPECT_TRUE(help->IsVisible());
    Run(root, 0.8f);
    EXPECT_FALSE(help->IsVisible());
    EXPECT_FALSE(help->IsUpdatable());
    // Shown anew later.
    help->Show();
    EXPECT_TRUE(help->IsVisible());
}

}  // namespace
