// Runs the sample game without a window on a fake clock that moves one fixed step a turn,
// draws into a recording device, and either records a scripted play of the mouse or replays
// a record as fast as it can; then reports the state its test asks about.
//
//   replay_harness record <record out> <script> [--frames <file>]
//   replay_harness replay <record in> [--frames <file>]
//   common options: --play-time <seconds> (the play time once the start scene is up)
//                   --level <n> (the in-game scene on level n, the profile in mode "normal";
//                   the run goes on after the input until the win window shows, or fails)
//
// A script line is "<turn> move|down|up <target>": the pointer at the middle of the widget of that
// name, of the field object "object:<index>", of the level's cover "preloader" (up from the
// level's start until a click after it was built) or of the level's start overlay "overlay", and
// a move, a press or a release of the left button through the front end's handlers, as the
// window's would come; "product:<index>" is the product waiting beside that building (no
// click when none waits); "post:<x>,<y>" is the guard's or mummy's post nearest to that point
// of the canvas; "tutorial" is the shown tutorial step's target, or its hint (no click without a
// step); "booster" is the close button of the shown booster window, "dialog" the OK button of the
// shown shared dialog (no click without one). A level's report also counts the producers that
// never finished a cycle, the persons a funicular carried, the goals left and the stock, what the
// guards, the companion, the master, the guard towers and the ifrits did, the dialogues shown,
// the boosters worn at the end and the profile's finds (each such event is also written to the
// error stream with its turn). --frames writes one line a turn: a digest of the draw calls the
// turn made.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ReplayFile.h"
#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "core/Vector.h"
#include "frontend/ProgramEntry.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SampleScene.h"
#include "frontend/SetupPlayers.h"
#include "helpers/RateMyAppHelper.h"
#include "helpers/ReplayHelper.h"
#include "helpers/WindowWidget.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/FieldObject.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameTasks.h"
#include "gameplay/TutorialWindow.h"
#include "gameplay/LevelPreloader.h"
#include "gameplay/WinWindow.h"
#include "gameplay/BoosterWindow.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/DialogWindow.h"
#include "gameplay/GameBoosterManager.h"
#include "objects/BaseBuilding.h"
#include "objects/IfritPathObject.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/CheckboxWidget.h"

namespace {

using QVX::Vector;
using QVX::stratum::managers::CScenesManager;
using QVX::stratum::ui::CBaseWidget;

// One step for recording and replaying alike: the same sums of the same floats.
constexpr double kStepMs = 20.0;
// Turns before recording starts: the start scene is built and has drawn.
constexpr int kWarmUpTurns = 5;
// Turns after the replay ended, for the last animations to finish.
constexpr int kSettleTurns = 30;
constexpr int kMaxTurns = 100000;
// A level's run after its input: the persons walk to the finish and the win window opens.
constexpr int kLevelEndTurns = 6000;

struct SAction {
    int turn = 0;
    std::string kind;
    std::string widget;
};

// What a level's buildings and persons did, watched turn by turn.
struct SLevelWatch {
    std::map<const CBaseBuilding*, float> timers;
    std::map<const CBaseBuilding*, int> cycles;
    std::map<const IFieldPerson*, Vector> positions;
    int workerRides = 0;
    int heroRides = 0;
    int goalsLeft = -1;
    std::string stock;
    // The guards, the companion, the master and the towers, seen from their jobs and buildings.
    std::map<const IFieldPerson*, int> jobs;
    std::map<const CBaseBuilding*, std::pair<int, bool>> buildings;  // level, damaged
    int cancelledOrders = 0;
    int guardFights = 0;
    int guardsBeaten = 0;
    int mummyFights = 0;
    int mummiesBeaten = 0;
    int damageStopped = 0;
    int levelsLost = 0;
    int towersTaken = 0;
    int funicularsRepaired = 0;
    int masterRepairs = 0;
    int masterCarries = 0;
    std::map<const CIfritPathObject*, bool> ifrits;  // bursting
    int ifritBursts = 0;
    // ---- script effects: the dialogues shown, the boosters worn at the end ----
    bool dialogueShown = false;
    int dialogues = 0;
    int wornBoosters = 0;
    // ---- end script effects ----
};

struct SState {
    bool windowOpened = false;
    bool windowShown = false;
    bool checked = false;
    bool rateShown = false;
    bool quit = false;
    bool won = false;
    int stars = -1;
    int turns = 0;
    SLevelWatch level;
};

int Usage() {
    std::fprintf(stderr, "usage: replay_harness record <out> <script> | replay <in> [--frames <file>] "
                         "[--play-time <s>]\n");
    return 2;
}

// FNV-1a over what a draw call puts on the screen.
uint64_t Digest(const std::vector<QVX::platform::CRecordingRenderDevice::SDrawCall>& draws, size_t from) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (size_t i = from; i < draws.size(); ++i) {
        const auto& d = draws[i];
        mix(&d.texture, sizeof d.texture);
        mix(&d.vertexCount, sizeof d.vertexCount);
        mix(&d.indexCount, sizeof d.indexCount);
        for (const auto& v : d.vertices) {
            mix(&v.x, sizeof v.x);
            mix(&v.y, sizeof v.y);
            mix(&v.color, sizeof v.color);
            mix(&v.u, sizeof v.u);
            mix(&v.v, sizeof v.v);
        }
        mix(d.indices.data(), d.indices.size() * sizeof(uint16_t));
    }
    return h;
}

bool ReadScript(const std::string& path, std::vector<SAction>& actions) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "script '%s' cannot be opened\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        SAction a;
        if (!(words >> a.turn >> a.kind >> a.widget) || (a.kind != "move" && a.kind != "down" && a.kind != "up") ||
            a.turn <= kWarmUpTurns) {
            std::fprintf(stderr, "script '%s' line %d: expected '<turn after %d> move|down|up <name>'\n",
                         path.c_str(), number, kWarmUpTurns);
            return false;
        }
        actions.push_back(a);
    }
    return true;
}

// A building's product is not a level object: it is the field object on the field layer, not in
// the level's list, visible and clickable, nearest to where the building's products land.
CBaseWidget* WaitingProduct(const CField& field, size_t index) {
    const auto& objects = field.GetObjects();
    auto* building = index < objects.size() ? dynamic_cast<CBaseBuilding*>(objects[index]) : nullptr;
    CBaseWidget* layer = field.GetFieldLayer();
    if (!building || !layer) return nullptr;
    const Vector landing = building->GetPosition() + building->GetProductPoint();
    CBaseWidget* best = nullptr;
    float bestDistance = 80.0f;
    for (CBaseWidget* child : layer->GetChildren()) {
        auto* object = dynamic_cast<IFieldObject*>(child);
        // A guard's post walking past the building is no product.
        if (!object || object->GetPostPerson() || !child->IsVisible() || !child->IsCatchTouch()) continue;
        if (std::find(objects.begin(), objects.end(), object) != objects.end()) continue;
        const float distance = (child->GetPosition() - landing).GetLength();
        if (distance < bestDistance) bestDistance = distance, best = child;
    }
    return best;
}

// A guard's or mummy's post: the field object on the field layer that has a person of its own,
// visible and clickable, nearest to the point.
CBaseWidget* NearestPost(const CField& field, const std::string& where) {
    float x = 0.0f, y = 0.0f;
    if (std::sscanf(where.c_str(), "%f,%f", &x, &y) != 2) return nullptr;
    CBaseWidget* layer = field.GetFieldLayer();
    if (!layer) return nullptr;
    CBaseWidget* best = nullptr;
    float bestDistance = 1e9f;
    for (CBaseWidget* child : layer->GetChildren()) {
        auto* object = dynamic_cast<IFieldObject*>(child);
        if (!object || !object->GetPostPerson() || !child->IsVisible() || !child->IsCatchTouch()) continue;
        const float distance = (child->GetPosition() - Vector(x, y, 0.0f)).GetLength();
        if (distance < bestDistance) bestDistance = distance, best = child;
    }
    return best;
}

// ---- tutorial: the shown step's target, or the hint of a step without one ----
CBaseWidget* TutorialTarget() {
    CTutorialWindow* tutorial = CTutorialWindow::GetExisting();
    if (!tutorial || tutorial->GetCurrentStep() == -1 || !tutorial->IsStepShown()) return nullptr;
    if (CBaseWidget* target = tutorial->GetTarget()) return target;
    CBaseWidget* step = tutorial->GetStepWidget();
    CBaseWidget* hint = step ? step->GetChildByName("hint", false) : nullptr;
    return hint ? hint : step;
}
// ---- end tutorial ----

// ---- booster window and shared dialog: the close and OK buttons while they are shown ----
CBaseWidget* BoosterClose() {
    CBoosterWindow* window = CBoosterWindow::GetShared();
    return window->IsShown() ? window->GetChildByTag(CBoosterWindow::kCloseButtonTag, true) : nullptr;
}
CBaseWidget* DialogOk() {
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    return dialog->IsShown() ? dialog->GetChildByTag(CConfirmWindow::kOkTag, true) : nullptr;
}
// ---- end booster window and shared dialog ----

CBaseWidget* Target(const std::string& name) {
    CSceneDuskmoor* level = CSceneDuskmoor::GetCurrent();
    if (name == "tutorial") return TutorialTarget();
    if (name == "booster") return BoosterClose();
    if (name == "dialog") return DialogOk();
    if (level && name == "overlay") return level->GetStartOverlay();
    // ---- level preloader ----
    if (level && name == "preloader") return level->GetLevelPreloader();
    // ---- end level preloader ----
    if (level && name.rfind("product:", 0) == 0)
        return WaitingProduct(level->GetField(), std::strtoul(name.c_str() + 8, nullptr, 10));
    if (level && name.rfind("post:", 0) == 0) return NearestPost(level->GetField(), name.substr(5));
    if (level && name.rfind("object:", 0) == 0) {
        const size_t index = std::strtoul(name.c_str() + 7, nullptr, 10);
        const auto& objects = level->GetField().GetObjects();
        return index < objects.size() ? dynamic_cast<CBaseWidget*>(objects[index]) : nullptr;
    }
    CBaseWidget* root = CScenesManager::GetInstance().GetRoot();
    return root ? root->GetChildByName(name, true) : nullptr;
}

// The middle of a widget on the canvas, in whole numbers, as a 1366 x 768 window gives them.
bool WidgetCentre(const std::string& name, Vector& at) {
    CBaseWidget* w = Target(name);
    if (!w) return false;
    w->UpdateBounds();
    Vector c;
    for (const Vector& corner : w->GetCorners()) c = c + corner;
    at = Vector(float(int(c.x / 4.0f)), float(int(c.y / 4.0f)), 0.0f);
    return true;
}

void Pointer(QVX::CGameApplication& app, const SAction& a) {
    Vector at;
    if (!WidgetCentre(a.widget, at)) {
        // Products and posts come and go: a click on one that is not there is simply not made.
        if (a.widget.rfind("product:", 0) == 0 || a.widget.rfind("post:", 0) == 0 || a.widget == "tutorial" ||
            a.widget == "dialog")
            return;
        std::fprintf(stderr, "turn %d: no widget named '%s'\n", a.turn, a.widget.c_str());
        return;
    }
    app.GetInput().SetMousePosition(int(at.x), int(at.y), false);
    if (a.kind == "move") OnApplicationMouseMove();
    else if (a.kind == "down") OnApplicationMouseDown(0);
    else OnApplicationMouseUp(0);
}

// The current profile's stars of the level in the normal mode; -1 without a result.
int StarsOf(int level) {
    auto* player = dynamic_cast<CRunnerPlayer*>(QVX::g_pApplication->GetPlayers().GetCurrentPlayer());
    if (!player) return -1;
    const auto& results = player->GetLevelResults(IGameProfile::kNormalMode);
    return static_cast<size_t>(level) < results.size() ? results[static_cast<size_t>(level)].stars : -1;
}

// The cats, princess pictures and shoes the profile found in the normal mode.
int Finds() {
    auto* player = dynamic_cast<CRunnerPlayer*>(QVX::g_pApplication->GetPlayers().GetCurrentPlayer());
    if (!player) return 0;
    const int mode = IGameProfile::kNormalMode;
    return static_cast<int>(player->GetFoundCats(mode).size() + player->GetFoundPrincessPictures(mode).size() +
                            player->GetFoundShoes(mode).size());
}

// A cycle ends when a producer's timer drops from a running value to "product out"; a ride
// lands its person at the far end at once, a jump no walk makes in one turn.
// A person's job this turn against the last one: the event it tells, if any.
void WatchJob(SLevelWatch& watch, const IFieldPerson* person, int job, int turn, const char* who) {
    auto [at, fresh] = watch.jobs.emplace(person, job);
    const int was = at->second;
    at->second = job;
    if (fresh || was == job) return;
    auto tell = [&](const char* what, int& count) {
        ++count;
        std::fprintf(stderr, "turn %d: %s %s\n", turn, who, what);
    };
    const std::string name = who;
    // A worker on its way to a target walks home (job 16) free only when its order was taken away;
    // one that fetched something carries it home busy.
    if (name == "worker" && was >= 2 && was <= 11 && job == 16 && person->IsFree())
        tell("lost its order on the way", watch.cancelledOrders);
    if (name == "companion") {
        if (job == 10) tell("fights a guard", watch.guardFights);
        if (job == 11) tell("fights a mummy", watch.mummyFights);
        if (was == 10 && job == 2) tell("beat a guard", watch.guardsBeaten);
        if (was == 11 && job == 2) tell("beat a mummy", watch.mummiesBeaten);
    }
    if (name == "master") {
        if (job == 4) tell("repairs", watch.masterRepairs);
        if (job == 6) tell("carries", watch.masterCarries);
    }
}

void WatchBuildings(SLevelWatch& watch, const CField& field, int turn) {
    for (IFieldObject* object : field.GetObjects()) {
        const auto* building = dynamic_cast<const CBaseBuilding*>(object);
        if (!building) continue;
        const std::pair<int, bool> now{building->GetLevel(), building->IsDamaged()};
        auto [at, fresh] = watch.buildings.emplace(building, now);
        const std::pair<int, bool> was = at->second;
        at->second = now;
        if (fresh || was == now) continue;
        const std::string name = building->GetResourceId();
        const char* id = name.c_str();
        if (now.second && !was.second) std::fprintf(stderr, "turn %d: %s damaged\n", turn, id);
        if (now.first < was.first) {
            ++watch.levelsLost;
            std::fprintf(stderr, "turn %d: %s lost a level\n", turn, id);
        } else if (was.second && !now.second) {
            ++watch.damageStopped;
            std::fprintf(stderr, "turn %d: %s no longer damaged, its level kept\n", turn, id);
        }
        if (now.first > was.first) {
            const int kind = building->GetBuildingKind();
            if (kind == CBaseBuilding::Kind_GuardTower) ++watch.towersTaken;
            if (kind == CBaseBuilding::Kind_Funicular) ++watch.funicularsRepaired;
            std::fprintf(stderr, "turn %d: %s raised to level %d\n", turn, id, now.first);
        }
    }
}

void WatchLevel(SLevelWatch& watch, CSceneDuskmoor& scene, int turn) {
    const CField& field = scene.GetField();
    for (IFieldObject* object : field.GetBuildings()) {
        const auto* building = dynamic_cast<const CBaseBuilding*>(object);
        if (!building) continue;
        const int kind = building->GetBuildingKind();
        if (kind != CBaseBuilding::Kind_Factory && kind != CBaseBuilding::Kind_Cellar) continue;
        const float timer = building->GetProductionTimer();
        auto [at, fresh] = watch.timers.emplace(building, timer);
        watch.cycles.emplace(building, 0);
        if (!fresh && at->second >= 0.0f && timer == CBaseBuilding::kProductOut) ++watch.cycles[building];
        at->second = timer;
    }
    if (const CGameTasks* tasks = scene.GetTasks()) watch.goalsLeft = static_cast<int>(tasks->GetGoals().size());
    watch.stock.clear();
    for (int r = 0; r < 5; ++r) watch.stock += (r ? "," : "") + std::to_string(scene.GetResources().GetCount(r));
    WatchBuildings(watch, field, turn);
    for (IFieldObject* object : field.GetObjects())
        if (const auto* ifrit = dynamic_cast<const CIfritPathObject*>(object)) {
            auto [at, fresh] = watch.ifrits.emplace(ifrit, ifrit->IsBursting());
            if (!fresh && !at->second && ifrit->IsBursting()) {
                ++watch.ifritBursts;
                std::fprintf(stderr, "turn %d: ifrit bursts\n", turn);
            }
            at->second = ifrit->IsBursting();
        }
    // ---- script effects ----
    if (const CDialogWindow* dialogue = scene.GetDialogWindow()) {
        if (dialogue->IsShown() && !watch.dialogueShown) {
            ++watch.dialogues;
            std::fprintf(stderr, "turn %d: a dialogue opens\n", turn);
        }
        watch.dialogueShown = dialogue->IsShown();
    }
    if (const CGameBoosterManager* boosters = scene.GetBoosterManager()) {
        watch.wornBoosters = 0;
        for (const auto& [id, booster] : boosters->GetBoosters()) watch.wornBoosters += booster.worn;
    }
    // ---- end script effects ----
    for (IFieldPerson* worker : field.GetWorkers()) WatchJob(watch, worker, worker->GetJob(), turn, "worker");
    if (IFieldPerson* companion = field.GetFrenky()) WatchJob(watch, companion, companion->GetJob(), turn, "companion");
    if (IFieldPerson* master = field.GetMaster()) WatchJob(watch, master, master->GetJob(), turn, "master");
    if (scene.IsWaitingForStart()) return;
    constexpr float kRideJump = 60.0f;
    std::vector<IFieldPerson*> persons = field.GetWorkers();
    if (field.GetMorvane()) persons.push_back(field.GetMorvane());
    for (IFieldPerson* person : persons) {
        const Vector now = person->GetWidget()->GetPosition();
        auto [at, fresh] = watch.positions.emplace(person, now);
        if (!fresh && (now - at->second).GetLength() >= kRideJump)
            ++(person == field.GetMorvane() ? watch.heroRides : watch.workerRides);
        at->second = now;
    }
}

void Observe(SState& s, int level) {
    if (level > 0) {
        if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
            if (CWinWindow* win = scene->GetWinWindow(); win && win->IsShown()) s.won = true;
            if (!s.won) WatchLevel(s.level, *scene, s.turns + 1);
        }
        s.stars = StarsOf(level);
        return;
    }
    CScenesManager& scenes = CScenesManager::GetInstance();
    if (auto* scene = dynamic_cast<CSampleScene*>(scenes.GetScene())) {
        if (scene->GetWindow()) {
            s.windowShown = scene->GetWindow()->IsShown();
            s.windowOpened = s.windowOpened || s.windowShown;
        }
        if (auto* check = dynamic_cast<QVX::stratum::ui::CCheckboxWidget*>(scene->GetChildByName("sound_check", true)))
            s.checked = check->IsChecked();
        for (CBaseWidget* c : scene->GetChildren())
            if (auto* rate = dynamic_cast<QVX::stratum::helpers::CRateMyAppHelper*>(c))
                s.rateShown = s.rateShown || rate->IsShown();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    const std::string recordPath = argv[2];
    std::string scriptPath, framesPath;
    double playTime = -1.0;
    int level = 0;
    int at = 3;
    if (mode == "record") {
        if (argc < 4) return Usage();
        scriptPath = argv[3];
        at = 4;
    } else if (mode != "replay") {
        return Usage();
    }
    for (; at + 1 < argc; at += 2) {
        const std::string option = argv[at];
        if (option == "--frames") framesPath = argv[at + 1];
        else if (option == "--play-time") playTime = std::atof(argv[at + 1]);
        else if (option == "--level") level = std::atoi(argv[at + 1]);
        else return Usage();
    }
    if (at != argc) return Usage();

    std::vector<SAction> actions;
    std::vector<QVX::stratum::helpers::SReplayEvent> record;
    std::string error;
    if (mode == "record" && !ReadScript(scriptPath, actions)) return 1;
    if (mode == "replay" && !replayfile::Load(recordPath, record, error)) return 1;

    // The program's own set-up, with a fake clock and a recording device for the window.
    RegisterTypes();
    auto app = std::make_unique<QVX::CGameApplication>();
    QVX::g_pApplication = app.get();
    app->SetFullscreenSize(Vector(1366.0f, 768.0f, 0.0f));
    app->SetBaseSize(Vector(1024.0f, 768.0f, 0.0f));
    app->SetWindowedSize(Vector(1366.0f, 768.0f, 0.0f));
    app->SetSoundsPath("xml/sounds.xml");
    if (!app->InitEngine()) return 1;
    app->InitCallback = OnApplicationInit;
    app->MouseMoveCallback = OnApplicationMouseMove;
    app->MouseUpCallback = OnApplicationMouseUp;
    app->MouseDownCallback = OnApplicationMouseDown;
    app->SetUpdateCallback(OnApplicationUpdate);
    app->SetDrawCallback(OnApplicationDraw);
    app->SetAfterDrawCallback(OnApplicationAfterDraw);
    // Focus changes and the developer keys stay off: nothing outside the loop decides.
    app->GetConfigStore().SetBool("cheats", false);
    SetupPlayers(app->GetPlayers(), 8);
    // The sample scene's records start on it, whatever the data's start scene is.
    app->GetConfigStore().SetString("start_scene", level > 0 ? CSceneDuskmoor::kSceneName : "sample");

    auto clock = std::make_unique<QVX::CFakeTimeManager>();
    QVX::CFakeTimeManager* fake = clock.get();
    app->SetTimer(std::move(clock));
    app->GetTimer().Init();
    app->GetRequestedSize() = app->GetWindowedSize();
    app->GetScreen().SetViewport(app->GetWindowedSize(), app->GetBaseSize(), app->GetRequestedSize());
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>(true);
    app->GetRender().Create(device, QVX::SRenderViewport{1366.0f, 768.0f, 1.0f, 1.0f, 768.0f});
    app->LoadEngine();
    // ---- notices: the records were made before the trophy and find windows, which would stand
    // modal over the level and take its clicks; until they are recorded with them, they stay off.
    CRunnerPlayer::SetTrophyDisplay(nullptr);
    CRunnerPlayer::SetFindNotices(nullptr, nullptr);
    // ---- end notices ----
    // The level's timer runs only in the normal mode (after the profiles were read).
    if (level > 0)
        if (auto* player = dynamic_cast<CRunnerPlayer*>(app->GetPlayers().GetCurrentPlayer()))
            player->SetMode(IGameProfile::kNormalMode);

    std::ofstream frames;
    if (!framesPath.empty()) frames.open(framesPath);
    QVX::stratum::helpers::CReplayHelper& replay = CScenesManager::GetInstance().GetReplay();
    SState state;
    size_t nextAction = 0;
    int endTurn = -1;
    bool levelAsked = false;
    bool levelExtended = false;
    for (int turn = 1; turn <= kMaxTurns && !app->IsQuit(); ++turn) {
        fake->Advance(kStepMs);
        device->ResetRecords();
        app->UpdateFrame();
        if (level > 0 && !levelAsked && CSceneDuskmoor::GetCurrent()) {
            CSceneDuskmoor::GetCurrent()->LoadLevel(level, false);
            levelAsked = true;
        }
        app->DrawFrame();
        if (frames.is_open()) frames << turn << ' ' << Digest(device->GetDrawCalls(), 0) << '\n';
        Observe(state, level);
        state.turns = turn;
        if (turn == kWarmUpTurns) {
            if (playTime >= 0.0) app->SetPlayTime(playTime);
            if (mode == "record") replay.SetRecording(true);
        }
        // One turn later than the recording began: each event meets the tree after as many updates.
        if (turn == kWarmUpTurns + 1 && mode == "replay") {
            replay.QueueEvents(record);
            replay.StartReplay();
        }
        if (mode == "record") {
            while (nextAction < actions.size() && actions[nextAction].turn == turn) Pointer(*app, actions[nextAction++]);
            if (nextAction == actions.size() && endTurn < 0) endTurn = turn + kSettleTurns;
        } else if (turn > kWarmUpTurns + 1 && !replay.IsReplaying() && endTurn < 0) {
            endTurn = turn + kSettleTurns;
        }
        // A level runs on to its win window; the cap makes a lost level fail.
        if (level > 0 && turn == endTurn && !state.won && !levelExtended) {
            endTurn = turn + kLevelEndTurns;
            levelExtended = true;
        }
        if (level > 0 && state.won && endTurn > turn + kSettleTurns) endTurn = turn + kSettleTurns;
        if (turn == endTurn) break;
    }
    state.quit = app->IsQuit();
    frames.close();
    if (mode == "record") {
        replay.SetRecording(false);
        if (!replayfile::Save(recordPath, replay.GetRecorded(), error)) return 1;
    }
    if (level > 0) {
        // What the profile files kept, read back from the save folder.
        app->GetPlayers().SaveAll();
        app->GetPlayers().LoadAll();
        // Where the buildings stood at the end, for a failing test's log.
        if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent())
            for (IFieldObject* object : scene->GetField().GetBuildings())
                if (const auto* building = dynamic_cast<const CBaseBuilding*>(object)) {
                    const auto cycles = state.level.cycles.find(building);
                    std::fprintf(stderr, "%s: level %d of %d, %d cycles\n", building->GetResourceId().c_str(),
                                 building->GetLevel(), building->GetMaxLevel(),
                                 cycles == state.level.cycles.end() ? 0 : cycles->second);
                }
        int idle = 0;
        for (const auto& [building, cycles] : state.level.cycles) idle += cycles == 0;
        const SLevelWatch& w = state.level;
        std::printf("turns=%d level=%d won=%d stars=%d saved_stars=%d producers=%zu idle_producers=%d "
                    "worker_rides=%d hero_rides=%d cancelled_orders=%d guard_fights=%d guards_beaten=%d "
                    "mummy_fights=%d mummies_beaten=%d damage_stopped=%d levels_lost=%d towers_taken=%d "
                    "funiculars_repaired=%d master_repairs=%d master_carries=%d ifrit_bursts=%d goals_left=%d "
                    "stock=%s dialogues=%d worn_boosters=%d finds=%d\n",
                    state.turns, level, state.won, state.stars, StarsOf(level), w.cycles.size(), idle, w.workerRides,
                    w.heroRides, w.cancelledOrders, w.guardFights, w.guardsBeaten, w.mummyFights, w.mummiesBeaten,
                    w.damageStopped, w.levelsLost, w.towersTaken, w.funicularsRepaired, w.masterRepairs,
                    w.masterCarries, w.ifritBursts, w.goalsLeft, w.stock.c_str(), w.dialogues, w.wornBoosters,
                    Finds());
    } else
        std::printf("turns=%d window_opened=%d window_shown=%d checked=%d rate_shown=%d quit=%d\n", state.turns,
                    state.windowOpened, state.windowShown, state.checked, state.rateShown, state.quit);
    app->GetPlayers().SaveAll();
    QVX::g_pApplication = nullptr;
    // The scenes manager and the widgets live for the run, as in the program.
    std::fflush(stdout);
    std::_Exit(0);
}
