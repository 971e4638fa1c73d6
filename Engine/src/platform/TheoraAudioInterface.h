#pragma once

namespace QVX::platform {

class TheoraVideoClip;

// A clip's sound output, made by the audio-interface factory when a clip with a Vorbis stream
// is created and destroyed with the clip. Called on the main thread only (the clip's audio step).
class TheoraAudioInterface {
public:
    TheoraAudioInterface(TheoraVideoClip* owner, int channels, int frequency)
        : m_clip(owner), m_channels(channels), m_frequency(frequency) {}
    virtual ~TheoraAudioInterface() = default;
    TheoraAudioInterface(const TheoraAudioInterface&) = delete;
    TheoraAudioInterface& operator=(const TheoraAudioInterface&) = delete;

    // Interleaved samples, nominally -1 to 1; count is samples, not frames.
    virtual void QueueSamples(const float* samples, int count) = 0;

    TheoraVideoClip* GetClip() const { return m_clip; }
    int GetChannels() const { return m_channels; }
    int GetFrequency() const { return m_frequency; }

protected:
    TheoraVideoClip* m_clip;
    int m_channels;
    int m_frequency;
};

}  // namespace QVX::platform
