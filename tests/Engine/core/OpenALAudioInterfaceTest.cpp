/*
 * Tests the sound output of a video clip, which turns float samples into queued 16-bit buffers and
 * also serves as the clip's clock. The fixture gives CSoundManager a recording device, so a test
 * decides how many buffers have been played and where the source stands, then reads the calls and
 * buffers back. The last test leaves that device out and plays a sample clip in real time through
 * OpenAL Soft.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "VideoTestSupport.h"
#include "core/OpenAL_AudioInterface.h"
#include "core/OpenAL_AudioInterfaceFactory.h"
#include "core/SoundManager.h"
#include "platform/AudioDevice.h"

using QVX::CSoundManager;
using QVX::OpenAL_AudioInterface;
using QVX::platform::ESourceState;
using namespace video_test;

namespace {

// A device that only records: buffers keep their samples, the test says how many are played.
class RecordingAudioDevice : public QVX::platform::IAudioDevice {
public:
    struct SBuffer {
        int channels = 0, frequency = 0;
        std::vector<int16_t> samples;
    };
    bool Open() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    // Ids start at 1, because 0 means that there is no source.
    uint32_t CreateSource() override { return ++m_nextSource; }
    void DeleteSource(uint32_t) override {}
    uint32_t CreateBuffer() override { return ++m_nextBuffer; }
    void DeleteBuffer(uint32_t b) override { buffers.erase(b); }
    void SetBufferData(uint32_t b, int ch, const void* d, size_t n, int f) override {
        SBuffer& buf = buffers[b];
        buf.channels = ch;
        buf.frequency = f;
        const auto* s = static_cast<const int16_t*>(d);
        // n counts bytes, so there are n / 2 samples, with the channels interleaved.
        buf.samples.assign(s, s + n / 2);
    }
    void SetGain(uint32_t, float) override {}
    void SetPitch(uint32_t, float) override {}
    void SetLooping(uint32_t, bool) override {}
    void AttachBuffer(uint32_t, uint32_t) override {}
    void QueueBuffer(uint32_t s, uint32_t b) override { Note(s), queue[s].push_back(b), queuedOrder.push_back(b); }
    uint32_t UnqueueBuffer(uint32_t s) override {
        // Like OpenAL, it gives back only buffers that have been played, oldest first. 0 says
        // there is nothing to take.
        if (processed[s] <= 0 || queue[s].empty()) return 0;
        --processed[s];
        const uint32_t b = queue[s].front();
        queue[s].erase(queue[s].begin());
        return b;
    }
    int GetProcessedBuffers(uint32_t s) override { return processed[s]; }
    int GetQueuedBuffers(uint32_t s) override { return int(queue[s].size()); }
    ESourceState GetState(uint32_t s) override { return state[s]; }
    float GetOffsetSeconds(uint32_t s) override { return offset[s]; }
    void Play(uint32_t s) override { Note(s), ++plays[s], state[s] = ESourceState::Playing; }
    void Pause(uint32_t s) override { Note(s), state[s] = ESourceState::Paused; }
    // Stopping marks the whole queue as processed, as OpenAL does, so that every buffer can be
    // unqueued afterwards.
    void Stop(uint32_t s) override { Note(s), state[s] = ESourceState::Stopped, processed[s] = int(queue[s].size()); }
    void Rewind(uint32_t s) override { Note(s); }

    // The source finished its first n buffers.
    void Finish(uint32_t s, int n) { processed[s] = n; }
    void Note(uint32_t s) { calledSources.push_back(s); }

    std::map<uint32_t, SBuffer> buffers;
    // Keeps each queued buffer in order, also after it was unqueued, whereas queue holds only what
    // is still waiting.
    std::vector<uint32_t> queuedOrder;
    std::map<uint32_t, std::vector<uint32_t>> queue;
    std::map<uint32_t, int> processed, plays;
    std::map<uint32_t, ESourceState> state;
    std::map<uint32_t, float> offset;
    // The sources named in queue and playback calls, so that a test can prove source 0 was not
    // among them.
    std::vector<uint32_t> calledSources;

private:
    uint32_t m_nextSource = 0, m_nextBuffer = 0;
};

// Owns a sound manager, a clip and at most one output between them. The output is built by Make
// rather than SetUp, since the tests need different formats and some must prepare the sources
// first.
class OpenALAudioInterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        auto dev = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the device moves into the sound manager, which owns it
        // from then on.
        device = dev.get();
        sounds.Init([](const std::string&) { return QVX::SSoundFile{}; }, {}, std::move(dev));
        clip = manager.CreateVideoClip(MemorySource(SampleVideo("sample.ogv")));
        ASSERT_NE(clip, nullptr);
    }
    void TearDown() override {
        // The output was given pointers to both the clip and the sound manager, so it has to go
        // before either of them.
        output.reset();
        manager.DestroyVideoClip(clip);
        sounds.Shutdown();
    }
    OpenAL_AudioInterface& Make(int channels, int frequency) {
        output = std::make_unique<OpenAL_AudioInterface>(clip, channels, frequency, &sounds);
        return *output;
    }

    CSoundManager sounds;
    RecordingAudioDevice* device = nullptr;
    QVX::platform::TheoraVideoManager manager;
    QVX::platform::TheoraVideoClip* clip = nullptr;
    std::unique_ptr<OpenAL_AudioInterface> output;
};

// blockSamples is the expected size of one buffer, counted over all channels and not in frames.
struct SBlockCase {
    const char* name;
    int frequency, channels, blockSamples;
};
std::ostream& operator<<(std::ostream& os, const SBlockCase& c) { return os << c.name; }

class BlockTest : public OpenALAudioInterfaceTest, public testing::WithParamInterface<SBlockCase> {};

TEST_P(BlockTest, ABufferIsQueuedEveryTenthOfASecondOfWholeFrames) {
    const SBlockCase& c = GetParam();
    OpenAL_AudioInterface& out = Make(c.channels, c.frequency);
    ASSERT_NE(out.GetSource(), 0u);
    EXPECT_EQ(clip->GetTimer(), &out);
    // Three blocks and one sample in total, fed as one short of a block, then 1, then two blocks
    // and 1. The first call must queue nothing, the second completes a buffer, and the third fills
    // two more and leaves one sample over.
    const std::vector<float> samples(size_t(c.blockSamples) * 3 + 1, 0.25f);
    out.QueueSamples(samples.data(), c.blockSamples - 1);
    EXPECT_TRUE(device->queuedOrder.empty());
    out.QueueSamples(samples.data(), 1);
    ASSERT_EQ(device->queuedOrder.size(), 1u);
    out.QueueSamples(samples.data(), 2 * c.blockSamples + 1);
    ASSERT_EQ(device->queuedOrder.size(), 3u);
    for (uint32_t b : device->queuedOrder) {
        const auto& buf = device->buffers[b];
        EXPECT_EQ(int(buf.samples.size()), c.blockSamples);
        EXPECT_EQ(buf.samples.size() % size_t(c.channels), 0u);
        EXPECT_EQ(buf.channels, c.channels);
        EXPECT_EQ(buf.frequency, c.frequency);
    }
    // Frames, not samples: for stereo at 44100, 3 * 8820 / 2 = 13230. The leftover sample is not
    // counted here but in GetSampleCount.
    EXPECT_EQ(out.GetQueuedFrames(), 3 * c.blockSamples / c.channels);
    EXPECT_EQ(out.GetSampleCount(), 1);
    EXPECT_EQ(device->state[out.GetSource()], ESourceState::Playing);
}

// A tenth of a second is 2205 samples for mono at 22050 and 8820 for stereo at 44100. Stereo at
// 11025 would give 2205 as well, which splits a frame, so the block is rounded down to 2204.
INSTANTIATE_TEST_SUITE_P(Rates, BlockTest,
                         testing::Values(SBlockCase{"mono_22050", 22050, 1, 2205},
                                         SBlockCase{"stereo_44100", 44100, 2, 8820},
                                         SBlockCase{"stereo_11025_whole_frames", 11025, 2, 2204}),
                         [](const testing::TestParamInfo<SBlockCase>& i) { return std::string(i.param.name); });

TEST_F(OpenALAudioInterfaceTest, SamplesAreClampedAndWrittenAs16Bit) {
    OpenAL_AudioInterface& out = Make(1, 22050);
    std::vector<float> samples(2205, 0.0f);
    samples[0] = 1.5f;
    samples[1] = -1.5f;
    samples[2] = 0.5f;
    samples[3] = -0.99999f;
    out.QueueSamples(samples.data(), int(samples.size()));
    ASSERT_EQ(device->queuedOrder.size(), 1u);
    const auto& s = device->buffers[device->queuedOrder[0]].samples;
    // Values are limited to -1..1, multiplied by 32767 and cut towards zero: 0.5 gives 16383.5 and
    // so 16383, and -0.99999 gives -32766.67 and so -32766.
    EXPECT_EQ(s[0], 32767);
    EXPECT_EQ(s[1], -32767);
    EXPECT_EQ(s[2], 16383);
    EXPECT_EQ(s[3], -32766);
}

TEST_F(OpenALAudioInterfaceTest, SeekDropsTheQueueAndSetsBothCounts) {
    OpenAL_AudioInterface& out = Make(2, 44100);
    // Two full blocks and 10 samples over, so the seek has both queued buffers and a partial block
    // to drop.
    const std::vector<float> samples(8820 * 2 + 10, 0.1f);
    out.QueueSamples(samples.data(), int(samples.size()));
    ASSERT_EQ(out.GetQueuedBufferCount(), 2u);
    out.SeekClock(12.5f);
    // 12.5 s * 44100 frames. Queued and played must agree, because nothing is waiting after a
    // seek.
    EXPECT_EQ(out.GetQueuedFrames(), 551250);
    EXPECT_EQ(out.GetPlayedFrames(), 551250);
    EXPECT_FLOAT_EQ(out.GetTime(), 12.5f);
    EXPECT_EQ(out.GetQueuedBufferCount(), 0u);
    EXPECT_EQ(out.GetSampleCount(), 0);
    EXPECT_TRUE(device->queue[out.GetSource()].empty());
    // The device forgets a buffer only in DeleteBuffer, so this shows that the buffers were
    // deleted and not merely unqueued.
    EXPECT_TRUE(device->buffers.empty());
}

TEST_F(OpenALAudioInterfaceTest, TheClockFollowsPlayedBuffersAndStopsAtTheDuration) {
    OpenAL_AudioInterface& out = Make(1, 22050);
    const std::vector<float> samples(2205 * 40, 0.0f);
    out.QueueSamples(samples.data(), int(samples.size()));
    const uint32_t s = out.GetSource();
    // Ten blocks of 2205 frames at 22050 Hz are one second.
    device->Finish(s, 10);
    device->offset[s] = 0.05f;
    out.AdvanceClock(0.016f);
    // One second played, the source 0.05 s into the next block, plus this frame's step.
    EXPECT_NEAR(out.GetTime(), 1.0f + 0.05f + 0.016f, 1e-4);
    EXPECT_EQ(out.GetPlayedFrames(), 22050);
    // The first ten were already unqueued, so these are the other 30. All 40 blocks hold 4 s of
    // sound, yet the clock must stop at the clip's duration.
    device->Finish(s, 30);
    device->offset[s] = 0.0f;
    out.AdvanceClock(0.016f);
    EXPECT_FLOAT_EQ(out.GetTime(), clip->GetDuration());
}

TEST_F(OpenALAudioInterfaceTest, APauseHoldsEvenWhenSamplesArrive) {
    OpenAL_AudioInterface& out = Make(1, 22050);
    const std::vector<float> samples(2205 * 2, 0.0f);
    out.QueueSamples(samples.data(), 2205);
    const uint32_t s = out.GetSource();
    const float before = out.GetTime();
    out.PauseClock();
    EXPECT_EQ(device->state[s], ESourceState::Paused);
    // The state alone would not reveal a Play that was followed at once by a Pause, so the number
    // of Play calls is compared too.
    const int plays = device->plays[s];
    out.QueueSamples(samples.data(), 2205);
    EXPECT_EQ(device->plays[s], plays);
    EXPECT_EQ(device->state[s], ESourceState::Paused);
    out.AdvanceClock(0.5f);
    EXPECT_FLOAT_EQ(out.GetTime(), before);
    out.ResumeClock();
    EXPECT_EQ(device->state[s], ESourceState::Playing);
}

TEST_F(OpenALAudioInterfaceTest, WithoutAFreeSourceThePictureRunsOnTheFrameTime) {
    std::vector<uint32_t> taken;
    // Takes sources until the manager returns 0, so that the output made next gets none.
    for (uint32_t s; (s = sounds.AcquireSource()) != 0;) taken.push_back(s);
    OpenAL_AudioInterface& out = Make(1, 22050);
    EXPECT_EQ(out.GetSource(), 0u);
    // Drops what was recorded up to here; the check below then covers only the calls made for the
    // output without a source.
    device->calledSources.clear();
    const std::vector<float> samples(2205 * 2, 0.0f);
    out.QueueSamples(samples.data(), int(samples.size()));
    // No source reports a position, so the clip's own update has to move the clock by the full 0.5
    // s.
    clip->Update(0.5f);
    EXPECT_FLOAT_EQ(out.GetTime(), 0.5f);
    EXPECT_NE(WaitForFrame(clip, 12), nullptr);
    for (uint32_t s : device->calledSources) EXPECT_NE(s, 0u);
    for (uint32_t s : taken) sounds.ReleaseSource(s);
}

TEST_F(OpenALAudioInterfaceTest, TheSourceIsGivenBackAtTheEnd) {
    const int free = sounds.GetFreeSourceCount();
    Make(1, 22050);
    EXPECT_EQ(sounds.GetFreeSourceCount(), free - 1);
    output.reset();
    EXPECT_EQ(sounds.GetFreeSourceCount(), free);
    // The output was the clip's timer. Once it is gone the clip must have another one, not a null
    // pointer.
    EXPECT_NE(clip->GetTimer(), nullptr);
}

// The whole path on OpenAL Soft's null backend, which plays in real time.
TEST(OpenALVideoSoundTest, ASampleClipPlaysOnTheNullBackend) {
    // The final 0 keeps a value already set in the environment. It has to be in place before Init
    // brings up the sound device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    CSoundManager sounds;
    sounds.Init([](const std::string&) { return QVX::SSoundFile{}; }, {});
    QVX::platform::TheoraVideoManager manager;
    manager.SetAudioInterfaceFactory(std::make_unique<QVX::OpenAL_AudioInterfaceFactory>(&sounds));
    QVX::platform::TheoraVideoClip* clip = manager.CreateVideoClip(MemorySource(SampleVideo("sample.ogv")));
    auto* out = dynamic_cast<OpenAL_AudioInterface*>(clip->GetAudioInterface());
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->GetSource(), 0u);
    EXPECT_EQ(clip->GetAudioFrequency(), 22050);
    EXPECT_EQ(out->GetBlockSamples(), 2205);
    clip->WaitForCache(0.5f, 1.0f);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    // Plays for 600 ms of real time. Each update gets the measured time since the previous one,
    // because a sleep of 10 ms may last longer.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600)) {
        const auto now = std::chrono::steady_clock::now();
        clip->Update(std::chrono::duration<float>(now - last).count());
        last = now;
        clip->UpdateAudio();
        if (clip->GetNextFrame()) clip->PopFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Only whole blocks are queued, and with one channel a block of 2205 samples is also 2205
    // frames.
    EXPECT_EQ(out->GetQueuedFrames() % 2205, 0);
    EXPECT_GT(out->GetQueuedFrames(), 0);
    // Far below the 0.6 s played, which leaves room for a slow start.
    EXPECT_GT(clip->GetTime(), 0.2f);
    EXPECT_LE(clip->GetTime(), clip->GetDuration());
    // The clip's audio interface uses a source of the sound manager, so the clip goes first.
    manager.DestroyVideoClip(clip);
    sounds.Shutdown();
}

}  // namespace
