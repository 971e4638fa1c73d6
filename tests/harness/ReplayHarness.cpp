// Runs the sample game without a window on a fake clock that moves one fixed step a turn,
// draws into a recording device, and either records a scripted play of the mouse and the keys
// or replays a record as fast as it can; then reports the state its test asks about.
//
//   replay_harness record <record out> <script> [--frames <file>]
//   replay_harness replay <record in> [--frames <file>]
//   common options: --play-time <seconds> (the play time once the start scene is up)
//                   --level <n> (the in-game scene on level n, the profile in mode "normal";
//                   the run goes on after the input until the win window shows, or fails)
//                   --lux (with --level: level n of the lux set, its stars read from the lux results)
//                   --start (the configured start scene, the profiles and notices as the
//                   program has them; the run ends with the input or when the game quits)
//                   --start-scene <name> (the same from that scene)
//                   --picture <turn> <png> (the frame of that turn, drawn on an OpenGL device
//                   at half size, against a reference picture; MORVANE_UPDATE_REFERENCE=1
//                   writes it instead), --capture <turn> <png> (only writes the frame)
//                   --show <target> (a start run's report ends with that widget's text)
//                   --turns <n> (the run lasts at least n turns)
//                   --complete-set <turn> (at that turn the current profile wins every standard
//                   level with three stars in its mode, as a player who finished the set: the
//                   lux map opens; a start run's way to the lux levels without the developer keys)
//
// A script line is "<turn> move|down|up <target>": the pointer at the middle of the widget of that
// name, of the field object "object:<index>", of the level's cover "preloader" (up from the
// level's start until a click after it was built) or of the level's start overlay "overlay", and
// a move, a press or a release of the left button through the front end's handlers, as the
// window's would come; "tag:<n>" and "name:<name>" look in the shown windows, the topmost
// first, and then in the current scene (a plain name looks through the whole tree);
// "product:<index>" is the product waiting beside that building (no click when none waits);
// "post:<x>,<y>" is the guard's or mummy's post nearest to that point of the canvas; "tutorial" is the shown tutorial step's target, or its hint (no click without a
// step); "booster" is the close button of the shown booster window, "dialog" the OK button of the
// shown shared dialog (no click without one). "<turn> key down|up <key>" presses or releases a
// key (a virtual-key number, a letter or digit, or enter, escape, backspace, tab, space, left,
// right, delete); "<turn> type <text>" types the rest of the line, a character a turn pair
// (down, then up the next turn). "<turn> wait worker|idle <max turns>" holds the lines after it
// (their turns move on with it) until no order waits for a worker and a worker ("worker") or
// every worker ("idle") is free and holds no order, at most that long (a recording only: the
// record keeps the turns the clicks were made). A start run reports the scenes it went through, the current
// profile and the stars its file keeps. A level's report also counts the producers that
// never finished a cycle, the persons a funicular carried, the goals left and the stock, what the
// guards, the companion, the master, the guard towers and the ifrits did, the dialogues shown,
// the boosters worn at the end and the profile's finds (each such event is also written to the
// error stream with its turn). --frames writes one line a turn: a digest of the draw calls the
// turn made. Every run tells, as error lines on the console, each text of a missing string id,
// each placeholder picture drawn and each sound played that no loaded list has.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include "GLTestContext.h"
#include "ReferencePicture.h"
#include "ReplayFile.h"
#include "TeeRenderDevice.h"
#include "core/ImageCodec.h"
#include "core/StringUtils.h"
#include "core/FakeTimeManager.h"
#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/Texture.h"
#include "core/TextureManager.h"
#include "core/TextureResource.h"
#include "core/GameApplication.h"
#include "core/Vector.h"
#include "frontend/LoaderThread.h"
#include "frontend/ProgramEntry.h"
#include "frontend/ScenePreloader.h"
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
#include "gameplay/GameActionManager.h"
#include "objects/BaseBuilding.h"
#include "objects/IfritPathObject.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/GLRenderDevice.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/CheckboxWidget.h"
#include "ui/ImageWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/TextWidget.h"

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
    // move, down, up (the pointer), keydown, keyup, wait (widget "worker" or "idle", key its
    // most turns).
    std::string kind;
    std::string widget;
    int key = 0;
    char16_t typed = 0;
};

// A frame to photograph: compared with a reference, or only written.
struct SPicture {
    int turn = 0;
    std::string path;
    bool compare = true;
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
    // A start run: the scenes' classes in the order they were current ("CA>CB>CC").
    std::string scenes;
    const CBaseWidget* lastScene = nullptr;
};

int Usage() {
    std::fprintf(stderr, "usage: replay_harness record <out> <script> | replay <in> [--frames <file>] "
                         "[--play-time <s>] [--level <n> [--lux] | --start | --start-scene <name>] "
                         "[--picture <turn> <png>] [--capture <turn> <png>] [--show <target>] [--turns <n>] "
                         "[--until-won] [--complete-set <turn>]\n");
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

// A key of a script line: a virtual-key number, one letter or digit, or a named key; 0 when
// it is none of them.
int KeyOf(const std::string& word) {
    static const std::map<std::string, int> named = {{"backspace", 8}, {"tab", 9},    {"enter", 13},
                                                     {"escape", 27},   {"space", 32}, {"left", 37},
                                                     {"right", 39},    {"delete", 46}};
    if (const auto at = named.find(word); at != named.end()) return at->second;
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
        return std::toupper(static_cast<unsigned char>(word[0]));
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && number > 0 && number < 256 ? static_cast<int>(number) : 0;
}

// The key a character is typed with, as the window reports it: letters and digits by their
// capital, the rest by the character itself when it has a key of its own.
int KeyOfCharacter(char16_t c) {
    if (c < 128 && std::isalnum(static_cast<int>(c))) return std::toupper(static_cast<int>(c));
    return c == u' ' ? 32 : 0;
}

bool ReadScript(const std::string& path, std::vector<SAction>& actions) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "script '%s' cannot be opened\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    auto fail = [&](const char* expected) {
        std::fprintf(stderr, "script '%s' line %d: expected '%s' (turns after %d)\n", path.c_str(), number, expected,
                     kWarmUpTurns);
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        SAction a;
        if (!(words >> a.turn >> a.kind) || a.turn <= kWarmUpTurns)
            return fail("<turn> move|down|up <target>, <turn> key down|up <key>, <turn> type <text> or "
                        "<turn> wait worker|idle <max turns>");
        if (a.kind == "key") {
            std::string how, key;
            if (!(words >> how >> key) || (how != "down" && how != "up") || !(a.key = KeyOf(key)))
                return fail("<turn> key down|up <key>");
            a.kind = "key" + how;
            actions.push_back(a);
        } else if (a.kind == "wait") {
            std::string what;
            if (!(words >> what >> a.key) || (what != "idle" && what != "worker") || a.key <= 0)
                return fail("<turn> wait worker|idle <max turns>");
            a.widget = what;
            actions.push_back(a);
        } else if (a.kind == "type") {
            std::string text;
            std::getline(words >> std::ws, text);
            const std::u16string typed = QVX::Utf8ToUtf16(text);
            if (typed.empty()) return fail("<turn> type <text>");
            int turn = a.turn;
            for (const char16_t c : typed) {
                SAction down{turn++, "keydown", "", KeyOfCharacter(c), c};
                SAction up{turn++, "keyup", "", down.key, 0};
                actions.push_back(down);
                actions.push_back(up);
            }
        } else {
            if (!(words >> a.widget) || (a.kind != "move" && a.kind != "down" && a.kind != "up"))
                return fail("<turn> move|down|up <target>");
            actions.push_back(a);
        }
    }
    // A typed text may run past the next line's turn; the actions are served in turn order.
    std::stable_sort(actions.begin(), actions.end(), [](const SAction& a, const SAction& b) { return a.turn < b.turn; });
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

// ---- front end: the shown windows, the topmost first, then the current scene ----
void CollectShownWindows(CBaseWidget* widget, std::vector<CBaseWidget*>& windows) {
    for (CBaseWidget* child : widget->GetChildren()) {
        if (!child->IsVisible()) continue;
        if (auto* window = dynamic_cast<QVX::stratum::ui::CWindowWidget*>(child); window && window->IsShown())
            windows.push_back(child);
        CollectShownWindows(child, windows);
    }
}

// The first of the shown windows (the one drawn last first) and then the current scene that
// holds a widget the finder gives.
template <class Find>
CBaseWidget* InShownWindowsOrScene(Find find) {
    CScenesManager& scenes = CScenesManager::GetInstance();
    std::vector<CBaseWidget*> places;
    if (CBaseWidget* root = scenes.GetRoot()) CollectShownWindows(root, places);
    std::reverse(places.begin(), places.end());
    if (CBaseWidget* scene = scenes.GetScene()) places.push_back(scene);
    for (CBaseWidget* place : places)
        if (CBaseWidget* found = find(place)) return found;
    return nullptr;
}

CBaseWidget* FrontEndTarget(const std::string& name) {
    if (name.rfind("tag:", 0) == 0) {
        char* end = nullptr;
        const long tag = std::strtol(name.c_str() + 4, &end, 10);
        if (end == name.c_str() + 4 || *end != '\0') return nullptr;
        return InShownWindowsOrScene([tag](CBaseWidget* place) {
            return place->GetTag() == tag ? place : place->GetChildByTag(static_cast<int32_t>(tag), true);
        });
    }
    const std::string wanted = name.substr(5);
    return InShownWindowsOrScene([&wanted](CBaseWidget* place) {
        return place->GetName() == wanted ? place : place->GetChildByName(wanted, true);
    });
}
// ---- end front end ----

CBaseWidget* Target(const std::string& name) {
    if (name.rfind("tag:", 0) == 0 || name.rfind("name:", 0) == 0) return FrontEndTarget(name);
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

// A key as the window hands it over; the replay helper keeps it while recording.
void Key(QVX::CGameApplication& app, const SAction& a) {
    QVX::stratum::helpers::CReplayHelper& replay = CScenesManager::GetInstance().GetReplay();
    if (a.kind == "keydown") {
        replay.OnKeyDown(a.key, a.typed);
        app.RaiseKeyDown(a.key, a.typed);
    } else {
        replay.OnKeyUp(a.key);
        app.RaiseKeyUp(a.key);
    }
}

void Pointer(QVX::CGameApplication& app, const SAction& a) {
    if (a.kind == "keydown" || a.kind == "keyup") return Key(app, a);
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
// ---- lux set: a level run of the lux set reads its stars from the lux results ----
bool g_luxLevel = false;
// ---- end lux set ----

int StarsOf(int level) {
    auto* player = dynamic_cast<CRunnerPlayer*>(QVX::g_pApplication->GetPlayers().GetCurrentPlayer());
    if (!player) return -1;
    const auto& results = g_luxLevel ? player->GetLuxLevelResults(IGameProfile::kNormalMode)
                                     : player->GetLevelResults(IGameProfile::kNormalMode);
    return static_cast<size_t>(level) < results.size() ? results[static_cast<size_t>(level)].stars : -1;
}

// ---- start runs: the stars the current profile keeps, a widget's text, the pictures ----
// "level:stars" of every level with a result in the profile's mode, or "none".
std::string SavedStars(CRunnerPlayer& player, bool lux = false) {
    std::string out;
    const auto& results = lux ? player.GetLuxLevelResults(player.GetMode()) : player.GetLevelResults(player.GetMode());
    for (size_t level = 0; level < results.size(); ++level)
        if (results[level].stars >= 0)
            out += (out.empty() ? "" : ",") + std::to_string(level) + ":" + std::to_string(results[level].stars);
    return out.empty() ? "none" : out;
}

// A text field's or text's own text, else the first text inside the widget.
std::string TextOf(CBaseWidget* widget) {
    if (!widget) return "";
    if (auto* input = dynamic_cast<QVX::stratum::ui::CInputTextWidget*>(widget)) return QVX::Utf16ToUtf8(input->GetText());
    if (auto* text = dynamic_cast<QVX::stratum::ui::CTextWidget*>(widget)) return QVX::Utf16ToUtf8(text->GetText());
    for (CBaseWidget* child : widget->GetChildren())
        if (const std::string inner = TextOf(child); !inner.empty()) return inner;
    return "";
}

// The picture device's size: the 1366 x 768 window at half size each way.
constexpr int kPictureW = 683, kPictureH = 384;

// Where the harness was started: the engine moves into the data folder, so every path of the
// command line is made absolute first, and a refused frame is written here.
std::filesystem::path g_startFolder;

std::string Absolute(const std::string& path) { return path.empty() ? path : (g_startFolder / path).string(); }

// True when the frame matched (or was written).
bool TakePicture(const SPicture& picture, const std::vector<uint8_t>& rgba) {
    const ReferencePicture reference(picture.path, kPictureW, kPictureH);
    if (!picture.compare || ReferencePicture::IsUpdating()) {
        const ::testing::AssertionResult written = reference.Write(rgba);
        if (!written) std::fprintf(stderr, "turn %d: %s\n", picture.turn, written.message());
        else std::fprintf(stderr, "turn %d: frame written to %s\n", picture.turn, picture.path.c_str());
        return bool(written);
    }
    const std::string actual =
        (g_startFolder / (std::filesystem::path(picture.path).stem().string() + ".actual.png")).string();
    const ::testing::AssertionResult matched =
        reference.Matches(rgba, 10, size_t(kPictureW) * kPictureH / 1000, actual);
    if (!matched) std::fprintf(stderr, "turn %d: %s: %s\n", picture.turn, picture.path.c_str(), matched.message());
    return bool(matched);
}
// ---- end start runs ----

// The cats, princess pictures and shoes the profile found in the normal mode.
int Finds() {
    auto* player = dynamic_cast<CRunnerPlayer*>(QVX::g_pApplication->GetPlayers().GetCurrentPlayer());
    if (!player) return 0;
    const int mode = IGameProfile::kNormalMode;
    return static_cast<int>(player->GetFoundCats(mode).size() + player->GetFoundPrincessPictures(mode).size() +
                            player->GetFoundShoes(mode).size());
}

// Every standard level won with three stars by the current profile in its mode.
void CompleteStandardSet() {
    auto* player = dynamic_cast<CRunnerPlayer*>(QVX::g_pApplication->GetPlayers().GetCurrentPlayer());
    if (!player) {
        std::fprintf(stderr, "no current profile to complete the standard set\n");
        return;
    }
    for (int level = 1; level <= player->GetLevelsCount(); ++level) player->SetLevelStars(level, 3);
}

// The stickers and collection items the profile found in the normal mode.
int LuxFinds() {
    auto* player = dynamic_cast<CRunnerPlayer*>(QVX::g_pApplication->GetPlayers().GetCurrentPlayer());
    if (!player) return 0;
    const int mode = IGameProfile::kNormalMode;
    return static_cast<int>(player->GetFoundStickers(mode).size() + player->GetFoundCollectionItems(mode).size());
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

// ---- clean play: what the sample game must never show, told as errors ("ERROR: replay: ...")
// for the test scripts, which fail on any error line: a text of a missing string id, a
// placeholder picture drawn, a sound played that no list has. Each is told once.
int g_turn = 0;

void TellFault(const std::string& what) {
    static std::set<std::string> told;
    if (told.insert(what).second) QVX::GetLog().WriteError("replay: turn " + std::to_string(g_turn) + ": " + what);
}

// "scene/window/text": the names of the widget and those above it, for the message.
std::string WidgetPath(const CBaseWidget* widget) {
    std::string path;
    for (const CBaseWidget* w = widget; w; w = w->GetParent()) {
        const std::string name = w->GetName().empty() ? "#" + std::to_string(w->GetTag()) : w->GetName();
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

void WatchTexts(const CBaseWidget* widget, const std::u16string& missing) {
    if (const auto* text = dynamic_cast<const QVX::stratum::ui::CTextWidget*>(widget)) {
        const std::u16string shown = text->GetText();
        if (shown.find(missing) != std::u16string::npos)
            TellFault("the text " + WidgetPath(widget) + " shows a missing string id: \"" + QVX::Utf16ToUtf8(shown) +
                      "\"");
    }
    for (const CBaseWidget* child : widget->GetChildren()) WatchTexts(child, missing);
}

// The images holding the placeholder texture, to name what a placeholder draw came from.
void NamePlaceholders(const CBaseWidget* widget, const QVX::CTexture* placeholder, int& named) {
    if (const auto* image = dynamic_cast<const QVX::stratum::ui::CImageWidget*>(widget))
        if (const QVX::CTextureResource* texture = image->GetTextureResource();
            texture && texture->texture == placeholder) {
            ++named;
            TellFault("the image " + WidgetPath(widget) + " draws the placeholder for \"" + image->GetTexturePath() +
                      "\"");
        }
    for (const CBaseWidget* child : widget->GetChildren()) NamePlaceholders(child, placeholder, named);
}

void WatchCleanPlay(const QVX::platform::CRecordingRenderDevice& device) {
    const QVX::SEngineServices& services = QVX::SEngineServices::Get();
    CBaseWidget* root = CScenesManager::GetInstance().GetRoot();
    if (!root) return;
    if (services.strings) WatchTexts(root, services.strings->GetDefaultText());
    const QVX::CTexture* placeholder = services.textures ? services.textures->GetDefaultTexture() : nullptr;
    if (!placeholder || placeholder->GetHandle() == 0) return;
    for (const auto& draw : device.GetDrawCalls()) {
        // A list's clip is written into the stencil with the placeholder; that is no picture.
        if (draw.texture != placeholder->GetHandle() || draw.stencil == QVX::platform::StencilMode::WriteMask) continue;
        int named = 0;
        NamePlaceholders(root, placeholder, named);
        if (named == 0) TellFault("a placeholder picture is drawn");
        return;
    }
}

void ListenForUnknownSounds(QVX::CGameApplication& app) {
    app.GetSound().SetUnknownSoundListener(
        [](const std::string& name) { TellFault("the sound \"" + name + "\" is in no sound list"); });
}
// ---- end clean play ----

// ---- waits: no order waiting for a worker, and one worker or all of them free ----
bool WorkersFree(bool all) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene || scene->IsWaitingForStart()) return false;
    if (const CGameActionManager* orders = scene->GetActionManager(); orders && !orders->GetQueue().empty())
        return false;
    const auto& workers = scene->GetField().GetWorkers();
    // A worker walking to its order counts as free to the game (it may be given another); here
    // it is free once it holds no order.
    const auto free = [](const IFieldPerson* w) { return w->IsFree() && !w->GetActionTarget(); };
    return all ? std::all_of(workers.begin(), workers.end(), free) : std::any_of(workers.begin(), workers.end(), free);
}
// ---- end waits ----

// A scene's class name: scenes without a layout have no widget name.
std::string SceneClass(const CBaseWidget& scene) {
    const char* mangled = typeid(scene).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

void Observe(SState& s, int level, bool start) {
    if (start) {
        CBaseWidget* scene = CScenesManager::GetInstance().GetScene();
        if (scene && scene != s.lastScene) s.scenes += (s.scenes.empty() ? "" : ">") + SceneClass(*scene);
        s.lastScene = scene;
        return;
    }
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
    std::error_code noFolder;
    g_startFolder = std::filesystem::current_path(noFolder);
    const std::string mode = argv[1];
    const std::string recordPath = Absolute(argv[2]);
    std::string scriptPath, framesPath, startScene, showTarget;
    double playTime = -1.0;
    int level = 0;
    int leastTurns = 0;
    int completeSetTurn = 0;
    bool start = false;
    bool untilWon = false;
    std::map<int, std::vector<SPicture>> pictures;
    int at = 3;
    if (mode == "record") {
        if (argc < 4) return Usage();
        scriptPath = Absolute(argv[3]);
        at = 4;
    } else if (mode != "replay") {
        return Usage();
    }
    while (at < argc) {
        const std::string option = argv[at];
        const int left = argc - at - 1;
        if (option == "--start") {
            start = true;
            at += 1;
        } else if (option == "--until-won") {
            // A level's recording stops once the win window is up, so later clicks are left out.
            untilWon = true;
            at += 1;
        } else if (option == "--lux") {
            g_luxLevel = true;
            at += 1;
        } else if ((option == "--picture" || option == "--capture") && left >= 2) {
            const int turn = std::atoi(argv[at + 1]);
            if (turn <= 0) return Usage();
            pictures[turn].push_back(SPicture{turn, Absolute(argv[at + 2]), option == "--picture"});
            at += 3;
        } else if (left >= 1) {
            if (option == "--frames") framesPath = Absolute(argv[at + 1]);
            else if (option == "--play-time") playTime = std::atof(argv[at + 1]);
            else if (option == "--level") level = std::atoi(argv[at + 1]);
            else if (option == "--start-scene") start = true, startScene = argv[at + 1];
            else if (option == "--show") showTarget = argv[at + 1];
            else if (option == "--turns") leastTurns = std::atoi(argv[at + 1]);
            else if (option == "--complete-set") completeSetTurn = std::atoi(argv[at + 1]);
            else return Usage();
            at += 2;
        } else {
            return Usage();
        }
    }
    if ((start && level > 0) || (g_luxLevel && level <= 0)) return Usage();

    std::vector<SAction> actions;
    std::vector<QVX::stratum::helpers::SReplayEvent> record;
    std::string error;
    if (mode == "record" && !ReadScript(scriptPath, actions)) return 1;
    if (mode == "replay" && !replayfile::Load(recordPath, record, error)) return 1;

    // The program's own set-up, with a fake clock and a recording device for the window.
    RegisterTypes();
    auto app = std::make_unique<QVX::CGameApplication>();
    QVX::g_pApplication = app.get();
    ConfigureApplication(*app);
    // The level and sample records were made with the sounds loaded at start; a start run has the
    // preloader's thread load them, as the program does.
    if (!start) app->SetSoundsPath("xml/sounds.xml");
    if (!app->InitEngine()) return 1;
    InstallApplicationCallbacks(*app, false);
    // Focus changes and the developer keys stay off: nothing outside the loop decides.
    app->GetConfigStore().SetBool("cheats", false);
    if (start) SetupConfiguredPlayers(*app);
    else SetupPlayers(app->GetPlayers(), 8);
    // The sample scene's records start on it, whatever the data's start scene is; a start run
    // keeps the configured one unless it names its own.
    if (!start) app->GetConfigStore().SetString("start_scene", level > 0 ? CSceneDuskmoor::kSceneName : "sample");
    else if (!startScene.empty()) app->GetConfigStore().SetString("start_scene", startScene);

    auto clock = std::make_unique<QVX::CFakeTimeManager>();
    QVX::CFakeTimeManager* fake = clock.get();
    app->SetTimer(std::move(clock));
    app->GetTimer().Init();
    app->GetRequestedSize() = app->GetWindowedSize();
    app->GetScreen().SetViewport(app->GetWindowedSize(), app->GetBaseSize(), app->GetRequestedSize());
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>(true);
    // Frames to photograph are drawn again on a hidden OpenGL context; the context lives for
    // the run, as the scenes' textures do.
    std::unique_ptr<GLTestContext> glContext;
    std::shared_ptr<CTeeRenderDevice> tee;
    if (!pictures.empty()) {
        glContext = std::make_unique<GLTestContext>(kPictureW, kPictureH);
        if (!glContext->IsReady()) {
            std::fprintf(stderr, "no OpenGL 3.3 context for the pictures: %s\n", glContext->GetError().c_str());
            return 1;
        }
        tee = std::make_shared<CTeeRenderDevice>(device, std::make_shared<QVX::platform::CGLRenderDevice>(), kPictureW,
                                                 kPictureH);
    }
    const QVX::SRenderViewport viewport{1366.0f, 768.0f, 1.0f, 1.0f, 768.0f};
    if (tee) app->GetRender().Create(tee, viewport);
    else app->GetRender().Create(device, viewport);
    if (tee && !tee->GetMirrorError().empty()) {
        std::fprintf(stderr, "the picture device cannot draw: %s\n", tee->GetMirrorError().c_str());
        return 1;
    }
    app->LoadEngine();
    ListenForUnknownSounds(*app);
    // ---- notices: the level records were made before the trophy and find windows, which would
    // stand modal over the level and take its clicks; until they are recorded with them, they stay
    // off there. A start run has them as the program does.
    if (!start) {
        CRunnerPlayer::SetTrophyDisplay(nullptr);
        CRunnerPlayer::SetFindNotices(nullptr, nullptr);
    }
    // ---- end notices ----
    // The level's timer runs only in the normal mode (after the profiles were read).
    if (level > 0)
        if (auto* player = dynamic_cast<CRunnerPlayer*>(app->GetPlayers().GetCurrentPlayer()))
            player->SetMode(IGameProfile::kNormalMode);

    std::ofstream frames;
    if (!framesPath.empty()) frames.open(framesPath);
    QVX::stratum::helpers::CReplayHelper& replay = CScenesManager::GetInstance().GetReplay();
    // Replayed keys come in as the window's would.
    QVX::CGameApplication* application = app.get();
    replay.SetKeyDownCallback([application](int key, char16_t typed) { application->RaiseKeyDown(key, typed); });
    replay.SetKeyUpCallback([application](int key) { application->RaiseKeyUp(key); });
    int picturesTaken = 0, picturesFailed = 0;
    // ---- start-up load: the loader thread works between two turns, never beside one, so a
    // replay sees its windows in the same turn; the preloader's bar sees the load finished from
    // the turn after its start, and fills at its own pace of the fake clock.
    auto shownLoad = std::make_shared<SLoadProgress>();
    std::shared_ptr<SLoadProgress> runningLoad;
    CScenePreloader::SetLoaderStart([shownLoad, &runningLoad] {
        runningLoad = CLoaderThread::Start();
        return shownLoad;
    });
    // ---- end start-up load ----
    SState state;
    size_t nextAction = 0;
    // The turns the waits held the script so far, and the current wait's.
    int held = 0, waited = 0;
    int endTurn = -1;
    bool levelAsked = false;
    bool levelExtended = false;
    for (int turn = 1; turn <= kMaxTurns && !app->IsQuit(); ++turn) {
        fake->Advance(kStepMs);
        device->ResetRecords();
        app->UpdateFrame();
        if (runningLoad) {
            while (CLoaderThread::IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            CLoaderThread::StopAndJoin();
            shownLoad->target = runningLoad->target.load();
            runningLoad.reset();
        }
        if (level > 0 && !levelAsked && CSceneDuskmoor::GetCurrent()) {
            CSceneDuskmoor::GetCurrent()->LoadLevel(level, g_luxLevel);
            levelAsked = true;
        }
        const auto photograph = pictures.find(turn);
        if (tee) tee->SetMirroring(photograph != pictures.end());
        app->DrawFrame();
        if (tee) tee->SetMirroring(false);
        if (photograph != pictures.end()) {
            std::vector<uint8_t> rgba;
            const bool drawn = !device->GetDrawCalls().empty() && tee->ReadMirror(rgba);
            if (!drawn) std::fprintf(stderr, "turn %d: no frame was drawn to photograph\n", turn);
            for (const SPicture& picture : photograph->second) {
                ++picturesTaken;
                if (!drawn || !TakePicture(picture, rgba)) ++picturesFailed;
            }
        }
        if (frames.is_open()) frames << turn << ' ' << Digest(device->GetDrawCalls(), 0) << '\n';
        g_turn = turn;
        WatchCleanPlay(*device);
        Observe(state, level, start);
        state.turns = turn;
        if (turn == completeSetTurn) CompleteStandardSet();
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
            while (nextAction < actions.size() && actions[nextAction].turn + held == turn) {
                const SAction& a = actions[nextAction];
                if (a.kind == "wait") {
                    if (!WorkersFree(a.widget == "idle") && waited < a.key) {
                        ++waited;
                        ++held;
                        break;
                    }
                    if (waited >= a.key)
                        std::fprintf(stderr, "turn %d: the workers were not free within %d turns\n", turn, a.key);
                    waited = 0;
                    ++nextAction;
                    continue;
                }
                SAction moved = a;
                moved.turn += held;
                Pointer(*app, moved);
                ++nextAction;
            }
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
        // ---- record until won ----
        if (untilWon && level > 0 && state.won && endTurn < 0) endTurn = turn + kSettleTurns;
        // ---- end record until won ----
        if (endTurn >= 0 && endTurn < leastTurns) endTurn = leastTurns;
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
                    "stock=%s dialogues=%d worn_boosters=%d finds=%d lux_finds=%d\n",
                    state.turns, level, state.won, state.stars, StarsOf(level), w.cycles.size(), idle, w.workerRides,
                    w.heroRides, w.cancelledOrders, w.guardFights, w.guardsBeaten, w.mummyFights, w.mummiesBeaten,
                    w.damageStopped, w.levelsLost, w.towersTaken, w.funicularsRepaired, w.masterRepairs,
                    w.masterCarries, w.ifritBursts, w.goalsLeft, w.stock.c_str(), w.dialogues, w.wornBoosters,
                    Finds(), LuxFinds());
    } else if (start) {
        // What the game itself wrote: the profiles read back from the save folder, before the
        // harness saves anything.
        const std::string text = showTarget.empty() ? "" : TextOf(Target(showTarget));
        app->GetPlayers().LoadAll();
        auto* player = dynamic_cast<CRunnerPlayer*>(app->GetPlayers().GetCurrentPlayer());
        // A frame the run never reached is a failed picture too.
        int asked = 0;
        for (const auto& [turn, list] : pictures) asked += int(list.size());
        picturesFailed += asked - picturesTaken;
        std::printf("turns=%d scenes=%s quit=%d player=%s mode=%d saved_stars=%s saved_lux_stars=%s pictures=%d "
                    "pictures_failed=%d text=%s\n",
                    state.turns, state.scenes.c_str(), state.quit,
                    player ? QVX::Utf16ToUtf8(player->GetName()).c_str() : "", player ? player->GetMode() : -1,
                    player ? SavedStars(*player).c_str() : "none", player ? SavedStars(*player, true).c_str() : "none",
                    picturesTaken, picturesFailed, text.c_str());
    } else
        std::printf("turns=%d window_opened=%d window_shown=%d checked=%d rate_shown=%d quit=%d\n", state.turns,
                    state.windowOpened, state.windowShown, state.checked, state.rateShown, state.quit);
    app->GetPlayers().SaveAll();
    QVX::g_pApplication = nullptr;
    // The scenes manager and the widgets live for the run, as in the program.
    std::fflush(stdout);
    std::_Exit(0);
}
