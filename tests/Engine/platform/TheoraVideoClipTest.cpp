/*
 * Plays short Theora clips against a timer the tests set by hand and checks frames, colours,
 * timing and the handling of damaged streams. The manager creates and destroys clips, and a worker
 * decodes their frames in the background, so tests wait for a frame instead of expecting it at
 * once. GetNextFrame gives the newest frame that is due and PopFrame hands it back, which makes
 * room for the next. Where no timer is attached, Update moves the clip's own time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "VideoTestSupport.h"
#include "platform/TheoraColour.h"

using QVX::platform::TheoraOutputMode;
using QVX::platform::TheoraVideoClip;
using QVX::platform::TheoraVideoFrame;
using QVX::platform::TheoraVideoManager;
using namespace video_test;

namespace {

class TheoraVideoClipTest : public testing::Test {
protected:
    // The clip is not added to the list here: a caller either does so, for TearDown to destroy it,
    // or destroys it itself.
    TheoraVideoClip* Open(const std::string& bytes, TheoraOutputMode mode = TheoraOutputMode::RGB) {
        TheoraVideoClip* clip = manager.CreateVideoClip(MemorySource(bytes, "clip"), mode);
        if (clip) clip->SetTimer(&timer);
        return clip;
    }
    void TearDown() override {
        // The clips go before the timer they follow.
        while (!clips.empty()) {
            manager.DestroyVideoClip(clips.back());
            clips.pop_back();
        }
    }

    // Declared before the manager, so the timer is destroyed after it. The list holds plain
    // pointers to clips that the manager destroys.
    FakeTimer timer;
    TheoraVideoManager manager;
    std::vector<TheoraVideoClip*> clips;
};

TEST_F(TheoraVideoClipTest, PlanesOfEveryFrameEqualTheReferenceDecode) {
    for (const char* name : {"sample", "sample_alpha"}) {
        SCOPED_TRACE(name);
        const std::string reference = Fixture(std::string(name) + ".yuv");
        TheoraVideoClip* clip = Open(SampleVideo(std::string(name) + ".ogv"), TheoraOutputMode::YCbCr);
        ASSERT_TRUE(clip->GetError().empty()) << clip->GetError();
        // One byte of luma a pixel plus two chroma planes at a quarter of the size make 3/2 bytes
        // a pixel; a 4 x 2 picture would take 8 + 2 + 2 = 12.
        const size_t frameBytes = size_t(clip->GetWidth()) * clip->GetHeight() * 3 / 2;
        ASSERT_GT(frameBytes, 0u);
        // The reference is raw frames back to back, so its size must divide evenly and gives the
        // frame count.
        ASSERT_EQ(reference.size() % frameBytes, 0u);
        const int frames = int(reference.size() / frameBytes);
        EXPECT_EQ(clip->GetFrameCount(), frames);
        EXPECT_FLOAT_EQ(clip->GetDuration(), frames / 25.0f);
        for (int i = 0; i < frames; ++i) {
            // Time moves to exactly when frame i is due, and each frame is given back before the
            // next, so none is dropped and all can be compared.
            timer.Set(float(i) / 25.0f);
            TheoraVideoFrame* f = WaitForFrame(clip, i);
            ASSERT_NE(f, nullptr) << "frame " << i;
            ASSERT_EQ(f->pixels.size(), frameBytes);
            ASSERT_EQ(std::memcmp(f->GetBuffer(), reference.data() + size_t(i) * frameBytes, frameBytes), 0)
                << "frame " << i;
            clip->PopFrame();
        }
        manager.DestroyVideoClip(clip);
    }
}

TEST_F(TheoraVideoClipTest, RgbFramesStayCloseToTheReferenceConversion) {
    const std::string reference = Fixture("sample.rgb");
    TheoraVideoClip* clip = Open(SampleVideo("sample.ogv"));
    clips.push_back(clip);
    const size_t frameBytes = size_t(clip->GetWidth()) * clip->GetHeight() * 3;
    // The first, a middle and the last of the 75 frames.
    for (int i : {0, 37, 74}) {
        timer.Set(float(i) / 25.0f);
        TheoraVideoFrame* f = WaitForFrame(clip, i);
        ASSERT_NE(f, nullptr) << "frame " << i;
        // Rows without padding let the same byte index address both pictures below.
        ASSERT_EQ(f->stride, clip->GetWidth() * 3);
        const uint8_t* ref = reinterpret_cast<const uint8_t*>(reference.data()) + size_t(i) * frameBytes;
        // Chroma edges may be placed differently; flat areas must agree.
        size_t close = 0;
        // Counts single colour bytes that are within 2 levels, and over 95 percent of them must
        // be.
        for (size_t k = 0; k < frameBytes; ++k) close += std::abs(int(f->pixels[k]) - int(ref[k])) <= 2;
        EXPECT_GT(double(close) / double(frameBytes), 0.95) << "frame " << i;
        clip->PopFrame();
    }
}

struct SColourCase {
    const char* name;
    uint8_t y, cb, cr;
    int r, g, b;
};
std::ostream& operator<<(std::ostream& os, const SColourCase& c) { return os << c.name; }

class ColourTest : public testing::TestWithParam<SColourCase> {};

TEST_P(ColourTest, KnownColoursWithinTwoLevels) {
    const SColourCase& c = GetParam();
    // A 4 x 2 picture in 4:2:0 with one chroma sample a 2 x 2 block.
    std::vector<uint8_t> luma(8, c.y), cb(2, c.cb), cr(2, c.cr);
    const QVX::platform::SYCbCrPlane planes[3] = {{luma.data(), 4}, {cb.data(), 2}, {cr.data(), 2}};
    // Eight pixels of three bytes each.
    uint8_t rgb[24];
    QVX::platform::ConvertYCbCrToRGB(planes, 1, 1, 0, 0, 4, 2, rgb);
    // Video range puts black at luma 16 and white at 235, so grey 126 becomes (126 - 16) * 255 /
    // 219, about 128.
    for (int p = 0; p < 8; ++p) {
        EXPECT_NEAR(rgb[p * 3 + 0], c.r, 2) << p;
        EXPECT_NEAR(rgb[p * 3 + 1], c.g, 2) << p;
        EXPECT_NEAR(rgb[p * 3 + 2], c.b, 2) << p;
    }
}

// The last two cases lie outside that range: luma 0 would give about -19 and luma 255 about 278,
// and both must be clamped instead of wrapping round in a byte.
INSTANTIATE_TEST_SUITE_P(Bt601, ColourTest,
                         testing::Values(SColourCase{"white", 235, 128, 128, 255, 255, 255},
                                         SColourCase{"black", 16, 128, 128, 0, 0, 0},
                                         SColourCase{"grey", 126, 128, 128, 128, 128, 128},
                                         SColourCase{"red", 81, 90, 240, 255, 0, 0},
                                         SColourCase{"green", 145, 54, 34, 0, 255, 0},
                                         SColourCase{"blue", 41, 240, 110, 0, 0, 255},
                                         SColourCase{"below_black", 0, 128, 128, 0, 0, 0},
                                         SColourCase{"above_white", 255, 128, 128, 255, 255, 255}),
                         [](const testing::TestParamInfo<SColourCase>& i) { return std::string(i.param.name); });

TEST_F(TheoraVideoClipTest, TheNewestDueFrameIsGivenAndOlderOnesDropped) {
    TheoraVideoClip* clip = Open(SampleVideo("sample.ogv"));
    clips.push_back(clip);
    // Frame n is due from n / 25 s on.
    struct {
        float time;
        int frame;
    } steps[] = {{0.0f, 0}, {0.04f, 1}, {0.1f, 2}, {0.2f, 5}};
    // At 0.1 s frame 2, due at 0.08, is the newest, since frame 3 is due at 0.12. The jump to 0.2
    // s then skips frames 3 and 4.
    for (const auto& s : steps) {
        if (s.frame == 1) {
            // Frame 0 was given back and frame 1 is not due before its time.
            timer.Set(0.039f);
            // The pause gives the worker time to decode frame 1, so a null result means not due
            // rather than not ready.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(clip->GetNextFrame(), nullptr);
        }
        timer.Set(s.time);
        TheoraVideoFrame* f = WaitForFrame(clip, s.frame);
        ASSERT_NE(f, nullptr) << s.time;
        EXPECT_FLOAT_EQ(f->time, s.frame / 25.0f);
        // The frame stays until given back.
        EXPECT_EQ(clip->GetNextFrame(), f);
        // Until this call the same frame would be returned again, and the next step would never
        // see its own.
        clip->PopFrame();
    }
    // Nothing newer is due yet.
    EXPECT_EQ(clip->GetNextFrame(), nullptr);
}

TEST_F(TheoraVideoClipTest, DoneOnlyAfterTheDurationAndTheLastFrame) {
    TheoraVideoClip* clip = Open(SampleVideo("sample.ogv"));
    clips.push_back(clip);
    EXPECT_FLOAT_EQ(clip->GetDuration(), 3.0f);
    // At 2.9 s the last frame, due at 2.96 s, is still to come, so the clip must not be done
    // however long it is drained.
    timer.Set(2.9f);
    EXPECT_FALSE(DrainUntilDone(clip, 0.5));
    timer.Set(3.0f);
    EXPECT_TRUE(DrainUntilDone(clip));
}

TEST_F(TheoraVideoClipTest, AutoRestartLoopsAndIsNeverDone) {
    TheoraVideoClip* clip = Open(SampleVideo("sample.ogv"));
    clips.push_back(clip);
    // Without a timer the clip's time moves only by what Update is given.
    clip->SetTimer(nullptr);
    clip->SetAutoRestart(true);
    std::vector<int> shown;
    // A little over three passes of 3 s, in steps a bit longer than a frame so each has a new one.
    for (int step = 0; step < 235; ++step) {
        clip->Update(step == 0 ? 0.0f : 0.041f);
        EXPECT_FALSE(clip->IsDone());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        TheoraVideoFrame* f = nullptr;
        // As the widget does every frame: the next pass may begin once the worker is on it.
        while (!(f = clip->GetNextFrame()) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A zero step adds no time, so waiting for the worker does not disturb the sum.
            clip->Update(0.0f);
        }
        ASSERT_NE(f, nullptr) << "step " << step;
        shown.push_back(f->number);
        clip->PopFrame();
    }
    int restarts = 0;
    // Frame numbers rise within a pass, so a number lower than the one before marks a restart.
    for (size_t i = 1; i < shown.size(); ++i) restarts += shown[i] < shown[i - 1];
    EXPECT_EQ(restarts, 3);
    EXPECT_LT(clip->GetTime(), 3.0f);
}

TEST_F(TheoraVideoClipTest, StopGoesBackToTheFirstFramePaused) {
    TheoraVideoClip* clip = Open(SampleVideo("sample.ogv"));
    clips.push_back(clip);
    clip->SetTimer(nullptr);
    clip->Update(1.0f);
    // One second is 25 frames. The frame is not given back, so Stop has to cope with one still
    // being out.
    ASSERT_NE(WaitForFrame(clip, 25), nullptr);
    clip->Stop();
    EXPECT_TRUE(clip->IsPaused());
    EXPECT_FLOAT_EQ(clip->GetTime(), 0.0f);
    // A paused clip ignores the step, so its time stays at 0.
    clip->Update(1.0f);
    EXPECT_FLOAT_EQ(clip->GetTime(), 0.0f);
    // Frame 0 must be decoded again and be available although the clip is paused.
    EXPECT_NE(WaitForFrame(clip, 0), nullptr);
}

struct SBrokenCase {
    const char* name;
    // Makes the bytes from the sample.
    std::string (*make)(const std::string& sample);
    // Whether at least one frame can be decoded before the stream ends or fails.
    bool someFrames;
};
std::ostream& operator<<(std::ostream& os, const SBrokenCase& c) { return os << c.name; }

class BrokenStreamTest : public TheoraVideoClipTest, public testing::WithParamInterface<SBrokenCase> {};

TEST_P(BrokenStreamTest, EndsTheClipWithoutReadingPastTheData) {
    const SBrokenCase& c = GetParam();
    std::vector<std::string> messages;
    // Messages may come from the worker while this thread reads them, so both sides take the lock.
    std::mutex mutex;
    manager.SetLogFunction([&](const std::string& m) {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(m);
    });
    TheoraVideoClip* clip = Open(c.make(SampleVideo("sample.ogv")));
    ASSERT_NE(clip, nullptr);
    clips.push_back(clip);
    clip->SetAutoRestart(true);
    clip->SetAutoRestart(false);
    // Far beyond the clip's duration, so each frame is due as soon as it is decoded.
    timer.Set(100.0f);
    int frames = 0;
    // A clip that never finishes fails the check after 10 s instead of hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!clip->IsDone() && std::chrono::steady_clock::now() < end) {
        if (clip->GetNextFrame()) {
            ++frames;
            clip->PopFrame();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(clip->IsDone());
    EXPECT_EQ(frames > 0, c.someFrames);
    // A stream that yields nothing must say why, both on the clip and in the log. The cut and the
    // holed stream play what they have, and no error is required of them.
    if (!c.someFrames) {
        EXPECT_FALSE(clip->GetError().empty());
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_FALSE(messages.empty());
    }
    // The log writes into this test's locals.
    manager.SetLogFunction(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenStreamTest,
    testing::Values(SBrokenCase{"empty", [](const std::string&) { return std::string(); }, false},
                    SBrokenCase{"not_ogg", [](const std::string&) { return std::string(5000, 'x'); }, false},
                    SBrokenCase{"headers_only", [](const std::string& s) { return s.substr(0, 3000); }, false},
                    SBrokenCase{"cut_in_half", [](const std::string& s) { return s.substr(0, s.size() / 2); }, true},
                    SBrokenCase{"a_hole",
                                [](const std::string& s) { return s.substr(0, s.size() / 3) + s.substr(s.size() / 2); },
                                true},
                    SBrokenCase{"every_page_damaged",
                                [](const std::string& s) {
                                    std::string b = s;
                                    // The first 6000 bytes stay as they are; after that every 97th
                                    // byte changes. An Ogg page carries a checksum over its whole
                                    // content, so one changed byte is enough to spoil it.
                                    for (size_t i = 6000; i < b.size(); i += 97) b[i] = char(b[i] ^ 0x5A);
                                    return b;
                                },
                                false}),
    [](const testing::TestParamInfo<SBrokenCase>& i) { return std::string(i.param.name); });

TEST(TheoraVideoManagerTest, DestroyingWhileTheWorkerDecodesIsSafe) {
    const std::string bytes = SampleVideo("sample.ogv");
    TheoraVideoManager manager;
    std::vector<std::string> log;
    manager.SetLogFunction([&](const std::string& m) { log.push_back(m); });
    // Each clip is destroyed right after it is created, so the worker can be at any point of its
    // work; twenty rounds vary where it is caught.
    for (int i = 0; i < 20; ++i) manager.DestroyVideoClip(manager.CreateVideoClip(MemorySource(bytes, "n")));
    EXPECT_EQ(manager.GetClipCount(), 0);
    // One message a clip and no other, so cutting the work short must not be logged as an error.
    ASSERT_EQ(log.size(), 20u);
    EXPECT_EQ(log[0], "Destroying video clip: n");
}

}  // namespace
