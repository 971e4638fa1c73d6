// The splash on the fake clock: which pictures play, in what order and for how long, what a
// click skips, and where the chain goes when the configuration names no scene.
#include "frontend/SceneSplash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartChainSupport.h"
#include "helpers/ActionQueue.h"
#include "ui/ImageWidget.h"

using QVX::stratum::ui::CImageWidget;

namespace {

class SceneSplashTest : public start_chain::StartChainTest {
protected:
    void SetUp() override {
        StartChainTest::SetUp();
        // Only the first and the third picture exist, of two kinds.
        fs.ownPrefix = "Branch/";
        fs.files["Branch/1.jpg"] = start_chain::ReadGenerated("Branch/1.jpg");
        fs.files["Branch/3.png"] = start_chain::ReadGenerated("Branch/2.png");
        ASSERT_FALSE(fs.files["Branch/1.jpg"].empty());
        ASSERT_FALSE(fs.files["Branch/3.png"].empty());
        m_app.GetConfigStore().SetString(CSceneSplash::kNextSceneKey, kNextScene);
    }

    CSceneSplash* Start() {
        CSceneSplash* splash = CSceneSplash::Create();
        scenes->SetScene(splash);
        return splash;
    }
    static int Alpha(const CImageWidget* image) { return image->GetColor().GetA(); }
};

TEST_F(SceneSplashTest, ThePresentPicturesPlayInOrderEachInStaysAndOutThenTheNextSceneOpens) {
    CSceneSplash* splash = Start();
    const std::vector<CImageWidget*> images = splash->GetImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->GetTexturePath(), "Branch/1.jpg");
    EXPECT_EQ(images[1]->GetTexturePath(), "Branch/3.png");
    EXPECT_EQ(Alpha(images[0]), 0);
    EXPECT_EQ(Alpha(images[1]), 0);

    // Picture 1: 1.0 s in, 2.3 s shown, 1.0 s out; then picture 2 the same. The queue starts each
    // next action a frame or two after the last ended, so the margins allow 20 ms a step.
    struct SSample {
        double at;
        int first, second;
    };
    const std::vector<SSample> samples = {
        {0.5, 127, 0}, {0.9, 229, 0}, {1.5, 255, 0}, {3.25, 255, 0}, {3.8, 127, 0},
        {4.4, 0, 0},   {4.85, 0, 127}, {5.7, 0, 255}, {7.6, 0, 255},  {8.2, 0, 127},
    };
    constexpr int kMargin = 20;
    double now = 0.0;
    for (const SSample& s : samples) {
        Advance(s.at - now, 10.0);
        now = s.at;
        EXPECT_NEAR(Alpha(images[0]), s.first, kMargin) << "at " << s.at << " s";
        EXPECT_NEAR(Alpha(images[1]), s.second, kMargin) << "at " << s.at << " s";
        EXPECT_EQ(nextMade, 0) << "at " << s.at << " s";
    }
    Advance(0.6, 10.0);
    EXPECT_EQ(nextMade, 1);
    EXPECT_NE(Scene(), splash);
    Advance(1.0);
    EXPECT_EQ(nextMade, 1);
}

TEST_F(SceneSplashTest, EachClickSkipsOneStepSoThreeInTheFirstFadeInStartThePictureAfter) {
    CSceneSplash* splash = Start();
    const std::vector<CImageWidget*> images = splash->GetImages();
    ASSERT_EQ(images.size(), 2u);
    Advance(0.3);
    const QVX::Vector point(512.0f, 384.0f, 0.0f);
    scenes->OnMouseUp(point, 0);
    EXPECT_EQ(Alpha(images[0]), 255);  // the fade completed
    scenes->OnMouseUp(point, 0);
    EXPECT_EQ(Alpha(images[0]), 255);  // the pause ended
    scenes->OnMouseUp(point, 0);
    EXPECT_EQ(Alpha(images[0]), 0);    // faded out
    Advance(0.5);
    EXPECT_EQ(Alpha(images[0]), 0);
    EXPECT_NEAR(Alpha(images[1]), 127, 3);
    EXPECT_EQ(nextMade, 0);
}

TEST_F(SceneSplashTest, ClicksPastTheEndOpenTheNextSceneOnce) {
    Start();
    const QVX::Vector point(512.0f, 384.0f, 0.0f);
    for (int i = 0; i < 9; ++i) scenes->OnMouseUp(point, 0);
    EXPECT_EQ(nextMade, 1);
    scenes->OnMouseUp(point, 0);
    Advance(0.2);
    EXPECT_EQ(nextMade, 1);
}

TEST_F(SceneSplashTest, WithoutPicturesTheNextSceneOpensAtTheFirstUpdate) {
    fs.files.clear();
    CSceneSplash* splash = Start();
    EXPECT_TRUE(splash->GetImages().empty());
    EXPECT_EQ(nextMade, 0);
    Turn(50.0);
    EXPECT_EQ(nextMade, 1);
}

struct SChainCase {
    const char* name;
    const char* configured;  // null: absent
};

void PrintTo(const SChainCase& c, std::ostream* os) { *os << c.name; }

class SceneSplashChain : public SceneSplashTest, public ::testing::WithParamInterface<SChainCase> {};

// A configuration error is reported and the chain goes on to the preloader.
TEST_P(SceneSplashChain, AnUnusableNextSceneIsReportedAndThePreloaderFollows) {
    int preloaders = 0;
    scenes->RegisterScene(CSceneSplash::kFallbackScene, [&] {
        ++preloaders;
        return QVX::stratum::ui::CBaseWidget::Create();
    });
    if (GetParam().configured)
        m_app.GetConfigStore().SetString(CSceneSplash::kNextSceneKey, GetParam().configured);
    else
        m_app.GetConfigStore() = QVX::CValuesStore();
    fs.files.clear();
    Start();
    testing::internal::CaptureStdout();
    Turn(50.0);
    const std::string out = testing::internal::GetCapturedStdout();
    scenes->RegisterScene(CSceneSplash::kFallbackScene, nullptr);
    EXPECT_EQ(preloaders, 1);
    EXPECT_NE(out.find(CSceneSplash::kNextSceneKey), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Configured, SceneSplashChain,
                         ::testing::Values(SChainCase{"Absent", nullptr}, SChainCase{"Empty", ""},
                                           SChainCase{"Unregistered", "no_such_scene"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
