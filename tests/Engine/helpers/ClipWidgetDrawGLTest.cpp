// The sample clip, read from the sample game's folder with the generated part images: what the
// reader made of it, and (with an OpenGL context) one pose against the reference picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/LayoutTestSupport.h"
#include "GLDrawing.h"
#include "ReferencePicture.h"
#include "core/Localization.h"
#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "particles/EmmiterWidget.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// Size of the canvas, the OpenGL context and the reference picture alike; the pixel comparison
// needs all of them to agree.
constexpr int kW = 240, kH = 160;

// Sets up the services for drawing and localization on top of the widget fixture. The base set-up
// runs first, so it cannot overwrite the canvas size and services chosen here.
class SampleClipTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        canvas = Vector(kW, kH, 0);
        strings.SetLanguage("en");
        gl.Fill(services);
        services.strings = &strings;
    }
    CClipWidget* LoadSample() {
        CClipWidget* clip = CClipWidget::Create();
        made.push_back(clip);
        clip->LoadFromXML("animations/sample_clip.xml", "Wave");
        return clip;
    }

    // Fills the services for each test, but a context is opened only by the pose test, so the
    // other tests need no OpenGL.
    GLDrawing<> gl;
    QVX::CLocalization strings;
};

TEST_F(SampleClipTest, ReaderBuildsTheParts) {
    CClipWidget* clip = nullptr;
    const std::string out = CaptureStdout([&] { clip = LoadSample(); });
    // The reader prints a message when it meets something it cannot use, so empty output means
    // that the sample file loaded without complaint.
    EXPECT_EQ(out, "");
    EXPECT_FLOAT_EQ(clip->GetTotalTime(), 2.0f);
    ASSERT_EQ(clip->GetParts().size(), 3u);
    CClipWidget* body = clip->GetParts()[0];
    EXPECT_EQ(body->GetName(), "body");
    EXPECT_EQ(body->GetSize(), Vector(40, 60, 0));
    ASSERT_EQ(body->GetParts().size(), 1u);
    EXPECT_EQ(body->GetParts()[0]->GetName(), "arm");
    EXPECT_EQ(body->GetParts()[0]->GetDepth(), 2);
    EXPECT_EQ(clip->GetParts()[2]->GetKeyFrames().size(), 1u);
    EXPECT_EQ(clip->GetParts()[2]->GetLayer(), 16);
}

TEST_F(SampleClipTest, TheAnimationScreenHoldsAPlayingClipSpriteAndTwoEmitters) {
    // The layout names its widgets by type, so the types have to be registered before it is
    // loaded.
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    CBaseWidget* root = Make("root");
    const std::string out = CaptureStdout([&] { root->LoadFromXML("xml/screens/animation_sample.xml"); });
    EXPECT_EQ(out, "");
    // The cast gives null both for a missing child and for one of another type, so the assertions
    // below cover both.
    auto* wave = dynamic_cast<CClipWidget*>(root->GetChildByName("wave", false));
    auto* spinner = dynamic_cast<CSpriteAnimationWidget*>(root->GetChildByName("spinner", false));
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(wave->GetAnimationType(), AnimationType_ForwardLoop);
    EXPECT_FALSE(wave->IsStopped());
    EXPECT_EQ(spinner->GetAnimationType(), AnimationType_PingPong);
    EXPECT_EQ(spinner->GetFramesCount(), 8);
    EXPECT_FALSE(spinner->IsStopped());
    for (const char* name : {"sparkles", "smoke"})
        EXPECT_NE(dynamic_cast<QVX::stratum::particles::CEmmiterWidget*>(root->GetChildByName(name, false)), nullptr)
            << name;
    // Feeds 30 x 0.05 = 1.5 s. Asking for more than 1 s leaves room for time the clip holds back
    // until a whole step is filled.
    for (int i = 0; i < 30; ++i) Frame(root, 0.05f);
    EXPECT_GT(wave->GetCurrentTime(), 1.0f);
}

TEST_F(SampleClipTest, APoseMatchesTheReference) {
    if (!gl.OpenContext(kW, kH)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
    ASSERT_TRUE(gl.CreateRender());

    // A fifth into the clip: the body on its way up, the arm turning, the flag sliding and tinting.
    CClipWidget* clip = LoadSample();
    // Sets the pose directly, at 0.2 x 2 s = 0.4 s, so the picture does not depend on frame
    // timing.
    clip->SetProgress(0.2f);
    gl.Draw(clip);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/animations/clip_pose.png", kW, kH);
    // In update mode the picture is written and the test is skipped, so a run that has just made
    // its own reference does not count as a match.
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    // The third argument works out as 38400 / 1000 = 38 by integer division, a thousandth of the
    // picture's pixels.
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, "clip_pose_actual.png"));
}

}  // namespace
