#include "frontend/ProgramEntry.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/SoundManager.h"
#include "editor/SceneEditor.h"
#include "frontend/AnimationScene.h"
#include "frontend/Comics.h"
#include "frontend/ControlsScene.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/FrontEndInstall.h"
#include "frontend/LoaderThread.h"
#include "frontend/ScenePreloader.h"
#include "frontend/SceneSplash.h"
#include "frontend/MapMarker.h"
#include "frontend/SceneMap.h"
#include "frontend/SampleScene.h"
#include "frontend/SceneTitle.h"
#include "frontend/SetupPlayers.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/TutorialArrow.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/SceneMutex.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"
#include "platform/Signals.h"
#include "platform/SingleInstance.h"
#include "scripting/GameLuaHelper.h"
#include "scripting/ScriptManager.h"
#include "ui/CursorWidget.h"

using QVX::stratum::managers::CScenesManager;

namespace {

constexpr const char* kInstanceLockName = "QVX_MORVANE_PRESENT_GAME";
constexpr int kRaiseWaitMs = 2000;
constexpr const char* kCursorImage = "images/cursor.png";
constexpr float kCursorScale = 0.75f;
constexpr const char* kLuxMapStart = "map_lux";

// The manager and its root once the init callback made them; before that there is nothing to
// forward to, so input and frames of the load are dropped.
QVX::stratum::ui::CBaseWidget* Root() {
    CScenesManager* scenes = CScenesManager::GetExisting();
    return scenes ? scenes->GetRoot() : nullptr;
}

QVX::Vector Pointer() {
    return QVX::g_pApplication ? QVX::g_pApplication->GetInput().GetMousePosition() : QVX::Vector();
}

}  // namespace

int ProgramEntry() {
    QVX::platform::InstallQuitSignalHandlers();
    QVX::platform::CSingleInstanceLock instance;
    switch (instance.Acquire(kInstanceLockName)) {
        case QVX::platform::CSingleInstanceLock::Result::HeldElsewhere:
            // Another copy runs: bring its window forward and leave. One started in the same
            // instant may not listen yet, so the request is tried for a while.
            if (QVX::platform::AskRunningInstanceToRaise(QVX::COperatingSystem::kWindowClassName, kRaiseWaitMs))
                QVX::GetLog().WriteInfo("the game is already running; its window was asked to come forward");
            else
                QVX::GetLog().WriteError(
                    "the game is already running, but it did not answer the request to bring its window forward");
            return 0;
        case QVX::platform::CSingleInstanceLock::Result::Unavailable:
            QVX::GetLog().WriteError("no private runtime folder for the single-instance lock; running without it");
            break;
        case QVX::platform::CSingleInstanceLock::Result::Acquired:
            break;
    }
    return RunApplication() ? 0 : 1;
}

void RegisterTypes() {
    // The owner of every widget, before the first one is made.
    QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // Layouts may name every engine type from the first one loaded.
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    RegisterPersonTypes();
    RegisterObjectTypes();
    // ---- tutorial: its layouts' arrows ----
    CTutorialArrow::RegisterType();
    // ---- end tutorial ----
    // ---- map: its level markers ----
    CMapMarker::RegisterType();
    // ---- end map ----
    // ---- scene editor: F3 in a level under "cheats" ----
    CSceneEditor::Install();
    // ---- end scene editor ----
}

bool RunApplication() {
    RegisterTypes();
    auto app = std::make_unique<QVX::CGameApplication>();
    QVX::g_pApplication = app.get();

    ConfigureApplication(*app);
    // Also installs the record of the engine's services that widgets reach them through.
    app->InitEngine();
    InstallApplicationCallbacks(*app);
    // A quit during the start-up load: the loader stops between steps before the services close.
    app->SetBeforeShutdownCallback([] { CLoaderThread::StopAndJoin(); });

    bool useLog = false;
    app->GetConfigStore().GetBool("use_log", useLog);
    if (useLog) QVX::GetLog().Open(app->GetLogFolder() + "log.txt");

    SetupConfiguredPlayers(*app);

    const bool ran = app->RunEngine();
    CLoaderThread::StopAndJoin();
    app->GetPlayers().SaveAll();
    QVX::g_pApplication = nullptr;
    return ran;
}

void ConfigureApplication(QVX::CGameApplication& app) {
    app.SetFullscreenSize(QVX::Vector(1366.0f, 768.0f, 0.0f));
    app.SetBaseSize(QVX::Vector(1024.0f, 768.0f, 0.0f));
    app.SetWindowedSize(QVX::Vector(1366.0f, 768.0f, 0.0f));
    app.SetFontsPath("xml/fonts.xml");
    app.SetStringsPath("xml/strings.xml");
    app.SetConfigPath("xml/config.xml");
    app.SetAtlasesFolder("atlases");
    app.SetEditionFile("edition.xml");
    app.SetEditionsFolder("xml/editions");
}

void InstallApplicationCallbacks(QVX::CGameApplication& app, bool systemEvents) {
    app.InitCallback = OnApplicationInit;
    app.MouseMoveCallback = OnApplicationMouseMove;
    app.MouseUpCallback = OnApplicationMouseUp;
    app.MouseDownCallback = OnApplicationMouseDown;
    app.SetMouseWheelCallback(OnApplicationMouseWheel);
    app.SetKeyUpCallback(OnApplicationKeyUp);
    app.SetKeyDownCallback(OnApplicationKeyDown);
    if (systemEvents) {
        app.SetRenderChangeCallback(OnApplicationRenderChange);
        app.SetFocusChangeCallback(OnApplicationFocusChange);
    }
    app.SetUpdateCallback(OnApplicationUpdate);
    app.SetDrawCallback(OnApplicationDraw);
    app.SetAfterDrawCallback(OnApplicationAfterDraw);
}

void SetupConfiguredPlayers(QVX::CGameApplication& app) {
    int playersCount = 8;
    app.GetConfigStore().GetInt("players_count", playersCount);
    SetupPlayers(app.GetPlayers(), playersCount);
}

void RegisterScenes(const SceneSink& add, const SceneChange& change) {
    add(CSceneDuskmoor::kSceneName, [] { return CSceneDuskmoor::Create(); });
    // The start chain, in the order the player meets it but for the preloader, which is last.
    add(CSceneSplash::kSceneName, [] { return CSceneSplash::Create(); });
    add(CSceneTitle::kSceneName, [] { return CSceneTitle::Create(); });
    add(CSceneMap::kSceneName, [] { return CSceneMap::Create(); });
    add(CScenePreloader::kSceneName, [] { return CScenePreloader::Create(); });
    // The sample screens, until the game's own chain of scenes replaces them.
    add(CSampleScene::kSceneName, [change] {
        CSampleScene* scene = CSampleScene::Create();
        scene->SetSceneSwitch(change);
        return scene;
    });
    add(CControlsScene::kSceneName, [] { return CControlsScene::Create(); });
    add(CAnimationScene::kSceneName, [change] {
        CAnimationScene* scene = CAnimationScene::Create(CAnimationScene::kLayout, CAnimationScene::kAnimationLayout,
                                                         CAnimationScene::kStageScale);
        scene->SetBackTarget(CSampleScene::kSceneName, change);
        return scene;
    });
    // The video screen is drawn for the whole canvas already.
    add(CAnimationScene::kVideoSceneName, [change] {
        CAnimationScene* scene =
            CAnimationScene::Create(CAnimationScene::kVideoLayout, CAnimationScene::kVideoScreenLayout, 1.0f);
        scene->SetBackTarget(CSampleScene::kSceneName, change);
        return scene;
    });
}

void RegisterScenes(CScenesManager& scenes) {
    // The manager outlives every scene it makes, so the scenes keep a plain reference to it.
    RegisterScenes([&scenes](const std::string& name,
                             CScenesManager::SceneCreator creator) { scenes.RegisterScene(name, std::move(creator)); },
                   [&scenes](const std::string& name) { scenes.ChangeScene(name); });
}

namespace {

// Set when the sounds were listed at start: they are read once the first frame is out, so their
// decoding does not compete with it.
bool g_readSoundsAfterFirstFrame = false;

// Only the preloader's thread loads the sounds list. A start on another scene (a level started
// directly, the title, the map) loads it here, or the game would play sounds it does not know.
void LoadSoundsPastThePreloader(const std::string& start) {
    if (start == CSceneSplash::kSceneName || start == CScenePreloader::kSceneName) return;
    // An application given a sounds list of its own has loaded it already.
    if (!QVX::g_pApplication || !QVX::g_pApplication->GetSoundsPath().empty()) return;
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (!sounds) return;
    // Known at once, so the first frame need not wait for every sound to be decoded.
    sounds->ListSounds(CLoaderThread::kSoundsFile);
    g_readSoundsAfterFirstFrame = true;
    CLoaderThread::ApplyGroupVolumes();
}

}  // namespace

void OnApplicationInit() {
    // First: the scenes and their layouts run scripts.
    QVX::stratum::scripting::CScriptManager::GetInstance().Init();
    // The level script runner; the game's classes are bound when the first level loads.
    CGameLuaHelper::InstallScriptRunner();
    // ---- comics and the music playlist ----
    CComics::InstallFrontEndSlot();
    CMusicPlaylist::InstallFrontEndSlots();
    // ---- end comics and the music playlist ----
    CScenesManager& scenes = CScenesManager::GetInstance();
    scenes.SetSceneChangedHook([](QVX::stratum::ui::CBaseWidget* scene) {
        QVX::stratum::scripting::CScriptManager::GetInstance().SetGlobal("g_Scene", scene);
    });
    RegisterScenes(scenes);
    scenes.Init();
    if (auto* cursor = dynamic_cast<QVX::stratum::ui::CCursorWidget*>(scenes.GetCursor())) {
        cursor->SetTexture(kCursorImage);
        cursor->SetScaleOne(kCursorScale);
    }
    // The options, credits and notice windows, which the in-game parts and the profile open.
    InstallFrontEndWindows();
    std::string start;
    if (QVX::g_pApplication) QVX::g_pApplication->GetConfigStore().GetString("start_scene", start);
    LoadSoundsPastThePreloader(start);
    // ---- map: a start on the lux set's map ----
    if (start == kLuxMapStart) {
        CSceneMap* map = CSceneMap::Create();
        map->InitLux();
        scenes.SetScene(map);
        return;
    }
    // ---- end map ----
    scenes.ChangeScene(start);
}

void OnApplicationUpdate() {
    if (CScenesManager* scenes = CScenesManager::GetExisting())
        scenes->Update(QVX::g_pApplication ? static_cast<float>(QVX::g_pApplication->GetFrameTime()) : 0.0f);
}

void OnApplicationDraw(QVX::CRenderState& state) {
    if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->Draw(state);
}

void OnApplicationAfterDraw() {
    // The loader thread builds under the same lock, so it never sees a half-deleted tree.
    std::lock_guard<std::recursive_mutex> lock(QVX::stratum::managers::SceneMutex);
    if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->AfterDraw();
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    if (std::exchange(g_readSoundsAfterFirstFrame, false)) {
        if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) sounds->ReadListedSounds();
    }
}

void OnApplicationKeyDown(int key) {
    if (auto* root = Root()) root->OnKeyDown(key);
}

void OnApplicationKeyUp(int key) {
    if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->OnKeyUp(key);
}

void OnApplicationMouseMove() {
    if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->OnMouseMove(Pointer());
}

void OnApplicationMouseDown(int button) {
    if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->OnMouseDown(Pointer(), button);
}

void OnApplicationMouseUp(int button) {
    if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->OnMouseUp(Pointer(), button);
}

void OnApplicationMouseWheel(int step) {
    if (auto* root = Root()) root->OnMouseWheel(step);
}

void OnApplicationRenderChange(QVX::RenderChangeType type) {
    auto* root = Root();
    if (!root) return;
    if (type == QVX::RENDER_CHANGE_AFTER && QVX::g_pApplication)
        root->SetSize(QVX::g_pApplication->GetScreen().GetCanvasSize());
    root->OnRenderChange(type);
}

void OnApplicationFocusChange(QVX::FocusChangeType type) {
    if (auto* root = Root()) root->OnFocusChange(type);
}
