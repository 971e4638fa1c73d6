// Start-up: from the process start (the spawn, as the launcher makes it) to the first frame drawn
// and finished on the GPU, in fresh processes of this program, in turn, round after round:
//   window: an empty SDL2 + GL 3.3 window cleared and swapped once, bench_emptywindow, a program
//           of its own (the baseline); empty: the same from this program, with our libraries;
//   sprite: bench_emptywindow --one-sprite, whose first frame draws one textured, blended sprite
//           with the raw program: what the driver asks of the first frame that shows anything;
//   title:  the program's own set-up with "start_scene" "title", to the title scene's first frame
//           (target: under 1.2x the empty window);
//   chain:  the configured start chain, splash, preloader and title, a click every other frame
//           through the splash as an impatient player gives them; its first splash, preloader and
//           title frames. The preloader's bar and the loader's pauses are paced on purpose, so the
//           chain is printed beside the others without a target.
//   bench_startupbench [rounds]   (SDL_VIDEODRIVER=offscreen needs no display)

#include "EmptyWindowFrame.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/GameApplication.h"
#include "frontend/LoaderThread.h"
#include "frontend/ProgramEntry.h"
#include "frontend/ScenePreloader.h"
#include "frontend/SceneSplash.h"
#include "frontend/SceneTitle.h"
#include "managers/ScenesManager.h"

extern "C" char** environ;

namespace {

using QVX::stratum::managers::CScenesManager;

constexpr double kTitleTarget = 1.2;
// Every other update of the splash gets a click.
constexpr int kClickEvery = 2;

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double g_mainStart = 0.0;

void Say(const char* what) {
    std::printf("%s %.2f\n", what, NowMs() - g_mainStart);
    std::fflush(stdout);
}

// ---- children ----
int EmptyWindow() {
    if (!DrawEmptyWindowFrame()) return 1;
    Say("frame");
    std::_Exit(0);
}

// The scene the frame just drawn belongs to: 0 other, 1 splash, 2 preloader, 3 title.
int g_drawnScene = 0;
bool g_chain = false;
int g_splashUpdates = 0;

int DrawnScene() {
    CScenesManager* scenes = CScenesManager::GetExisting();
    QVX::stratum::ui::CBaseWidget* scene = scenes ? scenes->GetScene() : nullptr;
    if (dynamic_cast<CSceneSplash*>(scene)) return 1;
    if (dynamic_cast<CScenePreloader*>(scene)) return 2;
    if (dynamic_cast<CSceneTitle*>(scene)) return 3;
    return 0;
}

// RunApplication's set-up, with the frames watched and the splash clicked through.
int Program(bool chain) {
    g_chain = chain;
    RegisterTypes();
    Say("types");
    auto app = std::make_unique<QVX::CGameApplication>();
    QVX::g_pApplication = app.get();
    ConfigureApplication(*app);
    app->InitEngine();
    Say("engine");
    if (!chain) app->GetConfigStore().SetString("start_scene", CSceneTitle::kSceneName);
    InstallApplicationCallbacks(*app);
    app->InitCallback = [] {
        Say("window");
        OnApplicationInit();
        Say("scenes");
    };
    app->SetUpdateCallback([] {
        OnApplicationUpdate();
        if (!g_chain || DrawnScene() != 1 || ++g_splashUpdates % kClickEvery) return;
        QVX::g_pApplication->GetInput().SetMousePosition(683, 384, false);
        OnApplicationMouseDown(0);
        OnApplicationMouseUp(0);
    });
    app->SetDrawCallback([](QVX::CRenderState& state) {
        OnApplicationDraw(state);
        g_drawnScene = DrawnScene();
    });
    app->SetAfterDrawCallback([] {
        OnApplicationAfterDraw();
        static bool seen[4] = {false, false, false, false};
        if (g_drawnScene == 0 || seen[g_drawnScene]) return;
        seen[g_drawnScene] = true;
        glFinish();
        static const char* names[4] = {"", "splash", "preloader", "frame"};
        Say(names[g_drawnScene]);
        if (g_drawnScene == 3) std::_Exit(0);
    });
    app->SetBeforeShutdownCallback([] { CLoaderThread::StopAndJoin(); });
    SetupConfiguredPlayers(*app);
    app->RunEngine();
    std::fprintf(stderr, "the program ended before the title drew\n");
    return 1;
}
// ---- end children ----

struct SRun {
    double frameMs = -1;  // from the spawn to the "frame" line
    std::map<std::string, double> marks;  // the child's own times from its main
};

// Starts this program as a child of the kind ("empty window": the program beside it) and reads
// its lines as they come.
SRun RunChild(const std::string& kind) {
    SRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe", flag = "--child", copy = kind;
    char* argv[] = {self.data(), flag.data(), copy.data(), nullptr};
    std::string beside, option = "--one-sprite";
    if (kind == "window" || kind == "sprite") {
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        beside = std::string(path, n > 0 ? size_t(n) : 0);
        beside = beside.substr(0, beside.rfind('/') + 1) + "bench_emptywindow";
        self = beside;
        argv[0] = self.data();
        argv[1] = kind == "sprite" ? option.data() : nullptr;
        argv[2] = nullptr;
    }
    pid_t pid = 0;
    const double start = NowMs();
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c = 0;
    while (spawned == 0 && read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        const size_t space = line.find(' ');
        if (space != std::string::npos) {
            const std::string name = line.substr(0, space);
            run.marks[name] = std::atof(line.c_str() + space + 1);
            if (name == "frame") run.frameMs = NowMs() - start;
        }
        line.clear();
    }
    close(out[0]);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    g_mainStart = NowMs();
    if (argc == 3 && std::string(argv[1]) == "--child") {
        const std::string kind = argv[2];
        if (kind == "empty") return EmptyWindow();
        if (kind == "title") return Program(false);
        if (kind == "chain") return Program(true);
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The children share a fresh save folder: the first (uncounted) round makes the profiles,
    // the counted ones start as a player's second start does.
    TempDir saves;
    setenv("XDG_DATA_HOME", saves.Path().c_str(), 1);
    setenv("XDG_STATE_HOME", saves.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", saves.Path().c_str(), 1);
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0) std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::map<std::string, std::vector<double>> frames;
    std::map<std::string, std::vector<double>> marks;
    const char* kinds[] = {"window", "sprite", "empty", "title", "chain"};
    for (int round = 0; round <= rounds; ++round)
        for (const char* kind : kinds) {
            const SRun run = RunChild(kind);
            if (run.frameMs < 0) {
                std::printf("%s: no first frame\n", kind);
                return 1;
            }
            if (round == 0) continue;
            frames[kind].push_back(run.frameMs);
            for (const auto& [name, ms] : run.marks) marks[std::string(kind) + " " + name].push_back(ms);
        }
    const double window = Median(frames["window"]);
    const double empty = window, title = Median(frames["title"]), chain = Median(frames["chain"]);
    std::printf("medians of %d rounds, from the spawn to the first frame finished (ms):\n", rounds);
    std::printf("  empty SDL2 + GL window %8.1f  (a program of its own; %.1f from main)\n", window,
                Median(marks["window frame"]));
    std::printf("  the same in this binary %7.1f  (with the game's libraries to link)\n", Median(frames["empty"]));
    const double sprite = Median(frames["sprite"]);
    std::printf("  one raw sprite drawn    %7.1f  (%.2fx the empty window: the driver's first draw)\n", sprite,
                sprite / empty);
    std::printf("  title scene            %8.1f  (%.2fx the empty window, %.2fx one raw sprite; in the process %.1f from main)\n",
                title, title / empty, title / sprite, Median(marks["title frame"]));
    std::printf("  title, in the process from main: types %.1f, engine %.1f, window, GL, fonts, atlases and sound %.1f, game set-up %.1f, "
                "first frame %.1f\n",
                Median(marks["title types"]), Median(marks["title engine"]), Median(marks["title window"]),
                Median(marks["title scenes"]), Median(marks["title frame"]));
    std::printf("  start chain to title   %8.1f  (in the process: splash %.1f, preloader %.1f, title %.1f from main)\n",
                chain, Median(marks["chain splash"]), Median(marks["chain preloader"]), Median(marks["chain frame"]));
    std::printf("  start chain's first frame (the splash) %.2fx the empty window\n",
                (Median(marks["chain splash"]) + (chain - Median(marks["chain frame"]))) / empty);
    const bool ok = title / empty < kTitleTarget;
    std::printf("%s start-up to the first title frame: %.2fx the empty window (target under %.1fx)\n",
                ok ? "PASS" : "FAIL", title / empty, kTitleTarget);
    return ok ? 0 : 3;
}
