// The preloader's bar and percentage on the fake clock, fed by a progress cell of the test's own
// in place of the loader thread: how the bar follows, the one end, missing layout parts, and
// where the chain goes when the configuration names no scene.
#include "frontend/ScenePreloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "OutputLines.h"
#include "StartChainSupport.h"
#include "core/StringUtils.h"
#include "frontend/LoaderThread.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

namespace {

// Runs the preloader scene against a progress cell the test writes by hand, so the bar's movement
// and its end can be checked to the frame. SetUp installs a loader start that hands out the shared
// cell, and Start then creates the scene and makes it current. Tests write the cell's target, move
// the fake clock and read back the bar, the text and the count of next scenes made. The
// parameterised cases reuse this fixture but change the configured next scene before Start.
class ScenePreloaderTest : public start_chain::StartChainTest {
protected:
    void SetUp() override {
        StartChainTest::SetUp();
        // Must be in place before Start, since the scene gets its progress cell through this hook
        // instead of from a thread.
        CScenePreloader::SetLoaderStart([this] { return progress; });
        m_app.GetConfigStore().SetString(CScenePreloader::kNextSceneKey, kNextScene);
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture goes away.
        CScenePreloader::SetLoaderStart(nullptr);
        StartChainTest::TearDown();
    }

    CScenePreloader* Start() {
        CScenePreloader* preloader = CScenePreloader::Create();
        scenes->SetScene(preloader);
        return preloader;
    }
    static std::string Percent(const CScenePreloader* preloader) {
        return QVX::Utf16ToUtf8(preloader->GetPercentText()->GetText());
    }

    // Shared with the scene through the loader start; writing target here is what a loader would
    // do.
    std::shared_ptr<SLoadProgress> progress = std::make_shared<SLoadProgress>();
};

TEST_F(ScenePreloaderTest, TheBarFollowsTheTargetAtOneBarASecondAndNeverPassesIt) {
    CScenePreloader* preloader = Start();
    ASSERT_NE(preloader->GetBar(), nullptr);
    ASSERT_NE(preloader->GetPercentText(), nullptr);
    progress->target = 0.5f;
    Advance(0.2);
    EXPECT_NEAR(preloader->GetShownProgress(), 0.2f, 1e-4f);
    EXPECT_NEAR(preloader->GetBar()->GetPercent(), 0.2f, 1e-4f);
    // At one bar a second the bar would reach 0.2 + 0.5 = 0.7, so it has to stop at the target. It
    // lands there exactly, hence the exact comparison, while 0.2 above is a sum of frame steps and
    // needs a tolerance.
    Advance(0.5);
    EXPECT_EQ(preloader->GetShownProgress(), 0.5f);
    EXPECT_EQ(preloader->GetBar()->GetPercent(), 0.5f);
    EXPECT_EQ(Percent(preloader), "50%");
}

TEST_F(ScenePreloaderTest, AFrameLongerThanTheDistanceLandsTheBarOnTheTarget) {
    CScenePreloader* preloader = Start();
    progress->target = 0.55f;
    preloader->Update(5.0f);
    EXPECT_EQ(preloader->GetShownProgress(), 0.55f);
    EXPECT_EQ(preloader->GetBar()->GetPercent(), 0.55f);
    EXPECT_EQ(Percent(preloader), "55%");
}

// Frames that overshoot 1 still end on "100%", and the end runs once: the cover, then the next scene.
TEST_F(ScenePreloaderTest, FullShowsOneHundredOnceThenTheCoverAndTheNextSceneOnce) {
    CScenePreloader* preloader = Start();
    QVX::stratum::ui::CBaseWidget* cover = preloader->GetChildByTag(CScenePreloader::kCoverTag, false);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetColor().GetA(), 0);
    progress->target = 0.97f;
    Advance(1.0);
    ASSERT_EQ(Percent(preloader), "97%");
    progress->target = 1.0f;
    // 0.97 + 0.3 would be 1.27; the bar and text must stop at full while the shown progress takes
    // the finished mark.
    preloader->Update(0.3f);
    EXPECT_EQ(Percent(preloader), "100%");
    EXPECT_EQ(preloader->GetBar()->GetPercent(), 1.0f);
    EXPECT_EQ(preloader->GetShownProgress(), CScenePreloader::kFinished);
    // 0.5 s, the cover's 0.3 s fade, 0.1 s; the queue takes a frame or two between its steps.
    for (int i = 0; i < 16; ++i) {
        // Sixteen turns of 50 ms make 0.8 s, just short of the 0.9 s the end takes, so the next
        // scene must not exist yet.
        Turn(50.0);
        EXPECT_EQ(Percent(preloader), "100%");
        EXPECT_EQ(nextMade, 0) << i;
    }
    Advance(0.5);
    EXPECT_GE(cover->GetColor().GetA(), 250);
    EXPECT_EQ(nextMade, 1);
    Advance(1.0);
    EXPECT_EQ(nextMade, 1);
}

TEST_F(ScenePreloaderTest, MissingLayoutPartsAreReportedOnceAndTheEndStillComes) {
    // A screen with no children, put in place before Start creates the scene from it.
    fs.files[CScenePreloader::kLayout] = "<screen name='preloader' width='1024' height='768'/>";
    testing::internal::CaptureStdout();
    CScenePreloader* preloader = Start();
    progress->target = 1.0f;
    Advance(3.0);
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(preloader->GetBar(), nullptr);
    EXPECT_EQ(preloader->GetPercentText(), nullptr);
    // Three lines after three seconds of frames show that a missing part is reported once, not at
    // each update.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("100"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("101"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("200"), std::string::npos) << errors[2];
    EXPECT_EQ(nextMade, 1);
}

struct SChainCase {
    const char* name;
    const char* configured;  // null: absent
};

void PrintTo(const SChainCase& c, std::ostream* os) { *os << c.name; }

class ScenePreloaderChain : public ScenePreloaderTest, public ::testing::WithParamInterface<SChainCase> {};

TEST_P(ScenePreloaderChain, AnUnusableNextSceneIsReportedAndTheTitleFollows) {
    int titles = 0;
    scenes->RegisterScene(CScenePreloader::kFallbackScene, [&] {
        ++titles;
        return QVX::stratum::ui::CBaseWidget::Create();
    });
    // SetUp has already configured a usable scene, so the absent case must replace the whole
    // store; leaving the key alone would keep that scene.
    if (GetParam().configured)
        m_app.GetConfigStore().SetString(CScenePreloader::kNextSceneKey, GetParam().configured);
    else
        m_app.GetConfigStore() = QVX::CValuesStore();
    Start();
    progress->target = 1.0f;
    testing::internal::CaptureStdout();
    Advance(3.0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The registered maker refers to the local counter, so it is replaced before the test returns.
    scenes->RegisterScene(CScenePreloader::kFallbackScene, nullptr);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(nextMade, 0);
    EXPECT_NE(out.find(CScenePreloader::kNextSceneKey), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Configured, ScenePreloaderChain,
                         ::testing::Values(SChainCase{"Absent", nullptr}, SChainCase{"Empty", ""},
                                           SChainCase{"Unregistered", "no_such_scene"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
