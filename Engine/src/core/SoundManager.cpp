/*
 * Turns XML sound lists into named sounds and lends them a fixed pool of device sources to play
 * on. Init opens the device, fills the pool and may start a focus thread that pauses and resumes
 * sounds; lists come in decoded through LoadSounds, or through ListSounds, whose pending sounds a
 * reader thread decodes after ReadListedSounds. The sound map, pool and group gains are shared
 * under one recursive mutex, because a sound playing under the lock calls back for its source.
 * Files are read outside that lock where possible. Threads are joined before Shutdown takes the
 * lock, since they need it to finish.
 */
#include "core/SoundManager.h"

#include <chrono>
#include <utility>
#include <pugixml.hpp>

#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "platform/Console.h"
#include "platform/OpenALAudioDevice.h"

namespace QVX {

namespace {

// The XML truth test: the text begins with 1, T, Y, t or y.
bool IsTrue(const pugi::xml_attribute& a) {
    // An absent attribute gives an empty text in pugixml, so c is then the terminator and the
    // answer is false. "true" and "Yes" count as true; "0" and " 1" do not.
    const char c = a.value()[0];
    return c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y';
}

}  // namespace

CSoundManager::CSoundManager() : m_device(platform::CreateOpenALAudioDevice()) {}

// The device must not be null: Init, OpenDeviceEarly and Shutdown use it unchecked.
CSoundManager::CSoundManager(std::unique_ptr<platform::IAudioDevice> device) : m_device(std::move(device)) {}

// Both threads must be joined before the members go, as destroying a joinable std::thread ends the
// program.
CSoundManager::~CSoundManager() { Shutdown(); }

void CSoundManager::Init(FileLoader loader, ForegroundTest isForeground, std::unique_ptr<platform::IAudioDevice> device) {
    // A device opened early is kept, unless Init is handed another.
    const bool early = std::exchange(m_openedEarly, false) && !device && m_device->IsOpen();
    // Comes before the lock below: Shutdown joins threads that may be waiting for m_mutex. It also
    // closes the old device before another replaces it.
    if (!early) Shutdown();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_loader = std::move(loader);
    m_isForeground = std::move(isForeground);
    if (device) m_device = std::move(device);
    m_stop = false;
    m_active = true;
    // Without a device the pool stays empty and no focus thread starts. Sounds can still be listed
    // and loaded, but AcquireSource gives 0, so they stay silent.
    if (!early && !m_device->Open()) {
        platform::ConsolePrint(platform::ConsoleKind::Plain, "Default sound device not present");
        return;
    }
    // The device may allow fewer sources than kMaxSources; the first refusal ends the loop and the
    // pool keeps what it got.
    while (static_cast<int>(m_pool.size()) < kMaxSources) {
        const uint32_t source = m_device->CreateSource();
        if (source == 0) break;
        m_pool.push_back({source, true});
    }
    platform::ConsolePrint(platform::ConsoleKind::Plain, "Sound Buffers count: " + std::to_string(m_pool.size()));
    m_loaded = false;
    if (m_isForeground) m_focusThread = std::thread(&CSoundManager::FocusLoop, this);
}

void CSoundManager::Init(CResourceManager* cache, ForegroundTest isForeground,
                         std::unique_ptr<platform::IAudioDevice> device) {
    FileLoader loader;
    if (cache) {
        // The loader and the holders it makes keep the raw cache pointer, so the cache must
        // outlive this manager's use of it. A streamed sound holds its reference until it is
        // destroyed.
        loader = [cache](const std::string& path) -> SSoundFile {
            IResource* resource = cache->GetResource(path);  // a missing file is logged by the cache
            if (!resource) return {};
            SSoundFile file;
            file.data = resource->GetData();
            file.size = file.data && resource->GetSize() > 0 ? static_cast<size_t>(resource->GetSize()) : 0;
            file.holder = std::shared_ptr<void>(resource, [cache](void* r) {
                cache->ReleaseResource(static_cast<IResource*>(r));
            });
            return file;
        };
    }
    Init(std::move(loader), std::move(isForeground), std::move(device));
}

// Opens the device only; the sources are created by Init, which keeps this device if it is still
// open and no other is passed.
void CSoundManager::OpenDeviceEarly() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_device->IsOpen()) return;
    m_openedEarly = m_device->Open();
}

void CSoundManager::Shutdown() {
    {
        // Setting the flag under the wait's mutex keeps the notify from falling between the focus
        // thread's test and its sleep, where it would be missed.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_focusThread.joinable()) m_focusThread.join();
    StopReading();
    ResumeAll();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Sounds hold buffers and sources of the context: free them before it goes.
    m_sounds.clear();
    // Follows the clearing of the sounds, whose destructors stop them and hand their sources back
    // to the pool.
    for (const SSoundSource& s : m_pool) m_device->DeleteSource(s.source);
    m_pool.clear();
    m_device->Close();
    m_loaded = false;
}

void CSoundManager::FocusLoop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            // Sleeps about 33 ms between focus tests, some 30 a second, and returns at once when
            // Shutdown sets m_stop.
            if (m_wake.wait_for(lock, std::chrono::milliseconds(33), [this] { return m_stop.load(); })) return;
        }
        const bool front = m_isForeground();
        // Acts only when the focus has changed since the last pass, as PauseAll and ResumeAll keep
        // m_active in step.
        if (m_active && !front) {
            PauseAll();
        } else if (!m_active && front) {
            ResumeAll();
        }
    }
}

// The reader thread calls this without the lock while a Play may call it from another thread, so
// the loader must bear calls at the same time.
SSoundFile CSoundManager::LoadFile(const std::string& path) {
    if (!m_loader) return {};
    return m_loader(path);
}

void CSoundManager::LoadSounds(const std::string& path) { AddSounds(DecodeSounds(path)); }

CSoundManager::SoundBatch CSoundManager::PrepareSounds(const std::string& path) {
    const SSoundFile file = LoadFile(path);
    pugi::xml_document doc;
    if (file.data && file.size > 0) {
        const pugi::xml_parse_result result = doc.load_buffer(file.data, file.size);
        if (!result) {
            // pugixml keeps what it read before the fault; a broken list adds nothing.
            GetLog().WriteError("Sound list " + path + " is not valid XML: " + result.description());
            // An emptied document has no first child, so the loop below runs zero times.
            doc.reset();
        }
    }
    SoundBatch added;
    for (pugi::xml_node node : doc.first_child().children("sound")) {
        const std::string name = node.attribute("name").value();
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // The lock is held for this look only. A name added by another thread afterwards is
            // settled in AddSounds.
            if (m_sounds.count(name)) continue;
        }
        bool seen = false;
        for (const auto& a : added) seen = seen || a.first == name;
        if (seen) continue;
        auto sound = std::make_unique<CSound>(*this);
        const pugi::xml_attribute volume = node.attribute("volume");
        // A missing volume means 1, while volume="0" stays 0. A path without the "ogg" extension
        // leaves the sound neither pending nor loaded, and playing it does nothing.
        sound->Prepare(node.attribute("path").value(), IsTrue(node.attribute("looped")),
                       IsTrue(node.attribute("streamed")), volume ? volume.as_float() : 1.0f);
        sound->SetGroup(node.attribute("group").value());
        added.emplace_back(name, std::move(sound));
    }
    return added;
}

CSoundManager::SoundBatch CSoundManager::DecodeSounds(const std::string& path) {
    // Parsed and decoded without the lock, so the frame and the focus thread go on meanwhile.
    SoundBatch added = PrepareSounds(path);
    for (auto& [name, sound] : added) {
        if (sound->IsPending()) sound->Complete(CSound::Read(*this, sound->GetPath(), sound->IsStreamed()));
    }
    return added;
}

void CSoundManager::ListSounds(const std::string& path) {
    SoundBatch added = PrepareSounds(path);
    // Held over both steps, so the reader cannot take a name before its sound is in the map and
    // drop it as unknown.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& [name, sound] : added) {
        if (sound->IsPending()) m_unread.push_back(name);
    }
    AddSounds(std::move(added));
}

void CSoundManager::ReadListedSounds() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A running reader takes the new names too.
    if (m_reading || m_unread.empty()) return;
    // Joining under the lock cannot deadlock here: a reader clears m_reading as its last locked
    // step, so it has only to return.
    if (m_readThread.joinable()) m_readThread.join();
    m_stopReading = false;
    m_reading = true;
    m_readThread = std::thread(&CSoundManager::ReadLoop, this);
}

void CSoundManager::ReadLoop() {
    for (;;) {
        std::string name, path;
        bool streamed = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_stopReading || m_unread.empty()) {
                // Cleared under the same lock that found the list empty. A name listed later
                // therefore sees no running reader, and the next ReadListedSounds starts one.
                m_reading = false;
                return;
            }
            name = m_unread.front();
            m_unread.erase(m_unread.begin());
            auto it = m_sounds.find(name);
            if (it == m_sounds.end() || !it->second->IsPending()) continue;
            path = it->second->GetPath();
            streamed = it->second->IsStreamed();
        }
        // Read and decoded without the lock; a Play meanwhile reads the sound itself.
        CSound::SRead read = CSound::Read(*this, path, streamed);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Looked up again because a Play may have completed the sound during the read; this result
        // is then dropped.
        auto it = m_sounds.find(name);
        if (it != m_sounds.end() && it->second->IsPending()) it->second->Complete(std::move(read));
    }
}

// Waits until the reader has emptied the list. The caller must not hold m_mutex, which the reader
// needs for each name.
void CSoundManager::FinishReading() {
    if (m_readThread.joinable()) m_readThread.join();
}

void CSoundManager::StopReading() {
    // The reader sees this before its next name, so the wait lasts for the sound in hand at most.
    // Names dropped from the list stay pending and are read by their first Play.
    m_stopReading = true;
    if (m_readThread.joinable()) m_readThread.join();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_unread.clear();
    m_reading = false;
}

void CSoundManager::AddSounds(SoundBatch added) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& [name, sound] : added) {
        auto group = m_groupVolumes.find(sound->GetGroup());
        // A gain set before the list was loaded reaches its sounds here.
        if (group != m_groupVolumes.end()) sound->SetGroupVolume(group->second);
        m_sounds.emplace(name, std::move(sound));  // a name that came meanwhile keeps its first definition
    }
    m_loaded = true;
}

void CSoundManager::Play(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_sounds.find(name);
    // A pending sound is read and decoded here with the lock held, so other callers wait for it.
    // The listener also runs under the lock, and hears of unknown names only once a list has been
    // added.
    if (it != m_sounds.end()) it->second->Play();
    else if (m_loaded && m_unknownListener) m_unknownListener(name);
}

void CSoundManager::SetUnknownSoundListener(UnknownSoundListener listener) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_unknownListener = std::move(listener);
}

void CSoundManager::Stop(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_sounds.find(name);
    if (it != m_sounds.end()) it->second->Stop();
}

bool CSoundManager::IsPlaying(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_sounds.find(name);
    return it != m_sounds.end() && it->second->IsPlaying();
}

void CSoundManager::Update() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_loaded) return;
    for (auto& [name, sound] : m_sounds) sound->Update();
}

void CSoundManager::SetGroupVolume(float gain, const std::string& group) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stored even when nothing is loaded, for AddSounds to apply later. The gain multiplies each
    // sound's own volume: 0.5 at a gain of 0.4 plays at 0.2.
    m_groupVolumes[group] = gain;
    if (!m_loaded) return;
    for (auto& [name, sound] : m_sounds) {
        if (sound->GetGroup() == group) sound->SetGroupVolume(gain);
    }
}

bool CSoundManager::GetGroupVolume(const std::string& group, float& out) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_groupVolumes.find(group);
    if (it == m_groupVolumes.end()) return false;
    out = it->second;
    return true;
}

void CSoundManager::StopGroup(const std::string& group) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_loaded) return;
    for (auto& [name, sound] : m_sounds) {
        if (sound->GetGroup() == group) sound->Stop();
    }
}

void CSoundManager::PauseAll() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Only sounds playing now are marked, and ResumeAll restarts only marked ones; a sound stopped
    // in between loses its mark and stays silent.
    for (auto& [name, sound] : m_sounds) sound->PauseForFocus();
    m_active = false;
}

void CSoundManager::ResumeAll() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& [name, sound] : m_sounds) sound->ResumeFromFocus();
    m_active = true;
}

// Returns 0 when no source is free. The slot stays taken until ReleaseSource gets the same number.
uint32_t CSoundManager::AcquireSource() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (SSoundSource& s : m_pool) {
        if (s.free) {
            s.free = false;
            return s.source;
        }
    }
    return 0;
}

void CSoundManager::ReleaseSource(uint32_t source) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (SSoundSource& s : m_pool) {
        if (s.source == source) s.free = true;
    }
}

int CSoundManager::GetSourceCount() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_pool.size());
}

int CSoundManager::GetFreeSourceCount() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int n = 0;
    for (const SSoundSource& s : m_pool) n += s.free ? 1 : 0;
    return n;
}

// The pointer lasts until Shutdown clears the map, but the lock ends on return, so it does not
// cover what the caller does with the sound.
CSound* CSoundManager::GetSound(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : it->second.get();
}

}  // namespace QVX
