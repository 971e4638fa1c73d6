// Loading a sample level into a fresh in-game scene, as at every level start: the screen layout,
// the road with its objects' looks and the scripts, with the resources nobody holds released
// between loads as at a level change. The obstacle level (3): clips, templates, emitters of its
// obstacles and piles; the buildings level (4): the buildings' pictures, layouts, templates, marks
// and the funicular's wagons; the guarded level (5): besides its buildings, the guards, the mummy,
// the walking NPC, the companion and the master that its scripts make, with their posts, and the
// ifrit. Target: under 50 ms a load.
#include <benchmark/benchmark.h>

#include <string>

#include "ResourceServices.h"
#include "core/EditionMap.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "gameplay/GameTasks.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"
#include "scripting/GameLuaHelper.h"
#include "scripting/ScriptManager.h"

namespace {

// The objects of tools/levels/make_level3.py, make_level4.py and make_level5.py.
constexpr size_t kLevel3Objects = 34;
constexpr size_t kLevel4Objects = 17;
constexpr size_t kLevel5Objects = 17;

void LoadLevelAgainAndAgain(benchmark::State& state, int level, size_t objects) {
    QVX::CFileSystem fs(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR);
    ResourceServices resources(fs);
    resources.UseRecordingRender();
    QVX::CEditionMap editions;
    const QVX::Vector canvas(1024.0f, 768.0f, 0.0f);
    resources.services.editions = &editions;
    resources.services.canvasSize = &canvas;
    QVX::CGameApplication app;
    QVX::g_pApplication = &app;
    app.GetConfigStore().LoadFromFile("xml/config.xml", resources.cache);
    auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
    if (!scripts.GetState()) scripts.Init();
    CGameLuaHelper::GetInstance();
    // The looks' layouts and templates name engine widget types.
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    RegisterPersonTypes();
    RegisterObjectTypes();

    size_t points = 0;
    const std::string notLoaded = "level " + std::to_string(level) + " not loaded";
    for (auto _ : state) {
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        // The level's script sets its goals on the scene's goal list.
        CGameTasks* tasks = CGameTasks::Create();
        scene->GetUpdateContainer()->AddChild(tasks);
        scene->SetTasks(tasks);
        scene->GetField().LoadLevel(level, false);
        points = scene->GetField().GetPoints().size();
        state.PauseTiming();
        const bool loaded = scene->GetField().GetObjects().size() == objects;
        scene->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
        // A skipped run must not resume its timer: the library stops on that.
        if (!loaded) {
            state.SkipWithError(notLoaded.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(points);
    QVX::g_pApplication = nullptr;
}

void BM_LoadLevel3(benchmark::State& state) { LoadLevelAgainAndAgain(state, 3, kLevel3Objects); }
void BM_LoadLevel4(benchmark::State& state) { LoadLevelAgainAndAgain(state, 4, kLevel4Objects); }
void BM_LoadLevel5(benchmark::State& state) { LoadLevelAgainAndAgain(state, 5, kLevel5Objects); }

// Each load prints its three timing lines: a fixed count keeps the output short.
BENCHMARK(BM_LoadLevel3)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevel4)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevel5)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
