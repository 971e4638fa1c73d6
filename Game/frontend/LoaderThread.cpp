/*
 * Runs the start-up load as an ordered list of steps on one background thread. Start hands the
 * list to Run, which publishes its position in the shared progress object and does each step's
 * main work under the scene mutex, so the load advances only while the main thread lets go of that
 * mutex. A stop request travels through SLoader's flag and condition variable, and Run looks at it
 * before each step and during each pause. Start and StopAndJoin touch the thread object without a
 * lock, so both belong on the same controlling thread.
 */
#include "frontend/LoaderThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/SoundManager.h"
#include "frontend/AddPlayerWindow.h"
#include "frontend/CreditsWindow.h"
#include "frontend/ExtraWindow.h"
#include "frontend/GameModeWindow.h"
#include "frontend/OptionsWindow.h"
#include "frontend/PlayersWindow.h"
#include "frontend/TrophyListWindow.h"
#include "frontend/TrophyWindow.h"
#include "gameplay/Ballance.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/PauseWindow.h"
#include "gameplay/PersonsPool.h"
#include "gameplay/WinWindow.h"
#include "managers/SceneMutex.h"
#include "objects/decor/DecorFactory.h"

namespace {

// The one load of the process. Its thread is joined, never detached, so nothing it builds
// outlives the engine.
struct SLoader {
    // Guards the stop flag and is the mutex the pauses wait on.
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<bool> running{false};
    std::thread thread;
    // Replaced for each new load; a scene still holding an earlier load's object keeps that one
    // alive.
    std::shared_ptr<SLoadProgress> progress;

    // Destroying a std::thread that is still joinable ends the process, so the join has to come
    // first.
    ~SLoader() { Join(); }

    void Join() {
        {
            // The flag changes under the mutex, so a pause cannot test it, miss the notification
            // and then sleep its full length.
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        // Not joinable before the first load or after an earlier join, so a repeated call passes
        // through.
        if (thread.joinable()) thread.join();
    }

    // False when a stop came during the pause.
    bool Pause(std::chrono::milliseconds length) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate form ignores spurious wake-ups and returns the flag itself: a stop 100 ms
        // into a 500 ms pause ends it there with false, and a stop set beforehand returns at once.
        return !wake.wait_for(lock, length, [this] { return stop; });
    }

    // Needed beside Pause because a step without a pause after it would otherwise run straight
    // into the next one.
    bool Stopped() {
        std::lock_guard<std::mutex> lock(mutex);
        return stop;
    }
};

SLoader& Loader() {
    static SLoader loader;
    return loader;
}

// Both lists and progress are owned by the thread, so the caller may go away. A stopped load
// returns early and leaves the target at its last value; only a completed one reaches 1.
void Run(SLoader& loader, std::vector<SLoaderStep> steps, CLoaderThread::SPauses pauses,
         std::shared_ptr<SLoadProgress> progress) {
    if (!loader.Pause(pauses.first)) return;
    for (const SLoaderStep& step : steps) {
        if (loader.Stopped()) return;
        // Set before the work, so the value names the step under way; a negative one leaves the
        // target as it was.
        if (step.progress >= 0.0f) progress->target.store(step.progress);
        try {
            if (step.prepare) step.prepare();
            // Held to the end of the try block, also when run throws, and free again before the
            // pause. An exception in prepare skips run.
            std::lock_guard<std::recursive_mutex> lock(QVX::stratum::managers::SceneMutex);
            if (step.run) step.run();
        } catch (const std::exception& e) {
            QVX::GetLog().WriteError("the start-up load step '" + step.name + "' failed (" + e.what() +
                                     "); the load goes on");
        }
        if (step.pauseAfter && !loader.Pause(pauses.between)) return;
    }
    progress->target.store(1.0f);
}

QVX::CBasePlayer* CurrentPlayer() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? players->GetCurrentPlayer() : nullptr;
}

// A row for one shared object: it shows progress, pauses afterwards and needs no preparation.
SLoaderStep Row(const char* name, float progress, std::function<void()> run) {
    return SLoaderStep{name, progress, true, std::move(run), nullptr};
}

}  // namespace

// A stored 50 becomes 0.5 for the group. Without a sound service or a current profile both groups
// keep their volumes.
void CLoaderThread::ApplyGroupVolumes() {
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    const QVX::CBasePlayer* player = CurrentPlayer();
    if (!sounds || !player) return;
    // The profile keeps percentages.
    sounds->SetGroupVolume(player->GetMusicVolume() / 100.0f, "music");
    sounds->SetGroupVolume(player->GetSoundVolume() / 100.0f, "sounds");
}

SLoaderStep CLoaderThread::SoundsStep() {
    // Decoding takes most of the load; the sound manager locks on its own, so only the new
    // sounds' arrival waits for the frame.
    auto batch = std::make_shared<QVX::CSoundManager::SoundBatch>();
    // Leaves the progress target alone and has no pause after it.
    SLoaderStep step{"sounds", -1.0f, false, nullptr, nullptr};
    // Both closures hold the same batch, which carries the decoded sounds from the unlocked half
    // to the locked half and lives as long as the step.
    step.prepare = [batch] {
        if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) *batch = sounds->DecodeSounds(kSoundsFile);
    };
    step.run = [batch] {
        QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
        if (!sounds) {
            QVX::SEngineServices::ReportMissing("sound service", std::string("'") + kSoundsFile + "' not loaded");
            return;
        }
        sounds->AddSounds(std::move(*batch));
        // A moved-from container has unspecified contents; clearing leaves the batch certainly
        // empty.
        batch->clear();
    };
    return step;
}

// The order matters: the three steps without a pause come first, back to back, and the progress
// values after them never fall. With the default pauses the 14 rows wait 14 x 33 = 462 ms, plus
// the first 500, so 962 ms pass in addition to the work.
std::vector<SLoaderStep> CLoaderThread::Steps() {
    std::vector<SLoaderStep> steps;
    steps.push_back(SoundsStep());
    // The main thread loads layouts through the type factory the decorations register with.
    steps.push_back(SLoaderStep{"decor factory", -1.0f, false, [] { CDecorFactory::GetInstance(); }, nullptr});
    // The main thread plays sounds through the same groups.
    steps.push_back(SLoaderStep{"group volumes", -1.0f, false, &CLoaderThread::ApplyGroupVolumes, nullptr});
    // Each getter makes its object only while none exists.
    steps.push_back(Row("add-player window", 0.2f, [] { CAddPlayerWindow::GetShared(); }));
    steps.push_back(Row("game mode window", 0.25f, [] { CGameModeWindow::GetShared(); }));
    steps.push_back(Row("persons pool", 0.3f, [] { CPersonsPool::GetInstance(); }));
    steps.push_back(Row("players window", 0.5f, [] { CPlayersWindow::GetShared(); }));
    steps.push_back(Row("trophy list window", 0.55f, [] { CTrophyListWindow::GetInstance(); }));
    steps.push_back(Row("message dialog", 0.65f, [] { CConfirmWindow::GetShared(); }));
    steps.push_back(Row("credits window", 0.75f, [] { CCreditsWindow::GetInstance(); }));
    steps.push_back(Row("options window", 0.85f, [] { COptionsWindow::GetInstance(); }));
    steps.push_back(Row("trophy window", 0.85f, [] { CTrophyWindow::GetInstance(); }));
    steps.push_back(Row("objects configuration", 0.9f, [] { CObjectsConfig::GetInstance(); }));
    steps.push_back(Row("extras window", 0.92f, [] { CExtraWindow::GetInstance(); }));
    steps.push_back(Row("level balance", 0.95f, [] { CBallance::GetInstance(); }));
    steps.push_back(Row("pause window", 0.96f, [] { CPauseWindow::GetShared(); }));
    steps.push_back(Row("win window", 0.98f, [] { CWinWindow::GetShared(); }));
    return steps;
}

std::shared_ptr<SLoadProgress> CLoaderThread::Start() { return Start(Steps(), SPauses{}); }

std::shared_ptr<SLoadProgress> CLoaderThread::Start(std::vector<SLoaderStep> steps, SPauses pauses) {
    SLoader& loader = Loader();
    // The steps passed in are dropped in this case.
    if (loader.running.load() && loader.progress) return loader.progress;
    // Assigning to a joinable std::thread would end the process, even if its function has already
    // returned.
    if (loader.thread.joinable()) loader.thread.join();
    // Otherwise a load started after StopAndJoin would give up in its first pause.
    loader.stop = false;
    loader.progress = std::make_shared<SLoadProgress>();
    // Raised before the thread exists; raised afterwards, it could overwrite the false of a very
    // short load.
    loader.running.store(true);
    loader.thread = std::thread([&loader, steps = std::move(steps), pauses, progress = loader.progress]() mutable {
        Run(loader, std::move(steps), pauses, std::move(progress));
        // Reached after a stopped load as well as a completed one.
        loader.running.store(false);
    });
    return loader.progress;
}

// The step under way is finished first. The caller must not hold the scene mutex, or a step
// waiting for it could never end.
void CLoaderThread::StopAndJoin() { Loader().Join(); }

bool CLoaderThread::IsRunning() { return Loader().running.load(); }
