#pragma once
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/OggDecoder.h"

namespace QVX {

class CSoundManager;

// The bytes of one file as the loader hands them out. The holder keeps them alive (the
// resource cache's reference); dropping it gives them back.
struct SSoundFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::shared_ptr<void> holder;
};

// One named sound: either decoded whole into one buffer, or a stream that keeps ten
// buffers queued and refills them while it plays. Used under the manager's lock only; a stream
// decodes its next block on a thread of its own between two updates.
class CSound {
public:
    // Stream buffers and their size: about 0.73 s each of 44.1 kHz stereo.
    static constexpr int kStreamBuffers = 10;
    static constexpr size_t kStreamBufferBytes = 128000;
    static constexpr int kStreamStartBuffers = 1;
    // Filled when a stream starts; the others follow one an update, so a start decodes under a
    // second of sound, not seven. Each is decoded ahead, from one update to the next, off the
    // main thread.

    explicit CSound(CSoundManager& manager);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // What loading reads and decodes, made without the sound or the manager's lock: the file's
    // bytes, or for a whole sound its samples.
    struct SRead {
        bool ok = false;
        SSoundFile file;
        int channels = 0;
        int frequency = 0;
        std::vector<uint8_t> pcm;
    };

    // Stores the flags and volume, then opens the file when its extension is "ogg".
    bool Load(const std::string& path, bool looped, bool streamed, float volume);
    // Stores the flags and volume only: an "ogg" sound is then pending until Complete, or
    // until its first Play, which reads it there and then.
    void Prepare(const std::string& path, bool looped, bool streamed, float volume);
    static SRead Read(CSoundManager& manager, const std::string& path, bool streamed);
    // Makes the pending sound playable from what Read gave; false when that failed.
    bool Complete(SRead read);
    bool IsPending() const { return m_pending; }
    const std::string& GetPath() const { return m_path; }
    void Play();
    void Stop();
    // Per frame: refills a stream's played buffers; gives back the source of a finished sound.
    void Update();

    // True while the sound holds a source that is playing or paused.
    bool IsPlaying() const;
    // Pauses a playing source and remembers it, for the focus pause.
    void PauseForFocus();
    // Starts again a source that PauseForFocus paused.
    void ResumeFromFocus();

    void SetGroup(const std::string& group) { m_group = group; }
    const std::string& GetGroup() const { return m_group; }
    // Stores the group's gain and applies volume x gain to the source at once.
    void SetGroupVolume(float gain);
    float GetVolume() const { return m_volume; }
    float GetGroupVolume() const { return m_groupVolume; }

    bool IsLoaded() const { return m_loaded; }
    bool IsStreamed() const { return m_streamed; }
    bool IsLooped() const { return m_looped; }
    bool IsPausedByFocus() const { return m_pausedByFocus; }
    // The source it plays on, 0 when it has none.
    uint32_t GetSource() const { return m_source; }

private:
    // One decoded block of a stream and the buffer it is for.
    struct SFill {
        uint32_t buffer = 0;
        std::vector<uint8_t> pcm;
        bool ended = false;
    };
    // Decodes the next block (a loop goes on from its start inside it); `ended` once the
    // decoder has given its last sample.
    static SFill Decode(COggDecoder& decoder, bool looped, uint32_t buffer, size_t bytes);
    // Decodes up to `bytes` into the buffer here and now; returns the bytes handed over.
    size_t FillBuffer(uint32_t buffer, size_t bytes);
    // Hands a decoded block to its buffer and queues it; false when it held nothing.
    bool QueueFill(SFill fill);
    // Starts decoding the next block for the first buffer waiting, unless one is on its way.
    void StartFill();
    // Queues the block on its way, waiting for it; with `keep` false it is dropped instead.
    void FinishFill(bool keep);
    void RewindStream();
    void ApplyGain();
    void DeleteStreamBuffers();

    CSoundManager& m_manager;
    bool m_looped = false;
    uint32_t m_streamBuffers[kStreamBuffers] = {};
    // How many of them have been filled and queued once since the start.
    int m_streamStarted = 0;
    uint32_t m_source = 0;
    uint32_t m_buffer = 0;
    int m_channels = 0;
    int m_frequency = 0;
    bool m_streamed = false;
    bool m_loaded = false;
    bool m_pending = false;
    bool m_pausedByFocus = false;
    // Set once a stream's decoder has given its last sample.
    bool m_streamEnded = false;
    std::string m_group;
    float m_volume = 1.0f;
    // Sounds of a group nobody has set play at their own volume.
    float m_groupVolume = 1.0f;
    std::string m_path;
    SSoundFile m_file;
    // Touched by the decoding thread only while m_fill is on its way.
    COggDecoder m_decoder;
    std::future<SFill> m_fill;
    // Played buffers taken off the queue and fresh ones, waiting for a block.
    std::vector<uint32_t> m_waitingBuffers;
};

}  // namespace QVX
