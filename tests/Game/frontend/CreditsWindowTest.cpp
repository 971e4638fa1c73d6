// The credits, collection, sticker and trophy windows over the sample layouts.
#include "frontend/CreditsWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FrontEndWindowTestSupport.h"
#include "MemoryFileSystem.h"
#include "core/StringUtils.h"
#include "gameplay/ConfirmWindow.h"
#include "helpers/ActionQueue.h"
#include "ui/ImageWidget.h"

namespace front_end_test {
namespace {

// The tests share one credits window, opened through the front-end slot and closed by a click on
// its own button, so that the window's whole path is covered. The closed count tells how often the
// callback ran.
class CreditsWindowTest : public FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        InstallFrontEndWindows();
        credits = CCreditsWindow::GetInstance();
    }
    void Open(bool finalMessage = false) {
        SFrontEndWindows::Get().showCredits(finalMessage, [this] { ++closed; });
        // One frame puts the opening into effect, and the scroll has then already moved a little;
        // position checks right after it need a tolerance.
        Frame();
    }
    void Close() {
        Click(credits->GetChildByTag(CCreditsWindow::kCloseTag, true));
        // Leaves time for the hide to end, after which the callback has run and the window is off
        // its parent.
        Run(0.3f);
    }
    // Smaller values are higher on the canvas, so a rising scroll counts down.
    float ScrollY() const { return credits->GetScrollBox()->GetPosition().y; }

    CCreditsWindow* credits = nullptr;
    int closed = 0;
};

TEST_F(CreditsWindowTest, TheScrollRisesFromBelowTheCanvasAndRestartsThereOnEveryOpening) {
    // Set before the window opens, so that the notice is there when the text is filled in.
    app.GetConfigStore().SetString(CCreditsWindow::kNoticeKey, "Made up by nobody");
    Open();
    EXPECT_TRUE(credits->IsShown());
    // No show animation: there at once.
    EXPECT_EQ(credits->GetColor().GetA(), 255);
    EXPECT_NEAR(ScrollY(), CCreditsWindow::kCanvasHeight, 2.0f);
    // A third of the 30 s round, so 768 / 3 = 256 units.
    Run(10.0f);
    // 768 units in 30 s.
    EXPECT_NEAR(ScrollY(), CCreditsWindow::kCanvasHeight - 256.0f, 4.0f);
    EXPECT_EQ(TextOf(credits, CCreditsWindow::kNoticeTag), u"Made up by nobody");
    Close();
    Open();
    // The first opening had scrolled down to about 512. Being back near 768 shows that the scroll
    // starts over rather than going on.
    EXPECT_NEAR(ScrollY(), CCreditsWindow::kCanvasHeight, 2.0f);
    EXPECT_EQ(credits->GetScrollQueue()->GetRepeatType(), QVX::stratum::helpers::RepeatType_Unlimited);
}

TEST_F(CreditsWindowTest, EachStepShowsOnePictureOfEachGroupAndTheNextComesFiveSecondsLater) {
    Open();
    Run(1.0f);
    CBaseWidget* a = credits->GetShownA();
    CBaseWidget* b = credits->GetShownB();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The parent's tag proves that each picture comes from its own group.
    EXPECT_EQ(a->GetParent()->GetTag(), CCreditsWindow::kGroupATag);
    EXPECT_EQ(b->GetParent()->GetTag(), CCreditsWindow::kGroupBTag);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(a->GetColor().GetA(), 255);
    // Only the drawn picture of a group shows.
    for (CBaseWidget* group : {a->GetParent(), b->GetParent()})
        for (CBaseWidget* picture : group->GetChildren())
            if (picture != a && picture != b) {
                EXPECT_FALSE(picture->IsVisible());
            }
    // Many steps leave no finished queues behind.
    const size_t children = credits->GetChildren().size();
    // At five seconds a step this makes about twelve steps. The one extra child allowed below
    // covers a queue that is just being replaced.
    Run(60.0f);
    EXPECT_LE(credits->GetChildren().size(), children + 1);
    EXPECT_NE(credits->GetSlideQueue(), nullptr);
}

TEST_F(CreditsWindowTest, TheFinalMessageShowsOnceAndTheCloseCallbackRunsOnceAfterTheSave) {
    Open(true);
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    EXPECT_EQ(dialog->GetParent(), credits);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(TextOf(dialog, CConfirmWindow::kTitleTag), strings.GetText("lux_unlock_title"));
    // Showing the message uses up the flag, so a later opening does not repeat it.
    EXPECT_FALSE(credits->IsFinalMessage());
    Run(0.3f);
    Click(dialog->GetChildByTag(CConfirmWindow::kOkTag, true));
    Run(0.3f);
    EXPECT_EQ(dialog->GetParent(), nullptr);

    // The closed count each save found: the save comes first.
    std::vector<int> savedAt;
    app.GetPlayers().SetSaveStepHook([&savedAt, this](QVX::ESaveStep step) {
        // Several steps report during one save; taking a single kind gives one entry per save.
        if (step == QVX::ESaveStep::ProfileRenamed) savedAt.push_back(closed);
        return true;
    });
    Close();
    EXPECT_EQ(closed, 1);
    // The one entry is 0, so the profile was written while the callback had not run yet.
    EXPECT_EQ(savedAt, (std::vector<int> {0}));
    EXPECT_EQ(credits->GetParent(), nullptr);

    // Opened again without the flag and without a new callback: no message, nothing runs.
    credits->SetCloseCallback(nullptr);
    scenes->GetRoot()->AddChild(credits);
    credits->Show();
    Frame();
    EXPECT_FALSE(dialog->IsShown());
    Close();
    EXPECT_EQ(closed, 1);
    // The second closing saves again and finds the count at 1, left from the first; the old
    // callback did not run a second time.
    EXPECT_EQ(savedAt, (std::vector<int> {0, 1}));
}

TEST_F(CreditsWindowTest, AWindowChangeGivesTheCreditsAndTheirPictureGroupsTheCanvasSize) {
    Open();
    // The canvas is changed first, then the window is told, since it takes its new size from
    // there.
    canvas = Vector(1200.0f, 768.0f, 0.0f);
    credits->OnRenderChange(QVX::RENDER_CHANGE_AFTER);
    EXPECT_FLOAT_EQ(credits->GetSize().x, 1200.0f);
    EXPECT_FLOAT_EQ(credits->GetChildByTag(CCreditsWindow::kGroupATag, true)->GetSize().x, 1200.0f);
    EXPECT_FLOAT_EQ(credits->GetChildByTag(CCreditsWindow::kGroupBTag, true)->GetSize().x, 1200.0f);
}

// ---- layouts that would divide by zero or scroll nothing ----

struct BrokenCase {
    const char* name;
    const char* layout;
    // Text looked for anywhere in the output, so the rest of the message may change freely.
    const char* report;
    bool scrolls;
    // Separate from scrolls because one part of the window can be left out while the other goes on
    // working.
    bool slides;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class CreditsLayoutTest : public FrontEndWindowTest, public ::testing::WithParamInterface<BrokenCase> {
protected:
    void TearDown() override {
        files.files.clear();
        FrontEndWindowTest::TearDown();
    }
    MemoryFileSystem files;
};

TEST_P(CreditsLayoutTest, IsReportedAtInitAndThatPartIsLeftOut) {
    const BrokenCase& c = GetParam();
    files.files[CCreditsWindow::kLayout] = c.layout;
    // This cache lives for one test and reads the broken layout. The window made on it has to be
    // gone, and the services pointed elsewhere, before the function returns.
    QVX::CResourceManager cache(files);
    services.cache = &cache;
    // The capture surrounds the creation alone, so a report that came later, at showing, would not
    // count.
    testing::internal::CaptureStdout();
    // A window of its own, so the shared one never sees the broken layout.
    CCreditsWindow* window = CCreditsWindow::Create();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.report), std::string::npos) << out;
    scenes->GetRoot()->AddChild(window);
    window->Show();
    // Longer than the five seconds between pictures, so a step with an empty group would be
    // reached if it had been set up.
    Run(6.0f);
    EXPECT_EQ(window->GetScrollQueue() != nullptr, c.scrolls);
    EXPECT_EQ(window->GetShownA() != nullptr || window->GetShownB() != nullptr, c.slides);
    scenes->GetRoot()->RemoveChild(window);
    // Taken off its parent and made non-persistent before it is destroyed; the frame after that
    // completes the removal while the cache still exists.
    window->SetPersistent(false);
    window->Destroy();
    Frame();
    services.cache = &SRunFiles::Get().cache;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CreditsLayoutTest,
    ::testing::Values(
        BrokenCase {"EmptyGroups",
                    "<window><object type='container' tag='300'><object type='text' y='10'/></object>"
                    "<object type='container' tag='301'/><object type='container' tag='302'/></window>",
                    "no pictures in group 301", true, false},
        BrokenCase {"EmptyScrollBox",
                    "<window><object type='container' tag='300'/>"
                    "<object type='container' tag='301'><object type='container'/></object>"
                    "<object type='container' tag='302'><object type='container'/></object></window>",
                    "no entries in scroll box 300", false, true},
        BrokenCase {"NothingAtAll", "<window/>", "no entries in scroll box 300", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the notices ----

TEST_F(CreditsWindowTest, CollectionAndStickerFindsTellTheCountOfTheTotalWithTheFindSound) {
    app.GetConfigStore().SetInt("lux_stickers_count", 9);
    app.GetConfigStore().SetInt("lux_collection_count", 12);
    // Earlier sounds are dropped so that the count below belongs to this find.
    sounds.played.clear();
    // No window is opened by the test: recording the find on the profile is what brings up the
    // notice.
    profile->AddFoundSticker("sticker_cacao");
    CStickerWindow* sticker = CStickerWindow::GetInstance();
    EXPECT_TRUE(sticker->IsShown());
    EXPECT_EQ(sticker->GetParent(), scenes->GetRoot());
    EXPECT_EQ(sticker->GetLayer(), CConfirmWindow::kRaisedLayer);
    EXPECT_EQ(TextOf(sticker, CNoticeWindow::kMessageTag), u"Found 1 of 9");
    EXPECT_EQ(sticker->GetImage()->GetTexturePath(), "images/lux/stickers/sticker_cacao.png");
    EXPECT_GE(Played(CNoticeWindow::kOpenSound), 1);

    // Both finds come without a frame between them, and the text has to tell the later count, 2 of
    // 12.
    profile->AddFoundCollectionItem("a");
    profile->AddFoundCollectionItem("b");
    CCollectionWindow* collection = CCollectionWindow::GetInstance();
    EXPECT_TRUE(collection->IsShown());
    EXPECT_EQ(TextOf(collection, CNoticeWindow::kMessageTag), u"Found 2 of 12");
    EXPECT_EQ(collection->GetOpenSound(), CNoticeWindow::kOpenSound);
    Click(collection->GetChildByTag(CNoticeWindow::kCloseTag, true));
    Run(0.3f);
    EXPECT_EQ(collection->GetParent(), nullptr);
}

TEST_F(CreditsWindowTest, TwoTrophiesEarnedATenthApartShowOneAfterTheOtherInOrder) {
    CTrophyWindow* window = CTrophyWindow::GetInstance();
    STrophyState first {"trophy_5", 1, 1, true};
    STrophyState second {"trophy_6", 1, 1, true};
    profile->ShowTrophy(first);
    Run(0.1f);
    // The first trophy has been up for 0.1 s, so this one has to wait and must not replace what is
    // shown.
    profile->ShowTrophy(second);
    EXPECT_EQ(window->GetTrophyId(), "trophy_5");
    EXPECT_EQ(TextOf(window, CNoticeWindow::kTitleTag), strings.GetText("trophy_5_title"));
    EXPECT_EQ(TextOf(window, CNoticeWindow::kMessageTag), strings.GetText("trophy_5_description"));
    EXPECT_EQ(window->GetImage()->GetTexturePath(), "images/hud/trophies/trophy_5.png");
    Run(0.3f);
    Click(window->GetChildByTag(CNoticeWindow::kCloseTag, true));
    EXPECT_EQ(window->GetTrophyId(), "trophy_5") << "the next waits for the hide to end";
    // Once the hide has ended, the same window comes back with the waiting trophy.
    Run(0.3f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetTrophyId(), "trophy_6");
    EXPECT_EQ(TextOf(window, CNoticeWindow::kTitleTag), strings.GetText("trophy_6_title"));
    EXPECT_EQ(window->GetParent(), scenes->GetRoot());
    Click(window->GetChildByTag(CNoticeWindow::kCloseTag, true));
    Run(0.3f);
    EXPECT_EQ(window->GetParent(), nullptr);
    // With both closed the window has to count as free, or the next trophy would wait behind
    // nothing.
    EXPECT_FALSE(CRunnerPlayer::IsTrophyWindowBusy());
}

TEST_F(CreditsWindowTest, ATrophyAfterTheWindowWasLetGoIsShownInANewOne) {
    // The window is made at the first trophy; one let go in between (a scene's clean-up, a
    // test's) leaves the next trophy a new window rather than a queue nobody shows.
    profile->ShowTrophy(STrophyState {"trophy_5", 1, 1, true});
    CTrophyWindow* first = CTrophyWindow::GetInstance();
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->GetTrophyId(), "trophy_5");
    Run(0.3f);
    Click(first->GetChildByTag(CNoticeWindow::kCloseTag, true));
    Run(0.3f);
    // Let go after it has closed and with no trophy waiting, so the next one starts from nothing.
    CTrophyWindow::ReleaseShared();
    Run(0.1f);
    profile->ShowTrophy(STrophyState {"trophy_6", 1, 1, true});
    // Fetched again because the pointer from before the release is no longer valid.
    CTrophyWindow* second = CTrophyWindow::GetInstance();
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(second->GetTrophyId(), "trophy_6");
    EXPECT_EQ(TextOf(second, CNoticeWindow::kTitleTag), strings.GetText("trophy_6_title"));
}

}  // namespace
}  // namespace front_end_test
