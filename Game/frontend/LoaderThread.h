#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the loader has reached, from 0 to 1. The loader and every preloader scene share it, so a
// scene gone before the load ends leaves the loader nothing freed to write to.
struct SLoadProgress {
    std::atomic<float> target{0.0f};
};

// One unit of the load: run while the scene mutex is held, after its preparation (if any) ran
// without it. A step with a progress value sets the target to it first; a step that pauses after
// it lets the main thread draw a frame.
struct SLoaderStep {
    std::string name;
    float progress = -1.0f;
    bool pauseAfter = false;
    std::function<void()> run;
    std::function<void()> prepare;
};

// The start-up load of the sounds and of the shared windows and managers, on a thread of its
// own. One at a time for the whole process; a quit stops it between steps and joins it.
class CLoaderThread {
public:
    struct SPauses {
        std::chrono::milliseconds first{500};
        std::chrono::milliseconds between{33};
    };

    static constexpr const char* kSoundsFile = "xml/sounds.xml";

    // The sounds, the decor factory, the group volumes, then each shared object not made yet.
    static std::vector<SLoaderStep> Steps();
    // The sounds table: decoded before the lock, added under it.
    static SLoaderStep SoundsStep();
    // The "music" and "sounds" groups at the current profile's volumes.
    static void ApplyGroupVolumes();

    // Starts a load unless one runs; the running one's progress otherwise. A finished thread is
    // joined first.
    static std::shared_ptr<SLoadProgress> Start();
    static std::shared_ptr<SLoadProgress> Start(std::vector<SLoaderStep> steps, SPauses pauses);
    // Asks a running load to stop at its next step or pause and waits for its thread.
    static void StopAndJoin();
    static bool IsRunning();

private:
    CLoaderThread() = default;
};
