// Loading the obstacle level (3) into a fresh in-game scene, as at every level start: the screen
// layout, the road with its obstacles' and piles' looks (clips, templates, emitters) and the
// scripts, with the resources nobody holds released between loads as at a level change.
// Target: under 50 ms a load.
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

// The obstacles and piles of tools/levels/make_level3.py.
constexpr size_t kLevel3Objects = 34;

void BM_LoadLevel3(benchmark::State& state) {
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
    for (auto _ : state) {
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        // The level's script sets its goals on the scene's goal list.
        CGameTasks* tasks = CGameTasks::Create();
        scene->GetUpdateContainer()->AddChild(tasks);
        scene->SetTasks(tasks);
        scene->GetField().LoadLevel(3, false);
        points = scene->GetField().GetPoints().size();
        state.PauseTiming();
        if (scene->GetField().GetObjects().size() != kLevel3Objects) state.SkipWithError("level 3 not loaded");
        scene->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(points);
    QVX::g_pApplication = nullptr;
}
// Each load prints its three timing lines: a fixed count keeps the output short.
BENCHMARK(BM_LoadLevel3)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
