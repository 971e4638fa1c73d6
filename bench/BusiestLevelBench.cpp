// The biggest sample level in the whole game, as the player meets it: the program's own set-up on
// a fake clock that moves 20 ms a turn, drawing through the GL device into a hidden 1366 x 768
// window (software GL under SDL_VIDEODRIVER=offscreen), the level's committed replay driving it.
//   load:    the update that builds the level (StartLevel): the first one in the process (cold),
//            then at restarts as the game does them, then with every cached resource held, so
//            textures stay cached (target under 50 ms).
//   frame:   update, draw submission and GL (to glFinish) of the turns in the middle half of the
//            play, between the start click and the win: main-thread CPU (target: median under 4 ms).
//   memory:  resident set after the level is won and after each of twenty restarts (each replayed
//            again for a while): under 150 MB, no growth from the tenth to the twentieth.
// The largest level is the one with the most objects in Resources/xml/levels*/ (the busiest, for
// frame and memory, the largest with a replay in tests/data/replays); --level N [--lux] names one.
//   bench_busiestlevelbench [--level N] [--lux] [--restarts R] [--restart-turns T] [--warm W]
// Each level runs in a fresh process of this program (--run N lux play|load ...), so cold is cold.
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "ReplayFile.h"
#include "TempDir.h"
#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "frontend/ProgramEntry.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SetupPlayers.h"
#include "gameplay/FieldObject.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/LevelPreloader.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/WinWindow.h"
#include "helpers/ReplayHelper.h"
#include "managers/ScenesManager.h"
#include "platform/GLRenderDevice.h"
#include "platform/Processes.h"
#include "ui/BaseWidget.h"

extern "C" char** environ;

namespace {

using QVX::Vector;
using QVX::stratum::managers::CScenesManager;

constexpr double kStepMs = 20.0;
// The harness's turns: the record was made from the sixth turn on.
constexpr int kReplayTurn = 6;
constexpr int kSettleTurns = 30;
constexpr int kMaxTurns = 60000;
constexpr double kLoadTargetMs = 50.0;
constexpr double kFrameTargetMs = 4.0;
constexpr double kMemoryTargetMb = 150.0;
// Heap and driver pools move by a page or two between equal restarts.
constexpr double kGrowthSlackMb = 1.0;

double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double ResidentMb() { return double(QVX::platform::GetWorkingSetBytes()) / (1024.0 * 1024.0); }

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}
double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

const char* Verdict(bool ok) { return ok ? "PASS" : "FAIL"; }

// ---- which level ----
struct SLevel {
    int id = 0;
    bool lux = false;
    size_t objects = 0;
    std::string Name() const { return (lux ? "lux level " : "level ") + std::to_string(id); }
    std::string Record() const {
        return std::string(MORVANE_SOURCE_DIR) + "/tests/data/replays/level_" + (lux ? "lux_" : "") +
               std::to_string(id) + ".rec";
    }
};

size_t CountObjects(const std::filesystem::path& pathXml) {
    std::ifstream in(pathXml);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    size_t n = 0;
    for (size_t at = s.find("<object "); at != std::string::npos; at = s.find("<object ", at + 1)) ++n;
    return n;
}

// Every level folder of the sample game: Resources/xml/levels/<n> and levels_lux/<n>.
std::vector<SLevel> FindLevels() {
    std::vector<SLevel> levels;
    const std::filesystem::path root = std::filesystem::path(MORVANE_SOURCE_DIR) / "Resources/xml";
    std::error_code error;
    for (const auto& set : std::filesystem::directory_iterator(root, error)) {
        const std::string name = set.path().filename().string();
        if (name != "levels" && name != "levels_lux") continue;
        for (const auto& folder : std::filesystem::directory_iterator(set.path(), error)) {
            const std::string id = folder.path().filename().string();
            if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
            if (!std::filesystem::exists(folder.path() / "path.xml")) continue;
            levels.push_back(SLevel{std::atoi(id.c_str()), name == "levels_lux", CountObjects(folder.path() / "path.xml")});
        }
    }
    // Ties go to the standard set and the lower number, so the pick is the same on every run.
    std::sort(levels.begin(), levels.end(), [](const SLevel& a, const SLevel& b) {
        if (a.objects != b.objects) return a.objects > b.objects;
        if (a.lux != b.lux) return !a.lux;
        return a.id < b.id;
    });
    return levels;
}

int RunSelf(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::string self = "/proc/self/exe";
    std::vector<char*> argv{self.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
// ---- end which level ----

struct SOptions {
    SLevel level;
    bool play = false;
    int restarts = 20;
    int restartTurns = 600;
    int warm = 10;
};

// The program's set-up as the replay harness makes it for a level run, with the GL device.
class CLevelRun {
public:
    bool Init(const SOptions& options) {
        m_options = options;
        setenv("XDG_DATA_HOME", m_saves.Path().c_str(), 1);
        setenv("XDG_STATE_HOME", m_saves.Path().c_str(), 1);
        RegisterTypes();
        m_app = std::make_unique<QVX::CGameApplication>();
        QVX::g_pApplication = m_app.get();
        ConfigureApplication(*m_app);
        // The level records were made with the sounds loaded at start.
        m_app->SetSoundsPath("xml/sounds.xml");
        if (!m_app->InitEngine()) return false;
        InstallApplicationCallbacks(*m_app, false);
        m_app->GetConfigStore().SetBool("cheats", false);
        SetupPlayers(m_app->GetPlayers(), 8);
        m_app->GetConfigStore().SetString("start_scene", CSceneDuskmoor::kSceneName);
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        m_clock = clock.get();
        m_app->SetTimer(std::move(clock));
        m_app->GetTimer().Init();
        m_app->GetRequestedSize() = m_app->GetWindowedSize();
        m_app->GetScreen().SetViewport(m_app->GetWindowedSize(), m_app->GetBaseSize(), m_app->GetRequestedSize());
        m_gl = std::make_unique<GLTestContext>(1366, 768);
        if (!m_gl->IsReady()) {
            std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", m_gl->GetError().c_str());
            return false;
        }
        const QVX::SRenderViewport viewport{1366.0f, 768.0f, 1.0f, 1.0f, 768.0f};
        if (!m_app->GetRender().Create(std::make_shared<QVX::platform::CGLRenderDevice>(), viewport)) return false;
        m_app->LoadEngine();
        // As in the harness: the records were made without the trophy and find windows.
        CRunnerPlayer::SetTrophyDisplay(nullptr);
        CRunnerPlayer::SetFindNotices(nullptr, nullptr);
        if (auto* player = dynamic_cast<CRunnerPlayer*>(m_app->GetPlayers().GetCurrentPlayer()))
            player->SetMode(IGameProfile::kNormalMode);
        if (m_options.play) {
            std::string error;
            if (!replayfile::Load(m_options.level.Record(), m_record, error)) {
                std::fprintf(stderr, "%s: %s\n", m_options.level.Record().c_str(), error.c_str());
                return false;
            }
        }
        m_startMb = ResidentMb();
        std::printf("GL renderer: %s; %s with %zu objects%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    m_options.level.Name().c_str(), m_options.level.objects,
                    m_options.play ? ", driven by its replay" : "");
        return true;
    }

    // One turn: the update, then the frame to glFinish; times of both on the main thread.
    struct STurn {
        double updateCpu = 0, updateWall = 0, frameCpu = 0, frameWall = 0;
        bool built = false;  // the update built the current scene's level
    };
    STurn Turn() {
        STurn t;
        m_clock->Advance(kStepMs);
        ++m_turn;
        CSceneDuskmoor* before = CSceneDuskmoor::GetCurrent();
        const bool wasBuilt = before && !before->GetField().GetObjects().empty();
        const double c0 = ThreadCpuMs(), w0 = WallMs();
        m_app->UpdateFrame();
        const double c1 = ThreadCpuMs(), w1 = WallMs();
        CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
        if (scene && scene != m_lastScene) {
            // A new in-game scene: the first is asked for the level as the harness asks; a
            // restart's scene asked itself. Its replay starts as many turns later as the first.
            if (!m_lastScene) scene->LoadLevel(m_options.level.id, m_options.level.lux);
            m_lastScene = scene;
            m_sceneTurn = m_turn;
        }
        t.built = scene && !scene->GetField().GetObjects().empty() && !(scene == before && wasBuilt);
        m_app->DrawFrame();
        glFinish();
        const double c2 = ThreadCpuMs(), w2 = WallMs();
        t.updateCpu = c1 - c0;
        t.updateWall = w1 - w0;
        t.frameCpu = c2 - c0;
        t.frameWall = w2 - w0;
        // The record drives the first level only; restarts are played by ClickAround.
        if (m_options.play && !m_replayQueued && m_turn == m_sceneTurn + (kReplayTurn - 1)) {
            m_replayQueued = true;
            auto& replay = CScenesManager::GetInstance().GetReplay();
            replay.QueueEvents(m_record);
            replay.StartReplay();
        }
        return t;
    }

    // Runs turns until the current scene's level is built; the update that built it, in ms.
    bool RunToBuilt(double& ms, double& cpuMs) {
        for (int i = 0; i < 2000; ++i) {
            const STurn t = Turn();
            if (t.built) {
                ms = t.updateWall;
                cpuMs = t.updateCpu;
                return true;
            }
        }
        std::fprintf(stderr, "%s was not built\n", m_options.level.Name().c_str());
        return false;
    }

    int Run() {
        double coldMs = 0, coldCpu = 0;
        if (!RunToBuilt(coldMs, coldCpu)) return 1;
        std::printf("load, cold (first in the process): %.2f ms (%.2f ms CPU)\n", coldMs, coldCpu);
        std::printf("resident after start-up %.1f MB, after the cold load %.1f MB\n", m_startMb, ResidentMb());
        bool ok = true;
        if (m_options.play) ok = Play() && ok;
        else if (!OpenLevel()) return 1;
        ok = Restarts() && ok;
        ok = WarmLoads() && ok;
        return ok ? 0 : 3;
    }

private:
    bool Won() const {
        CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
        CWinWindow* win = scene ? scene->GetWinWindow() : nullptr;
        return win && win->IsShown();
    }

    // Workers whose figure moved since the last call.
    int Walking() {
        int walking = 0;
        CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
        if (!scene) return 0;
        for (IFieldPerson* worker : scene->GetField().GetWorkers()) {
            QVX::stratum::ui::CBaseWidget* figure = worker->GetWidget();
            if (!figure) continue;
            const Vector at = figure->GetPosition();
            const auto last = m_positions.find(worker);
            if (last != m_positions.end() && (last->second - at).GetLength() > 0.01f) ++walking;
            m_positions[worker] = at;
        }
        return walking;
    }

    // The won level's window replays it; a level in play restarts as its pause window does it.
    void Restart(CSceneDuskmoor& scene) {
        if (Won()) scene.GetWinWindow()->Replay();
        else scene.RestartLevel();
    }

    // A press and, a turn later, a release over the middle of the widget, as the window gives them.
    void Click(QVX::stratum::ui::CBaseWidget* widget) {
        if (!widget) return;
        widget->UpdateBounds();
        Vector c;
        for (const Vector& corner : widget->GetCorners()) c = c + corner;
        m_app->GetInput().SetMousePosition(int(c.x / 4.0f), int(c.y / 4.0f), false);
        OnApplicationMouseMove();
        OnApplicationMouseDown(0);
        Turn();
        OnApplicationMouseUp(0);
        Turn();
    }

    // The built level's cover closed and its start overlay clicked, as a player opens a level.
    bool OpenLevel() {
        for (int i = 0; i < 1000; ++i) {
            CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
            if (!scene) return false;
            CLevelPreloader* cover = scene->GetLevelPreloader();
            if (cover && cover->IsReady() && !cover->IsClosing() && i % 10 == 0) Click(cover);
            else if ((!cover || cover->IsClosing()) && scene->IsWaitingForStart() && i % 10 == 0)
                Click(scene->GetStartOverlay());
            if (!scene->IsWaitingForStart()) return true;
            Turn();
        }
        std::fprintf(stderr, "%s did not open\n", m_options.level.Name().c_str());
        return false;
    }

    // The level's objects clicked in turn, one every few turns, so workers keep walking.
    void ClickAround(int turns) {
        size_t next = 0;
        for (int i = 0; i < turns && !Won(); i += 6) {
            CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
            const auto& objects = scene->GetField().GetObjects();
            if (objects.empty()) return;
            Click(dynamic_cast<QVX::stratum::ui::CBaseWidget*>(objects[next++ % objects.size()]));
            for (int k = 0; k < 4; ++k) Turn();
        }
    }

    bool Play() {
        struct SPlayed {
            double cpu, wall, updateCpu;
            int walking;
        };
        std::vector<SPlayed> played;
        int startTurn = -1, wonTurn = -1;
        auto& replay = CScenesManager::GetInstance().GetReplay();
        for (int i = 0; i < kMaxTurns; ++i) {
            const STurn t = Turn();
            CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
            const int walking = Walking();
            if (startTurn < 0 && scene && !scene->IsWaitingForStart() && !scene->GetField().GetObjects().empty())
                startTurn = m_turn;
            if (startTurn >= 0 && wonTurn < 0) played.push_back(SPlayed{t.frameCpu, t.frameWall, t.updateCpu, walking});
            if (wonTurn < 0 && Won()) wonTurn = m_turn;
            if (wonTurn >= 0 && m_turn >= wonTurn + kSettleTurns) break;
            // The harness's cap: a level not won this long after its input ends has failed.
            if (wonTurn < 0 && m_turn > kReplayTurn + 1 && !replay.IsReplaying() && m_idleSince < 0) m_idleSince = m_turn;
            if (wonTurn < 0 && m_idleSince >= 0 && m_turn > m_idleSince + 6000) break;
        }
        if (wonTurn < 0) std::printf("warning: the replay did not win %s; frames up to its end\n", m_options.level.Name().c_str());
        // The middle half of the play: the opening and the walk to the finish left out.
        const size_t from = played.size() / 4, to = played.size() * 3 / 4;
        std::vector<double> cpu, wall, update;
        double walkers = 0;
        for (size_t i = from; i < to; ++i) {
            cpu.push_back(played[i].cpu);
            wall.push_back(played[i].wall);
            update.push_back(played[i].updateCpu);
            walkers += played[i].walking;
        }
        if (cpu.empty()) {
            std::printf("frame: no play to time\n");
            return false;
        }
        const double median = Median(cpu);
        std::printf("frame, mid-play: %zu turns (of %zu from the start click to the win), %.1f workers walking on "
                    "average\n",
                    cpu.size(), played.size(), walkers / double(cpu.size()));
        std::printf("  main-thread CPU median %.3f ms, p90 %.3f ms, max %.3f ms (update alone median %.3f ms); "
                    "wall median %.3f ms, p90 %.3f ms\n",
                    median, Quantile(cpu, 0.9), Quantile(cpu, 1.0), Median(update), Median(wall), Quantile(wall, 0.9));
        std::printf("%s frame: median main-thread CPU %.3f ms (target under %.0f ms)\n", Verdict(median < kFrameTargetMs),
                    median, kFrameTargetMs);
        m_afterLevelMb = ResidentMb();
        std::printf("resident after the level: %.1f MB\n", m_afterLevelMb);
        return median < kFrameTargetMs;
    }

    // Restarts as the pause window's restart does them; each new level replayed again for a while.
    bool Restarts() {
        const int restarts = m_options.play ? m_options.restarts : std::min(m_options.restarts, 5);
        std::vector<double> loads, rss;
        for (int r = 1; r <= restarts; ++r) {
            CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
            if (!scene) return false;
            Restart(*scene);
            double ms = 0, cpu = 0;
            if (!RunToBuilt(ms, cpu)) return false;
            loads.push_back(ms);
            if (!OpenLevel()) return false;
            if (m_options.play) {
                ClickAround(m_options.restartTurns);
                rss.push_back(ResidentMb());
                std::printf("  restart %2d: load %.2f ms, resident %.1f MB\n", r, ms, rss.back());
            }
        }
        std::printf("load at a restart as the game does it (unheld resources released with the old scene): median "
                    "%.2f ms, max %.2f ms over %d\n",
                    Median(loads), Quantile(loads, 1.0), restarts);
        if (!m_options.play) return true;
        const double last = rss.back(), peak = std::max(m_afterLevelMb, *std::max_element(rss.begin(), rss.end()));
        const double growth = rss.size() >= 20 ? rss[19] - rss[9] : 0.0;
        const bool under = peak < kMemoryTargetMb, flat = growth <= kGrowthSlackMb;
        std::printf("%s memory: resident after the level %.1f MB, after %zu restarts %.1f MB, highest %.1f MB "
                    "(target under %.0f MB)\n",
                    Verdict(under), m_afterLevelMb, rss.size(), last, peak, kMemoryTargetMb);
        if (rss.size() >= 20)
            std::printf("%s memory growth from the 10th to the 20th restart: %+.2f MB (target: none, %.0f MB slack)\n",
                        Verdict(flat), growth, kGrowthSlackMb);
        else
            std::printf("memory growth: fewer than twenty restarts, not checked\n");
        return under && flat;
    }

    // Every resource the running level cached is held by the bench, so a restart finds it.
    bool WarmLoads() {
        QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
        if (!cache) return false;
        std::vector<QVX::IResource*> held;
        for (const std::string& path : cache->GetPaths())
            if (QVX::CResourceManager::GetResourceType(path) == QVX::ResourceType::Texture)
                held.push_back(cache->GetResource(path));
        std::vector<double> loads, cpus;
        for (int r = 0; r < m_options.warm; ++r) {
            CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
            if (!scene) return false;
            Restart(*scene);
            double ms = 0, cpu = 0;
            if (!RunToBuilt(ms, cpu)) return false;
            loads.push_back(ms);
            cpus.push_back(cpu);
            if (!OpenLevel()) return false;
        }
        for (QVX::IResource* r : held) cache->ReleaseResource(r);
        const double median = Median(loads);
        std::printf("%s load, textures cached (%zu held): median %.2f ms (%.2f ms CPU), max %.2f ms over %d (target "
                    "under %.0f ms)\n",
                    Verdict(median < kLoadTargetMs), held.size(), median, Median(cpus), Quantile(loads, 1.0),
                    m_options.warm, kLoadTargetMs);
        return median < kLoadTargetMs;
    }

    SOptions m_options;
    TempDir m_saves;
    std::unique_ptr<QVX::CGameApplication> m_app;
    QVX::CFakeTimeManager* m_clock = nullptr;
    std::unique_ptr<GLTestContext> m_gl;
    std::vector<QVX::stratum::helpers::SReplayEvent> m_record;
    CSceneDuskmoor* m_lastScene = nullptr;
    std::map<const IFieldPerson*, Vector> m_positions;
    int m_turn = 0, m_sceneTurn = 0, m_idleSince = -1;
    bool m_replayQueued = false;
    double m_afterLevelMb = 0, m_startMb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    SOptions options;
    int level = 0;
    bool lux = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--level" && more) level = std::atoi(argv[++i]);
        else if (arg == "--lux") lux = true;
        else if (arg == "--restarts" && more) options.restarts = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--restart-turns" && more) options.restartTurns = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--warm" && more) options.warm = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--run" && i + 4 < argc) {
            // A child: --run <id> <lux 0|1> <objects> <play|load>
            options.level.id = std::atoi(argv[++i]);
            options.level.lux = std::atoi(argv[++i]) != 0;
            options.level.objects = size_t(std::atoll(argv[++i]));
            options.play = std::string(argv[++i]) == "play";
        } else {
            std::fprintf(stderr,
                         "usage: bench_busiestlevelbench [--level N] [--lux] [--restarts R] [--restart-turns T] "
                         "[--warm W]\n");
            return 2;
        }
    }
    if (options.level.id > 0) {
        CLevelRun run;
        if (!run.Init(options)) return 1;
        const int status = run.Run();
        std::fflush(stdout);
        // The scenes manager and the widgets live for the run, as in the program.
        std::_Exit(status);
    }

    const std::vector<SLevel> levels = FindLevels();
    std::vector<SLevel> picked;
    if (level > 0) {
        auto it = std::find_if(levels.begin(), levels.end(), [&](const SLevel& l) { return l.id == level && l.lux == lux; });
        if (it == levels.end()) {
            std::fprintf(stderr, "%s %d has no path.xml\n", lux ? "lux level" : "level", level);
            return 2;
        }
        picked.push_back(*it);
    } else if (!levels.empty()) {
        picked.push_back(levels.front());
        auto busiest = std::find_if(levels.begin(), levels.end(),
                                    [](const SLevel& l) { return std::filesystem::exists(l.Record()); });
        if (busiest != levels.end() && (busiest->id != picked[0].id || busiest->lux != picked[0].lux))
            picked.push_back(*busiest);
    }
    if (picked.empty()) {
        std::fprintf(stderr, "no level found under Resources/xml/levels*/\n");
        return 2;
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0) std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("levels found: %zu; largest %s (%zu objects)\n", levels.size(), picked[0].Name().c_str(), picked[0].objects);
    int status = 0;
    for (size_t i = 0; i < picked.size(); ++i) {
        const SLevel& l = picked[i];
        const bool play = std::filesystem::exists(l.Record());
        if (!play) std::printf("%s has no replay (%s): load only\n", l.Name().c_str(), l.Record().c_str());
        std::vector<std::string> args{"--run", std::to_string(l.id), l.lux ? "1" : "0", std::to_string(l.objects),
                                      play ? "play" : "load",   "--restarts", std::to_string(options.restarts),
                                      "--restart-turns",        std::to_string(options.restartTurns),
                                      "--warm",                 std::to_string(options.warm)};
        std::printf("---- %s%s ----\n", l.Name().c_str(), i == 0 ? " (the largest)" : " (the busiest with a replay)");
        const int code = RunSelf(args);
        if (code != 0) status = code < 0 ? 1 : code;
    }
    return status;
}
