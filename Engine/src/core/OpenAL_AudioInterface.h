#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/TheoraAudioInterface.h"
#include "platform/TheoraTimer.h"

namespace QVX {

class CSoundManager;

// Plays one video clip's sound on a source borrowed from the sound manager's pool, in blocks of
// a tenth of a second, and is the clip's clock: the time is the sound actually played, so
// picture and sound stay together. Without a free source the clock runs on the frame time and
// the sound is dropped. Main thread only.
class OpenAL_AudioInterface : public platform::TheoraAudioInterface, public platform::TheoraTimer {
public:
    OpenAL_AudioInterface(platform::TheoraVideoClip* clip, int channels, int frequency, CSoundManager* sounds);
    ~OpenAL_AudioInterface() override;

    // Interleaved samples, clamped to -1..1 and written as 16-bit.
    void QueueSamples(const float* samples, int count) override;
    // Counts the played blocks and follows the source; capped at the clip's duration.
    void AdvanceClock(float seconds) override;
    void PauseClock() override;
    void ResumeClock() override;
    // Drops everything queued; both frame counts become the time's sample frames.
    void SeekClock(float time) override;

    uint32_t GetSource() const { return m_source; }
    int GetQueuedFrames() const { return m_queuedFrames; }
    int GetPlayedFrames() const { return m_playedFrames; }
    int GetSampleCount() const { return m_sampleCount; }
    int GetBlockSamples() const { return m_blockSamples; }
    size_t GetQueuedBufferCount() const { return m_buffers.size(); }

private:
    struct SQueuedBuffer {
        uint32_t buffer = 0;
        int frames = 0;
    };
    // Takes the buffers the source has finished off its queue and counts their frames.
    bool CollectPlayed();
    void QueueBlock();

    CSoundManager* m_sounds;
    int m_maxSamples;
    int m_sampleCount = 0;
    // Whole sample frames: a tenth of a second, rounded down to a multiple of the channels.
    int m_blockSamples;
    std::unique_ptr<int16_t[]> m_samples;
    float m_sourceOffset = 0.0f;
    std::deque<SQueuedBuffer> m_buffers;
    uint32_t m_source = 0;
    int m_queuedFrames = 0;
    int m_playedFrames = 0;
};

}  // namespace QVX
