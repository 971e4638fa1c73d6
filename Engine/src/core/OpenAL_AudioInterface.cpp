/*
 * Gathers a clip's float samples into 16-bit blocks, queues them on a borrowed source and derives
 * the clip's time from what has played. QueueSamples fills m_samples, and QueueBlock turns a full
 * block into a device buffer, noted in m_buffers in queue order. CollectPlayed removes finished
 * buffers from the front and adds their frames to m_playedFrames, which AdvanceClock converts to
 * seconds. m_sampleCount counts single samples, whereas the queued and played totals count frames
 * across all channels.
 */
#include "core/OpenAL_AudioInterface.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "platform/TheoraVideoClip.h"

namespace QVX {

OpenAL_AudioInterface::OpenAL_AudioInterface(platform::TheoraVideoClip* clip, int channels, int frequency,
                                             CSoundManager* sounds)
    : TheoraAudioInterface(clip, channels, frequency), m_sounds(sounds),
      m_maxSamples(std::max(1, frequency * channels * 2)),
      // At 11025 Hz stereo a tenth of a second is 2205 samples, half a frame short of whole.
      m_blockSamples(std::max(channels, (frequency * channels / 10) / std::max(1, channels) * channels)),
      m_samples(new int16_t[size_t(std::max(1, frequency * channels * 2))]) {
    if (m_sounds) m_source = m_sounds->AcquireSource();
    if (m_source) {
        platform::IAudioDevice& device = m_sounds->GetDevice();
        device.SetPitch(m_source, 1.0f);
        device.SetGain(m_source, 1.0f);
        device.SetLooping(m_source, false);
    }
    if (m_clip) m_clip->SetTimer(this);
}

OpenAL_AudioInterface::~OpenAL_AudioInterface() {
    // The clip may have been given another timer since; only this object's own registration is
    // withdrawn, so no pointer to it remains there.
    if (m_clip && m_clip->GetTimer() == this) m_clip->SetTimer(nullptr);
    if (m_source) {
        platform::IAudioDevice& device = m_sounds->GetDevice();
        // The order matters: OpenAL unqueues only processed buffers, which stopping makes them,
        // and does not delete a buffer still attached to a source.
        device.Stop(m_source);
        while (device.UnqueueBuffer(m_source) != 0) {
        }
        device.AttachBuffer(m_source, 0);
        m_sounds->ReleaseSource(m_source);
        for (const SQueuedBuffer& b : m_buffers) device.DeleteBuffer(b.buffer);
    }
    m_buffers.clear();
}

void OpenAL_AudioInterface::QueueBlock() {
    platform::IAudioDevice& device = m_sounds->GetDevice();
    const uint32_t buffer = device.CreateBuffer();
    const int frames = m_sampleCount / m_channels;
    // Reset before the early return: if no buffer can be created this block is dropped, and the
    // next one still fills up to m_blockSamples.
    m_sampleCount = 0;
    if (buffer == 0) return;
    device.SetBufferData(buffer, m_channels == 1 ? 1 : 2, m_samples.get(), size_t(frames) * size_t(m_channels) * 2,
                         m_frequency);
    device.QueueBuffer(m_source, buffer);
    m_buffers.push_back({buffer, frames});
    m_queuedFrames += frames;
    // A paused clock stays paused: the samples wait on the queue until it resumes.
    if (!m_paused && device.GetState(m_source) != platform::ESourceState::Playing) {
        // Buffers finished while the source ran dry would otherwise play again.
        CollectPlayed();
        device.Play(m_source);
    }
}

void OpenAL_AudioInterface::QueueSamples(const float* samples, int count) {
    if (!m_source || !samples) return;
    for (int i = 0; i < count; ++i) {
        if (m_sampleCount < m_maxSamples) {
            const float s = std::clamp(samples[i], -1.0f, 1.0f);
            m_samples[size_t(m_sampleCount++)] = static_cast<int16_t>(s * 32767.0f);
        }
        // Tested after each sample, so one call can queue several blocks. From empty, 5000 samples
        // with a block of 2204 queue two and leave 592 for the next call.
        if (m_sampleCount == m_blockSamples) QueueBlock();
    }
}

bool OpenAL_AudioInterface::CollectPlayed() {
    platform::IAudioDevice& device = m_sounds->GetDevice();
    bool any = false;
    // Also bounded by m_buffers, so a larger count from the device cannot pop an empty deque.
    for (int n = device.GetProcessedBuffers(m_source); n > 0 && !m_buffers.empty(); --n) {
        const SQueuedBuffer b = m_buffers.front();
        m_buffers.pop_front();
        m_playedFrames += b.frames;
        device.UnqueueBuffer(m_source);
        device.DeleteBuffer(b.buffer);
        any = true;
    }
    return any;
}

void OpenAL_AudioInterface::AdvanceClock(float seconds) {
    // Without a clip the duration is 0, which caps the time at 0.
    const float duration = m_clip ? m_clip->GetDuration() : 0.0f;
    if (!m_source) {
        // Nothing plays the sound: the picture keeps its own pace.
        if (!m_paused) m_time = std::min(m_time + seconds * m_speed, duration);
        return;
    }
    platform::IAudioDevice& device = m_sounds->GetDevice();
    // The finished blocks now count in m_playedFrames, so the offset is read afresh; keeping the
    // old one would count their time twice.
    if (CollectPlayed()) m_sourceOffset = device.GetOffsetSeconds(m_source);
    if (device.GetState(m_source) == platform::ESourceState::Playing) m_sourceOffset += seconds;
    // Divided as double because a float holds whole numbers exactly only up to 16777216, about 380
    // seconds at 44100 Hz.
    m_time = std::min(float(double(m_playedFrames) / m_frequency) + m_sourceOffset, duration);
}

void OpenAL_AudioInterface::PauseClock() {
    if (m_source) m_sounds->GetDevice().Pause(m_source);
    // Set without a source too, since it also halts the clock that runs on frame time.
    m_paused = true;
}

void OpenAL_AudioInterface::ResumeClock() {
    m_paused = false;
    if (!m_source) return;
    platform::IAudioDevice& device = m_sounds->GetDevice();
    // An empty queue has nothing to start; the next block starts the source.
    if (!m_buffers.empty()) device.Play(m_source);
}

void OpenAL_AudioInterface::SeekClock(float time) {
    if (m_source) {
        platform::IAudioDevice& device = m_sounds->GetDevice();
        // The source stays stopped after a seek; the next full block starts it unless the clock is
        // paused.
        device.Stop(m_source);
        while (device.UnqueueBuffer(m_source) != 0) {
        }
        for (const SQueuedBuffer& b : m_buffers) device.DeleteBuffer(b.buffer);
    }
    m_buffers.clear();
    m_sampleCount = 0;
    m_sourceOffset = 0.0f;
    m_time = time;
    // Both totals restart from the new time so that AdvanceClock goes on from there: 2 seconds at
    // 44100 Hz gives 88200.
    m_queuedFrames = m_playedFrames = static_cast<int>(double(m_frequency) * time);
}

}  // namespace QVX
