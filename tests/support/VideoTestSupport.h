/*
 * Loads sample clips into memory, wraps them as data sources and polls a playing clip for a frame
 * or for its end. The polling helpers sleep a millisecond between tries, because decoding goes on
 * in another thread. Their limit is in real seconds on the steady clock, so it still runs out when
 * a FakeTimer stands still.
 */
#pragma once
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/TheoraTimer.h"
#include "platform/TheoraVideoClip.h"
#include "platform/TheoraVideoManager.h"
#include "ui/TheoraMemoryDataSource.h"

namespace video_test {

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
inline std::string SampleVideo(const std::string& name) {
    return ReadBytes(std::string(MORVANE_GENERATED_DIR) + "/videos/" + name);
}
inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::string(MORVANE_VIDEO_FIXTURES) + "/" + name);
}

// Copies the bytes, so the string need not outlive the source. The result is a bare pointer from
// new, so whoever receives it has to take ownership.
inline QVX::stratum::ui::TheoraMemoryDataSource* MemorySource(const std::string& bytes, const std::string& name = "v") {
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size() + 1]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    return new QVX::stratum::ui::TheoraMemoryDataSource(std::move(data), uint32_t(bytes.size()), name);
}

// A clock the test sets by hand.
class FakeTimer : public QVX::platform::TheoraTimer {
public:
    void Set(float t) { m_time = t; }
};

// The frame with the number once the worker has decoded it and its time has come; null after
// the limit.
inline QVX::platform::TheoraVideoFrame* WaitForFrame(QVX::platform::TheoraVideoClip* clip, int number,
                                                     double limit = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (std::chrono::steady_clock::now() < end) {
        QVX::platform::TheoraVideoFrame* f = clip->GetNextFrame();
        if (f && f->number == number) return f;
        // Once a later frame is in front, waiting longer is pointless, so this gives up before the
        // limit. Neither this nor the returned frame is popped here; that is left to the caller.
        if (f && f->number > number) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

// Takes due frames until the clip is done or the limit passes; true when done.
inline bool DrainUntilDone(QVX::platform::TheoraVideoClip* clip, double limit = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (std::chrono::steady_clock::now() < end) {
        if (clip->IsDone()) return true;
        // Takes at most one frame a turn and drops it unseen, then lets the audio move on as well.
        if (clip->GetNextFrame()) clip->PopFrame();
        clip->UpdateAudio();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, since the clip may have finished during the last sleep.
    return clip->IsDone();
}

}  // namespace video_test
