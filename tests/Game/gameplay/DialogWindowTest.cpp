// The story dialogue on the fake clock: lines slide in, stay their time and slide out one after
// another, a release skips, a delayed show waits under the parent, a new dialogue drops the old.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "HudTestSupport.h"
#include "core/StringUtils.h"
#include "gameplay/DialogWindow.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
namespace ui = QVX::stratum::ui;

namespace {

// The same frame in milliseconds for the clock and in seconds for the sums; change both together.
constexpr double kFrameMs = 20.0;
constexpr float kFrame = 0.02f;
// Each step of an action queue may take a frame or two of its own.
constexpr float kSteps = 0.15f;
const char* const kHero = "images/game/dialog/hero.png";
const char* const kHeroGlad = "images/game/dialog/hero_glad.png";
const char* const kCompanion = "images/game/dialog/companion.png";
const char* const kMaster = "images/game/dialog/master.png";
const char* const kLineA = "dialog_level5_hero_1";
const char* const kLineB = "dialog_level5_companion_1";
const char* const kLineC = "dialog_level5_master_1";

// The window hangs under a root that receives the frames and the mouse releases. Tests move time
// with Turn, directly or through Until and Wait, and then look at the window's bubbles and
// portraits.
class DialogWindowTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        root = Make("root");
        root->SetCatchTouch(true);
        root->SetSizeF(1024, 768, 0);
        window = CDialogWindow::Create();
        root->AddChild(window);
        // Ties the root's updates to the clock: the callback passes the application's frame time
        // on to the whole tree, so tests need no Frame calls of their own.
        m_app.SetUpdateCallback([this] { Frame(root, static_cast<float>(m_app.GetFrameTime())); });
    }
    void TearDown() override {
        // The window is freed here, before the base class cleans up. A test that has freed it
        // already must set the member to null, or it would be freed twice.
        CDialogWindow::Free(window);
        HudTest::TearDown();
    }
    // Turns of the fake clock until the condition holds; the seconds that took, or -1.
    float Until(const std::function<bool()>& done, float limit = 10.0f) {
        float elapsed = 0.0f;
        // The condition is tested before the first turn, so a state already reached gives 0.
        // Otherwise the result grows in steps of 0.02 seconds, and -1 means the limit passed
        // first.
        while (!done()) {
            if (elapsed > limit) return -1.0f;
            Turn(kFrameMs);
            elapsed += kFrame;
        }
        return elapsed;
    }
    void Wait(float seconds) {
        // Rounds up to whole frames: 0.15 seconds take 8 turns, or 0.16 seconds. The small margin
        // keeps float error from adding a turn when the time is an exact number of frames.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Turn(kFrameMs);
    }
    // Home is where a bubble rests while its line is being read. Positions are compared with a
    // small tolerance because the slide computes them in floats.
    bool AtHome(bool left) const {
        const Vector at = window->GetBubble(left)->GetPosition(), home = window->GetBubbleHome(left);
        return std::fabs(at.x - home.x) < 0.01f && std::fabs(at.y - home.y) < 0.01f;
    }
    // One bubble height above home, the place where a slide in starts and a slide out ends. Only y
    // is compared.
    bool Raised(bool left) const {
        const Vector at = window->GetBubble(left)->GetPosition(), home = window->GetBubbleHome(left);
        return std::fabs(at.y - (home.y - window->GetBubble(left)->GetSize().y)) < 0.01f;
    }
    std::string Said(bool left) const { return QVX::Utf16ToUtf8(window->GetText(left)->GetText()); }
    // Takes a text id, not the text. It needs just a visible bubble with the right words, so it is
    // already true at the start of the slide in, while the bubble is still raised.
    bool Speaking(bool left, const char* id) {
        return window->GetBubble(left)->IsVisible() && Said(left) == Text(id);
    }
    // The seconds a bubble rests at its home, measured from its arrival.
    float StayAtHome(bool left) {
        // The first wait ends on the frame of arrival, so the second covers the whole stay. Called
        // with the bubble already at home, it would measure only what is left.
        EXPECT_GE(Until([&] { return AtHome(left); }), 0.0f);
        return Until([&] { return !AtHome(left); });
    }

    CBaseWidget* root = nullptr;
    CDialogWindow* window = nullptr;
};

// The pointers are asserted rather than expected, since the next lines use them. No dialogue has
// been set up yet, so this is the state straight after Create.
TEST_F(DialogWindowTest, LayoutGivesEveryPartHiddenAndPersistent) {
    for (bool left : {true, false}) {
        ASSERT_NE(window->GetPortrait(left), nullptr);
        ASSERT_NE(window->GetOverlay(left), nullptr);
        ASSERT_NE(window->GetBubble(left), nullptr);
        ASSERT_NE(window->GetText(left), nullptr);
        EXPECT_FALSE(window->GetBubble(left)->IsVisible());
    }
    ASSERT_NE(window->GetBackground(), nullptr);
    EXPECT_TRUE(window->IsPersistent());
    EXPECT_FALSE(window->IsEscClose());
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetLayer(), 1);
}

// Each Until goes on from the frame where the one before stopped, so the checks measure the phases
// in turn: opening, slide in, stay, slide out, then the same for the second line. Adding a wait
// between two of them would shorten the next measurement.
TEST_F(DialogWindowTest, TwoLinesStayTwoThenThreeSecondsThenTheWindowHides) {
    window->InitDialog(kHero, kCompanion);
    window->AddRemark(true, kLineA, 2.0f, "");
    window->AddRemark(false, kLineB, 3.0f, "");
    window->Show();
    // It opens from a vertical line.
    EXPECT_FLOAT_EQ(window->GetScale().x, 0.0f);
    EXPECT_EQ(window->GetColor().GetA(), 0);
    const float opening = Until([&] { return Speaking(true, kLineA); });
    EXPECT_NEAR(opening, CDialogWindow::kOpenStretchSeconds, kSteps);
    EXPECT_NEAR(window->GetScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(Raised(true));

    EXPECT_NEAR(Until([&] { return AtHome(true); }), CDialogWindow::kSlideSeconds, kSteps);
    EXPECT_NEAR(Until([&] { return !AtHome(true); }), 2.0f, kSteps);
    // The bubbles do not overlap in time: the second stays hidden until the first has slid all the
    // way out.
    EXPECT_FALSE(window->GetBubble(false)->IsVisible());
    EXPECT_NEAR(Until([&] { return Speaking(false, kLineB); }), CDialogWindow::kSlideSeconds, kSteps);
    EXPECT_TRUE(Raised(true));

    EXPECT_NEAR(StayAtHome(false), 3.0f, kSteps);
    EXPECT_TRUE(window->IsShown());
    EXPECT_NEAR(Until([&] { return !window->IsShown(); }), CDialogWindow::kSlideSeconds, kSteps);
    EXPECT_FALSE(window->IsLinePlaying());
    // Each line's queue went when it ended.
    Wait(0.5f);
    // Removed children leave the list when pending changes are applied. Counting before that could
    // still include the queues of the finished lines.
    root->ApplyPendingChanges();
    EXPECT_LE(window->GetChildren().size(), 8u);
}

// With a stay of 0 the bubble still makes both slides; it leaves home within a few frames of
// reaching it, and the window hides after the slide out.
TEST_F(DialogWindowTest, ALineOfNoSecondsSlidesInAndStraightOut) {
    window->AddRemark(true, kLineA, 0.0f, "");
    window->Show();
    ASSERT_GE(Until([&] { return Speaking(true, kLineA); }), 0.0f);
    EXPECT_LT(StayAtHome(true), kSteps);
    EXPECT_NEAR(Until([&] { return !window->IsShown(); }), CDialogWindow::kSlideSeconds, kSteps);
}

TEST_F(DialogWindowTest, AReleaseMidLineStartsTheNextLineAtOnce) {
    window->InitDialog(kHero, kCompanion);
    window->AddRemark(true, kLineA, 5.0f, kHeroGlad);
    window->AddRemark(false, kLineB, 5.0f, "");
    window->Show();
    ASSERT_GE(Until([&] { return Speaking(true, kLineA); }), 0.0f);
    // Mid cross-fade and mid slide.
    Wait(0.15f);
    ASSERT_TRUE(window->GetOverlay(true)->IsVisible());
    // No turn of the clock comes between this release and the checks below, so the skip must
    // finish within the call. The first bubble is put back up, its portrait gets the new picture
    // at full alpha, the overlay is hidden and the second line begins.
    EXPECT_EQ(root->OnMouseUp(Vector(500, 300, 0), 0), ui::ReturnCodes_Handled);
    EXPECT_TRUE(Raised(true));
    EXPECT_TRUE(Speaking(false, kLineB));
    EXPECT_TRUE(Raised(false));
    EXPECT_EQ(window->GetPortrait(true)->GetTexturePath(), kHeroGlad);
    EXPECT_EQ(window->GetPortrait(true)->GetColor().GetA(), 255);
    EXPECT_FALSE(window->GetOverlay(true)->IsVisible());
    // A line leaves the list when it starts to play, so the count is 0 although the second one is
    // still on screen.
    EXPECT_EQ(window->GetRemarkCount(), 0u);
    // The last line skipped hides the window.
    EXPECT_NEAR(Until([&] { return AtHome(false); }), CDialogWindow::kSlideSeconds, kSteps);
    // With no line left, the release hides the window at once, without waiting for a slide out.
    root->OnMouseUp(Vector(500, 300, 0), 0);
    EXPECT_FALSE(window->IsShown());
}

TEST_F(DialogWindowTest, PortraitsCrossFadeToTheirNewPictures) {
    window->InitDialog(kHero, kCompanion);
    // The first picture goes to the speaker's side, here the left, and the second to the other
    // side. Both fades run together.
    window->AddRemarkWithOppositeChange(true, kLineA, 2.0f, kHeroGlad, kMaster);
    window->Show();
    ASSERT_GE(Until([&] { return Speaking(true, kLineA); }), 0.0f);
    // The overlay carries the new picture while the portrait keeps the old one. When the fade ends
    // the portrait takes the picture over and the overlay is hidden, which the checks after 0.6
    // seconds confirm while the line is still on screen.
    EXPECT_EQ(window->GetOverlay(true)->GetTexturePath(), kHeroGlad);
    EXPECT_EQ(window->GetOverlay(false)->GetTexturePath(), kMaster);
    // Still the old pictures underneath until the new ones have faded in.
    EXPECT_EQ(window->GetPortrait(false)->GetTexturePath(), kCompanion);
    Wait(0.6f);
    for (bool left : {true, false}) {
        EXPECT_EQ(window->GetPortrait(left)->GetTexturePath(), left ? kHeroGlad : kMaster);
        EXPECT_EQ(window->GetPortrait(left)->GetColor().GetA(), 255);
        EXPECT_FALSE(window->GetOverlay(left)->IsVisible());
    }
}

TEST_F(DialogWindowTest, AnEmptyPortraitPathHidesThatSideAndALaterPathOnlyChangesThePicture) {
    window->InitDialog(kHero, "");
    EXPECT_TRUE(window->GetPortrait(true)->IsVisible());
    EXPECT_FALSE(window->GetPortrait(false)->IsVisible());
    // InitDialog with a path sets the picture but does not make a hidden side visible again.
    window->InitDialog(kHero, kMaster);
    EXPECT_EQ(window->GetPortrait(false)->GetTexturePath(), kMaster);
    EXPECT_FALSE(window->GetPortrait(false)->IsVisible());
}

TEST_F(DialogWindowTest, ADelayedShowWaitsUnderTheParentWhileTheWindowIsHidden) {
    window->AddRemark(true, kLineA, 1.0f, "");
    window->ShowDelayed(1.5f);
    // Leaves 0.1 of the 1.5 seconds. The countdown has to run on the root's frames, as the window
    // itself is still hidden.
    Wait(1.4f);
    EXPECT_FALSE(window->IsShown());
    EXPECT_NEAR(Until([&] { return window->IsShown(); }), 0.1f, kSteps);
    EXPECT_GE(Until([&] { return Speaking(true, kLineA); }), 0.0f);
}

TEST_F(DialogWindowTest, ADelayedShowOfAFreedWindowDoesNothing) {
    window->ShowDelayed(0.1f);
    // Free and Flush together delete the window before its 0.1 seconds are up, so the show comes
    // due with no window to act on. The member is cleared because TearDown frees it as well.
    CDialogWindow::Free(window);
    window = nullptr;
    widget_test::CWidgetRegistry::GetInstance().Flush();
    // Under ASan a show of the deleted window would be caught here.
    Wait(0.3f);
    EXPECT_EQ(CDialogWindow::GetInstanceCount(), 0u);
}

TEST_F(DialogWindowTest, ANewDialogueMidLinePlaysNothingOfTheOldOne) {
    window->InitDialog(kHero, kCompanion);
    window->AddRemark(true, kLineA, 2.0f, kHeroGlad);
    window->AddRemark(false, kLineB, 2.0f, "");
    window->AddRemark(true, kLineC, 2.0f, "");
    window->Show();
    ASSERT_GE(Until([&] { return Speaking(true, kLineA); }), 0.0f);
    // Interrupts the first line while it rests at home, with two more lines waiting, so both the
    // playing line and the list have something to drop.
    ASSERT_GE(Until([&] { return AtHome(true); }), 0.0f);
    ASSERT_TRUE(window->IsLinePlaying());
    window->InitDialog(kHero, "");
    EXPECT_EQ(window->GetRemarkCount(), 0u);
    EXPECT_FALSE(window->IsLinePlaying());
    // The old cross-fade does not overwrite the new picture later.
    EXPECT_EQ(window->GetPortrait(true)->GetTexturePath(), kHero);
    // 300 turns are 6 seconds, well past the 2 seconds the interrupted line had to stay. The frame
    // number in the message tells when an old line came up.
    for (int frame = 0; frame < 300; ++frame) {
        Turn(kFrameMs);
        ASSERT_FALSE(Speaking(false, kLineB)) << frame;
        ASSERT_NE(Said(true), Text(kLineC)) << frame;
    }
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetPortrait(true)->GetTexturePath(), kHero);

    // The same window must still play a line added after the interruption.
    window->AddRemark(true, kLineC, 1.0f, "");
    window->Show();
    EXPECT_GE(Until([&] { return Speaking(true, kLineC); }), 0.0f);
}

// The opening stretch runs to its end before the window finds nothing to say and hides.
TEST_F(DialogWindowTest, AnOpeningWithNoLinesHidesAgain) {
    window->Show();
    EXPECT_NEAR(Until([&] { return !window->IsShown(); }), CDialogWindow::kOpenStretchSeconds, kSteps);
}

TEST_F(DialogWindowTest, EscapeDoesNotCloseIt) {
    window->AddRemark(true, kLineA, 2.0f, "");
    window->Show();
    // Five frames in, so the key arrives while a dialogue is under way.
    Wait(0.1f);
    window->OnKeyUp(CDialogWindow::kEscapeKey);
    EXPECT_TRUE(window->IsShown());
}

}  // namespace
