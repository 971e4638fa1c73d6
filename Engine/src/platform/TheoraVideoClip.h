#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TheoraTimer.h"
#include "platform/TheoraVideoFrame.h"

namespace QVX::platform {

class TheoraAudioInterface;
class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraVideoManager;

// What a clip's frames hold: packed RGB, or the picture's Y, Cb and Cr planes one after the
// other (each cut to the picture, the chroma planes at their own size).
enum class TheoraOutputMode { RGB, YCbCr };

// One Ogg Theora video (with its Vorbis sound, if any), made and destroyed by the video manager.
// The manager's worker decodes frames into a small queue ahead of the clock; the main thread
// updates the clock, takes the newest due frame and hands the decoded sound to the clip's
// audio output. A stream that cannot be read ends the clip: it is done, with GetError saying why.
class TheoraVideoClip {
public:
    ~TheoraVideoClip();
    TheoraVideoClip(const TheoraVideoClip&) = delete;
    TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;

    const std::string& GetName() const { return m_name; }
    // The picture size (0 when the stream could not be opened).
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    float GetFps() const { return m_fps; }
    // Seconds from the first frame to the end of the last one.
    float GetDuration() const;
    int GetFrameCount() const;
    // A Theora stream does not say whether its alpha lies beside its colour, so this layer never
    // claims it; the widget is told by its "opaque" setting.
    bool HasSideBySideAlpha() const { return false; }
    TheoraOutputMode GetOutputMode() const { return m_mode; }
    int GetAudioChannels() const { return m_audioChannels; }
    int GetAudioFrequency() const { return m_audioFrequency; }
    // Empty while the stream reads fine; otherwise why the clip ended.
    std::string GetError() const;

    // Waits until the fraction of the frame queue is decoded, the stream has nothing more, or
    // maxSeconds have passed; returns the fill reached.
    float WaitForCache(float fraction, float maxSeconds);
    // On: the clip starts again at its end and is never done. Also forgets an end already reached.
    void SetAutoRestart(bool restart);
    bool GetAutoRestart() const;

    // The newest decoded frame whose time has come (older due ones are dropped); null when none
    // is due. It stays valid and untouched until PopFrame.
    TheoraVideoFrame* GetNextFrame();
    // Gives the frame GetNextFrame returned back to the queue.
    void PopFrame();
    int GetReadyFrameCount() const;

    // Pauses the clock, empties the queue and starts decoding again from the first frame.
    void Stop();
    void Play();
    void Pause();
    bool IsPaused() const;
    // The last frame has been shown and its time is over (never with auto restart), or the stream broke.
    bool IsDone() const;
    // Advances the clock by the time step (and starts the next pass when restarting).
    void Update(float seconds);
    // Hands the decoded sound of the current pass to the audio output (dropped without one).
    void UpdateAudio();

    TheoraTimer* GetTimer() const { return m_timer; }
    // The clock the clip follows; null goes back to its own. Not owned.
    void SetTimer(TheoraTimer* timer);
    float GetTime() const { return m_timer->GetTime(); }
    TheoraAudioInterface* GetAudioInterface() const { return m_audio.get(); }

private:
    friend class TheoraVideoManager;
    struct SDecoder;
    struct SAudioChunk {
        std::vector<float> samples;
        int iteration = 0;
        int generation = 0;
    };

    TheoraVideoClip(TheoraDataSource* source, TheoraOutputMode mode, int precachedFrames,
                    std::function<void(const std::string&)> log, std::function<void()> wake);
    // Reads the headers and the length; false (with the error set) when there is no usable stream.
    bool Open();
    void CreateAudio(TheoraAudioInterfaceFactory* factory);
    // Worker side: whether a step would do anything, and one step (at most one frame).
    bool NeedsWork();
    void DecodeStep();
    // Worker side, without the lock: the next picture into the frame; false at the end.
    bool DecodeFrame(TheoraVideoFrame& frame);
    bool ReadPage();
    void DecodeAudioPackets();
    void Rewind();
    void Fail(const std::string& why);
    void StoreFrame(TheoraVideoFrame& frame);

    std::string m_name;
    std::unique_ptr<TheoraDataSource> m_source;
    TheoraOutputMode m_mode;
    std::function<void(const std::string&)> m_log;
    std::function<void()> m_wake;
    std::unique_ptr<SDecoder> m_decoder;
    TheoraTimer m_ownTimer;
    TheoraTimer* m_timer = &m_ownTimer;
    std::unique_ptr<TheoraAudioInterface> m_audio;
    int m_width = 0;
    int m_height = 0;
    float m_fps = 0.0f;
    int m_audioChannels = 0;
    int m_audioFrequency = 0;

    // Guards everything below; the worker decodes outside it.
    mutable std::mutex m_mutex;
    std::condition_variable m_frameReady;
    std::vector<std::unique_ptr<TheoraVideoFrame>> m_frames;
    std::vector<TheoraVideoFrame*> m_free;
    std::deque<TheoraVideoFrame*> m_ready;
    std::deque<SAudioChunk> m_audioChunks;
    size_t m_pendingAudioSamples = 0;
    int m_frameCount = 0;
    bool m_autoRestart = false;
    // The worker reached the end of the last pass (and will not restart).
    bool m_finished = false;
    bool m_failed = false;
    std::string m_error;
    // Stop counts up; the worker starts over when its own count differs.
    int m_generation = 0;
    // The pass the worker decodes and the one the clock shows.
    int m_decodeIteration = 0;
    int m_iteration = 0;
    // Sample frames handed to the output in this pass, and whether its end was padded.
    int64_t m_audioFramesHanded = 0;
    bool m_audioPadded = false;
    bool m_busy = false;
};

}  // namespace QVX::platform
