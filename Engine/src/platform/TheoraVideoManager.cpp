/*
 * Opens clips on the calling thread and decodes them step by step on one worker thread. m_mutex
 * covers the clip list, the round-robin position, the stop flag and the clips' busy marks, and the
 * worker lets go of it during a decode step. m_wake ends the worker's idle wait, and m_idle tells
 * DestroyVideoClip that a step is over.
 */
#include "platform/TheoraVideoManager.h"

#include <algorithm>
#include <chrono>

#include "platform/TheoraAudioInterface.h"
#include "platform/TheoraAudioInterfaceFactory.h"
#include "platform/TheoraDataSource.h"

namespace QVX::platform {

TheoraVideoManager::TheoraVideoManager() { m_worker = std::thread([this] { WorkerLoop(); }); }

TheoraVideoManager::~TheoraVideoManager() {
    std::vector<TheoraVideoClip*> left;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Works on a copy, because DestroyVideoClip takes the mutex itself and erases from
        // m_clips.
        left = m_clips;
    }
    for (TheoraVideoClip* clip : left) DestroyVideoClip(clip);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void TheoraVideoManager::Log(const std::string& message) const {
    if (m_log) m_log(message);
}

void TheoraVideoManager::Wake() { m_wake.notify_all(); }

TheoraVideoClip* TheoraVideoManager::CreateVideoClip(TheoraDataSource* source, TheoraOutputMode mode,
                                                     int precachedFrames) {
    if (!source) return nullptr;
    auto* clip = new TheoraVideoClip(
        source, mode, precachedFrames, [this](const std::string& m) { Log(m); }, [this] { Wake(); });
    // The clip is not listed yet, so the worker cannot touch it while its headers are read and its
    // audio output is made.
    if (clip->Open()) clip->CreateAudio(m_factory.get());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clips.push_back(clip);
    }
    Wake();
    return clip;
}

void TheoraVideoManager::DestroyVideoClip(TheoraVideoClip* clip) {
    if (!clip) return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto it = std::find(m_clips.begin(), m_clips.end(), clip);
        // A pointer not in the list is only compared, not followed, so destroying a clip twice
        // does nothing.
        if (it == m_clips.end()) return;
        m_clips.erase(it);
        // The worker may be decoding it right now.
        m_idle.wait(lock, [clip] { return !clip->m_busy; });
    }
    Log("Destroying video clip: " + clip->GetName());
    delete clip;
}

int TheoraVideoManager::GetClipCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_clips.size());
}

void TheoraVideoManager::SetAudioInterfaceFactory(std::unique_ptr<TheoraAudioInterfaceFactory> factory) {
    m_factory = std::move(factory);
}

void TheoraVideoManager::WorkerLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        TheoraVideoClip* pick = nullptr;
        const size_t n = m_clips.size();
        // Round robin, so one clip's long decode never starves the others.
        for (size_t i = 0; i < n && !pick; ++i) {
            // m_next may lie past the end, also after a clip was erased; the remainder wraps it:
            // with 3 clips and m_next 3 the look starts at index 0.
            const size_t index = (m_next + i) % n;
            if (m_clips[index]->NeedsWork()) {
                pick = m_clips[index];
                m_next = index + 1;
            }
        }
        if (!pick) {
            // Woken by a clip that frees a frame; the timeout only covers a wake sent between
            // the look and the wait.
            m_wake.wait_for(lock, std::chrono::milliseconds(20));
            continue;
        }
        pick->m_busy = true;
        lock.unlock();
        pick->DecodeStep();
        lock.lock();
        pick->m_busy = false;
        m_idle.notify_all();
    }
}

}  // namespace QVX::platform
