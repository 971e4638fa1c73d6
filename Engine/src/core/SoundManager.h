#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Sound.h"
#include "platform/AudioDevice.h"

namespace QVX {

class CResourceManager;

struct SSoundSource {
    uint32_t source = 0;
    bool free = true;
};

// Every sound of the program, played by name through one device and a pool of at most 16
// sources (shared with the audio of videos). A thread pauses the playing sounds while the
// window is not in front and resumes them when it comes back. All public operations lock,
// so the main, loader and focus threads may call them.
class CSoundManager {
public:
    static constexpr int kMaxSources = 16;

    // Reads a resource (a sound list or an OGG file); null data when it is missing.
    using FileLoader = std::function<SSoundFile(const std::string& path)>;
    // True while the game's window is the one in front; called on the focus thread.
    using ForegroundTest = std::function<bool()>;

    CSoundManager();
    // With this device until Init is given another (a null device keeps it silent).
    explicit CSoundManager(std::unique_ptr<platform::IAudioDevice> device);
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the device (OpenAL when none is given) and makes the sources; with no device
    // it says so once and everything stays silent. Without a foreground test there is no
    // focus thread.
    void Init(FileLoader loader, ForegroundTest isForeground, std::unique_ptr<platform::IAudioDevice> device = nullptr);
    // The same, with sound lists and OGG files taken from the resource cache, which must
    // outlive this manager: each sound keeps its file's reference until Shutdown.
    void Init(CResourceManager* cache, ForegroundTest isForeground,
              std::unique_ptr<platform::IAudioDevice> device = nullptr);
    // Ends the focus thread, frees every sound and source, then closes the device.
    void Shutdown();
    // Opens the device ahead of Init, which then keeps it, so a slow audio library can start
    // on another thread while the window is made. The thread is joined before Init.
    void OpenDeviceEarly();

    // Adds the list's sounds; a name already known keeps its first definition.
    void LoadSounds(const std::string& path);
    // LoadSounds in two halves: the list read and its sounds decoded, then added. A caller that
    // holds a lock of its own while the sounds arrive decodes before taking it.
    using SoundBatch = std::vector<std::pair<std::string, std::unique_ptr<CSound>>>;
    SoundBatch DecodeSounds(const std::string& path);
    void AddSounds(SoundBatch batch);
    // The list's sounds known at once but not read: a listed sound is read at its first Play,
    // or by ReadListedSounds. For a start that does not wait for a loader.
    void ListSounds(const std::string& path);
    // Reads the listed sounds not read yet on a thread of their own, in the lists' order.
    void ReadListedSounds();
    // Waits until that reading is done.
    void FinishReading();

    // An unknown name plays nothing; once the lists are loaded, it is told to the listener
    // (a test run that must play only listed sounds sets one).
    virtual void Play(const std::string& name);
    using UnknownSoundListener = std::function<void(const std::string& name)>;
    void SetUnknownSoundListener(UnknownSoundListener listener);
    virtual void Stop(const std::string& name);
    // True when the named sound holds a source that is playing or paused.
    bool IsPlaying(const std::string& name);
    // Per frame: stream refills and giving back the sources of finished sounds.
    void Update();

    // Sets volume x gain on every sound of the group; remembered for its later sounds too.
    void SetGroupVolume(float gain, const std::string& group);
    // The gain last set on the group; false when none was.
    bool GetGroupVolume(const std::string& group, float& out);
    void StopGroup(const std::string& group);
    // Pauses every playing sound (focus lost, window moved or sized).
    void PauseAll();
    // Starts again exactly the sounds PauseAll paused.
    void ResumeAll();

    // Marks the first free source busy and returns it; 0 when all are busy.
    uint32_t AcquireSource();
    void ReleaseSource(uint32_t source);

    int GetSourceCount();
    int GetFreeSourceCount();
    // False while the sounds are paused for lost focus.
    bool IsActive() const { return m_active.load(); }
    // The named sound, null when unknown; valid until Shutdown.
    CSound* GetSound(const std::string& name);

    platform::IAudioDevice& GetDevice() { return *m_device; }
    // Reads a file through the loader given to Init (empty without one).
    SSoundFile LoadFile(const std::string& path);

private:
    // The list's sounds not known yet, each named and with its settings, not read.
    SoundBatch PrepareSounds(const std::string& path);
    void ReadLoop();
    void StopReading();
    void FocusLoop();

    std::unique_ptr<platform::IAudioDevice> m_device;
    std::atomic<bool> m_active{true};
    bool m_loaded = false;
    bool m_openedEarly = false;
    std::map<std::string, std::unique_ptr<CSound>> m_sounds;
    std::vector<SSoundSource> m_pool;
    std::atomic<bool> m_stop{false};

    std::map<std::string, float> m_groupVolumes;
    FileLoader m_loader;
    ForegroundTest m_isForeground;
    UnknownSoundListener m_unknownListener;
    // Guards the sounds, the pool and the device; recursive because a sound takes its
    // source from the pool while the manager already holds the lock.
    std::recursive_mutex m_mutex;
    std::thread m_focusThread;
    std::thread m_readThread;
    std::atomic<bool> m_stopReading{false};
    // Listed names not read yet, and whether the reading thread runs (both under m_mutex).
    std::vector<std::string> m_unread;
    bool m_reading = false;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};

}  // namespace QVX
