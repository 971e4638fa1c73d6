#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/TheoraVideoClip.h"

namespace QVX::platform {

class TheoraAudioInterfaceFactory;
class TheoraDataSource;

// Makes and destroys video clips and runs the one worker thread that decodes all of them.
// Clips are used on the main thread; the worker only fills their frame and sound queues.
class TheoraVideoManager {
public:
    using LogFunction = std::function<void(const std::string&)>;

    TheoraVideoManager();
    // Destroys the clips left, then ends the worker.
    ~TheoraVideoManager();
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

    // Takes the source. A stream that cannot be read still gives a clip: done at once, with
    // its error. Null only without a source.
    TheoraVideoClip* CreateVideoClip(TheoraDataSource* source, TheoraOutputMode mode = TheoraOutputMode::RGB,
                                     int precachedFrames = 8);
    // Waits until the worker has left the clip, then frees it; logs "Destroying video clip: "
    // and its name.
    void DestroyVideoClip(TheoraVideoClip* clip);
    int GetClipCount() const;

    // Asked for the sound output of each clip created later; none plays clips silent.
    void SetAudioInterfaceFactory(std::unique_ptr<TheoraAudioInterfaceFactory> factory);
    TheoraAudioInterfaceFactory* GetAudioInterfaceFactory() const { return m_factory.get(); }
    // Every message of the layer goes through it (none: dropped).
    void SetLogFunction(LogFunction log) { m_log = std::move(log); }
    void Log(const std::string& message) const;

private:
    void WorkerLoop();
    void Wake();

    LogFunction m_log;
    std::unique_ptr<TheoraAudioInterfaceFactory> m_factory;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<TheoraVideoClip*> m_clips;
    size_t m_next = 0;
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace QVX::platform
