// Loading a sample level into a fresh in-game scene, as at every level start: the screen
// layout, the road with its objects and the scripts, with the resources nobody holds released
// between loads as at a level change. The largest road (15) with stand-ins for its piles, and
// the buildings level (4) with the buildings' own looks (pictures, layouts, templates, marks,
// the funicular's wagons). Target: under 50 ms a load.
#include <benchmark/benchmark.h>

#include <string>

#include "LevelTestSupport.h"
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

void LoadLevelAgainAndAgain(benchmark::State& state, int level, size_t objects, void (*registerObjects)()) {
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
    RegisterPersonTypes();
    registerObjects();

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
        if (scene->GetField().GetObjects().size() != objects) state.SkipWithError(notLoaded.c_str());
        scene->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(points);
    QVX::g_pApplication = nullptr;
}

// The piles' own classes are not needed to time the loader.
void BM_LoadLevel15(benchmark::State& state) { LoadLevelAgainAndAgain(state, 15, 40, level_test::RegisterTestObjects); }

// The buildings of tools/levels/make_level4.py, with their looks' layouts and templates.
void RegisterBuildings() {
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    RegisterObjectTypes();
}
void BM_LoadLevel4(benchmark::State& state) { LoadLevelAgainAndAgain(state, 4, 17, RegisterBuildings); }

// Each load prints its three timing lines: a fixed count keeps the output short.
BENCHMARK(BM_LoadLevel15)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevel4)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
