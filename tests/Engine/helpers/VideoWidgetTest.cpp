/*
 * Drives the video widget frame by frame against a recording device and checks what playback does
 * to its clip, texture, visibility and end action. The fixture writes the sample clips into a test
 * directory and lends its own clip manager to the services before a widget is made, since the
 * clips are counted there. Two clocks are in play: the dt handed to Frame is the time the widget
 * sees, while the loops that wait for an end are bounded by real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "../ui/ImageTestSupport.h"
#include "VideoTestSupport.h"
#include "core/OpenAL_AudioInterfaceFactory.h"
#include "core/Texture.h"
#include "helpers/CallbackAction.h"
#include "helpers/VideoWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "platform/TheoraVideoManager.h"

using namespace widget_test;
using QVX::stratum::helpers::CCallbackAction;
using QVX::stratum::ui::CVideoWidget;

namespace {

class VideoWidgetTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        dir.Write("videos/sample.ogv", video_test::SampleVideo("sample.ogv"));
        dir.Write("videos/sample_alpha.ogv", video_test::SampleVideo("sample_alpha.ogv"));
        services.videos = &manager;
        // Lets the layout test turn type='video' into a CVideoWidget.
        QVX::stratum::managers::RegisterEngineWidgetTypes();
    }
    void TearDown() override {
        ImageTest::TearDown();
        // Runs after each test, including those that never call sounds.Init themselves.
        sounds.Shutdown();
    }
    CVideoWidget* MakeVideo(const std::string& path, bool playFromStart, bool loop = false, bool destroyAtEnd = false,
                            bool opaque = true) {
        CVideoWidget* v = CVideoWidget::Create();
        // Listed before Init, so the fixture knows the widget even when the file cannot be loaded.
        made.push_back(v);
        v->Init(path, playFromStart, loop, destroyAtEnd, opaque);
        return v;
    }
    // Frames (update and draw) until the clip is done, and one more; false when the limit passes first.
    bool PlayOut(CVideoWidget* v, float dt, double limit = 8.0) {
        // The limit is real time, however large dt is, so a clip that never ends cannot hang the
        // test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (std::chrono::steady_clock::now() < end) {
            // With destroyAtEnd the clip can vanish inside Frame, so it is looked up afresh each
            // time round and a null one counts as the end.
            if (!v->GetClip()) return true;
            if (v->GetClip()->IsDone()) {
                // IsDone is seen here before the widget has acted on it; this extra frame lets it
                // run its end handling.
                Frame(v, dt);
                return true;
            }
            Frame(v, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Returns a copy, so pixels taken earlier can be compared after later frames have changed the
    // texture. Empty when the widget has no texture.
    std::vector<uint8_t> TexturePixels(CVideoWidget* v) {
        const QVX::CTexture* t = v->GetFrameTexture().texture;
        if (!t) return {};
        // Handles count from 1 and the device's list from 0: handle 1 is element 0.
        return device->GetTextures()[t->GetHandle() - 1].bgra;
    }

    // The services hold only a pointer to it. Each test gets a new fixture and so a new manager,
    // which is why clip counts can be compared with plain 0 and 1.
    QVX::platform::TheoraVideoManager manager;
};

TEST_F(VideoWidgetTest, AMissingFileSaysSoAndDrawsNothing) {
    CVideoWidget* v = nullptr;
    const std::string out = CaptureStdout([&] { v = MakeVideo("videos/none.ogv", true); });
    EXPECT_NE(out.find("Cannot load video: videos/none.ogv"), std::string::npos) << out;
    EXPECT_EQ(v->GetClip(), nullptr);
    const size_t draws = device->GetDrawCalls().size();
    Frame(v);
    // Pushes out whatever is still waiting in the renderer; without it an unwanted draw could be
    // missed by the count.
    render.Flush(true);
    EXPECT_EQ(device->GetDrawCalls().size(), draws);
}

TEST_F(VideoWidgetTest, WithoutPlayFromStartTheFirstFrameHoldsUntilPlay) {
    CVideoWidget* v = MakeVideo("videos/sample.ogv", false);
    ASSERT_NE(v->GetClip(), nullptr);
    EXPECT_TRUE(v->IsStopped());
    EXPECT_FLOAT_EQ(v->GetDuration(), 3.0f);
    EXPECT_EQ(v->GetSize(), Vector(320, 240, 0));
    const std::vector<uint8_t> first = TexturePixels(v);
    ASSERT_EQ(first.size(), 320u * 240u * 4u);
    // Ten frames of 0.1 s are a full second, yet neither the clip's time nor its picture may move.
    for (int i = 0; i < 10; ++i) Frame(v, 0.1f);
    EXPECT_FLOAT_EQ(v->GetClip()->GetTime(), 0.0f);
    EXPECT_EQ(TexturePixels(v), first);

    v->Play();
    EXPECT_FALSE(v->IsStopped());
    for (int i = 0; i < 10; ++i) Frame(v, 0.1f);
    // A second was fed in, but only more than half of it is required, which leaves room for frames
    // that arrive late.
    EXPECT_GT(v->GetClip()->GetTime(), 0.5f);
    EXPECT_NE(TexturePixels(v), first);
}

TEST_F(VideoWidgetTest, ALoopIsNeverDone) {
    CVideoWidget* v = MakeVideo("videos/sample_alpha.ogv", true, true, true, false);
    // False is the good result: the clip was still going when the limit passed, so this test takes
    // four real seconds. The destroyAtEnd flag is set too and must have no effect on a loop.
    EXPECT_FALSE(PlayOut(v, 0.1f, 4.0));
    EXPECT_TRUE(v->IsVisible());
    EXPECT_NE(v->GetClip(), nullptr);
}

TEST_F(VideoWidgetTest, DestroyAtEndStartsTheActionOnceHidesAndFreesTheClip) {
    CVideoWidget* v = MakeVideo("videos/sample_alpha.ogv", true, false, true, false);
    int calls = 0;
    v->SetCallback(CCallbackAction::Create([&] { ++calls; }));
    EXPECT_TRUE(PlayOut(v, 0.1f));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(v->IsVisible());
    EXPECT_EQ(v->GetClip(), nullptr);
    EXPECT_EQ(v->GetFrameTexture().texture, nullptr);
    EXPECT_EQ(manager.GetClipCount(), 0);
    // Shown again without a clip, the widget has no second end to report.
    v->SetVisible(true);
    Frame(v);
    EXPECT_EQ(calls, 1);
}

TEST_F(VideoWidgetTest, AnEndActionMayDestroyTheWidget) {
    CBaseWidget* root = Make("root");
    CVideoWidget* v = MakeVideo("videos/sample_alpha.ogv", true, false, true, false);
    root->AddChild(v);
    int calls = 0;
    v->SetCallback(CCallbackAction::Create([&] {
        ++calls;
        v->Destroy();
    }));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // PlayOut would read the widget again after the frame that destroyed it, so this loop watches
    // only the counter.
    while (calls == 0 && std::chrono::steady_clock::now() < end) {
        Frame(root, 0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(VideoWidgetTest, ReplacingTheEndActionFreesTheOldOne) {
    CVideoWidget* v = MakeVideo("videos/sample_alpha.ogv", false);
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    v->SetCallback(CCallbackAction::Create([alive] {}));
    // From here the action's lambda is the sole owner of the int, so the weak pointer expires
    // exactly when the action is freed.
    alive.reset();
    EXPECT_FALSE(watch.expired());
    v->SetCallback(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(VideoWidgetTest, FocusLossPausesUnlessStopped) {
    CVideoWidget* v = MakeVideo("videos/sample.ogv", true);
    v->OnFocusChange(QVX::FOCUS_LOST);
    EXPECT_TRUE(v->GetClip()->IsPaused());
    v->OnFocusChange(QVX::FOCUS_GAINED);
    EXPECT_FALSE(v->GetClip()->IsPaused());
    // A stopped clip is paused as well, so regaining focus must not be taken as leave to resume
    // it.
    v->Stop();
    v->OnFocusChange(QVX::FOCUS_LOST);
    v->OnFocusChange(QVX::FOCUS_GAINED);
    EXPECT_TRUE(v->GetClip()->IsPaused());
}

TEST_F(VideoWidgetTest, ASecondInitGivesItsSourceBackAndKeepsTheScale) {
    // Selects OpenAL Soft's silent output before the sounds start; the 0 keeps a value already set
    // in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    sounds.Init([](const std::string&) { return QVX::SSoundFile{}; }, {});
    manager.SetAudioInterfaceFactory(std::make_unique<QVX::OpenAL_AudioInterfaceFactory>(&sounds));
    const int free = sounds.GetFreeSourceCount();
    ASSERT_GT(free, 0);
    CVideoWidget* v = MakeVideo("videos/sample.ogv", true);
    EXPECT_EQ(sounds.GetFreeSourceCount(), free - 1);
    v->Init("videos/sample.ogv", true, false, false, true);
    // Still one source taken: the old clip's source went back, or this would be free - 2.
    EXPECT_EQ(sounds.GetFreeSourceCount(), free - 1);
    EXPECT_EQ(manager.GetClipCount(), 1);

    // This clip takes no source, so the count returns to the full number. The repeated Init shows
    // that the halved x scale is set, not multiplied: 0.5, never 0.25.
    v->Init("videos/sample_alpha.ogv", true, false, false, false);
    v->Init("videos/sample_alpha.ogv", true, false, false, false);
    EXPECT_EQ(sounds.GetFreeSourceCount(), free);
    EXPECT_FLOAT_EQ(v->GetScale().x, 0.5f);
    EXPECT_EQ(v->GetSize(), Vector(320, 120, 0));
    v->Destroy();
    // Destroy alone is not relied on to release the clip; the registry is flushed before counting.
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(manager.GetClipCount(), 0);
}

TEST_F(VideoWidgetTest, ALayoutElementMakesAVideo) {
    CBaseWidget* root = LoadText(
        "<screen><object type='video' name='v' video='videos/sample_alpha.ogv' play_from_start='yes' "
        "loop='1' opaque='0'/></screen>");
    ASSERT_EQ(root->GetChildren().size(), 1u);
    auto* v = dynamic_cast<CVideoWidget*>(root->GetChildren()[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetVideoPath(), "videos/sample_alpha.ogv");
    EXPECT_FALSE(v->IsStopped());
    EXPECT_FALSE(v->IsOpaque());
    EXPECT_TRUE(v->GetClip()->GetAutoRestart());
    // Drawn at half its x scale: the colour half's width; the texture holds the colour half.
    EXPECT_FLOAT_EQ(v->GetScale().x, 0.5f);
    ASSERT_NE(v->GetFrameTexture().texture, nullptr);
    EXPECT_EQ(v->GetFrameTexture().texture->GetWidth(), 160);
}

}  // namespace
