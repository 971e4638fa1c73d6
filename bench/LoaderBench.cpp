// The start-up loader's steps on the sample game, run once as the loader thread runs them but
// without its pauses: how long each step holds the scene lock (target: under 50 ms, so drawing
// never stalls for three frames) and the whole load (target: under 1 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "TempDir.h"
#include "core/GameApplication.h"
#include "frontend/LoaderThread.h"
#include "frontend/ProgramEntry.h"
#include "frontend/SetupPlayers.h"
#include "managers/SceneMutex.h"
#include "scripting/ScriptManager.h"

namespace {

constexpr double kHoldTargetMs = 50.0;
constexpr double kLoadTargetMs = 1000.0;

void BM_LoaderSteps(benchmark::State& state) {
    TempDir saves;
    setenv("XDG_DATA_HOME", saves.Path().c_str(), 1);
    setenv("XDG_STATE_HOME", saves.Path().c_str(), 1);
    RegisterTypes();
    QVX::CGameApplication app;
    QVX::g_pApplication = &app;
    app.InitEngine();
    SetupPlayers(app.GetPlayers(), 8);
    app.LoadEngine();
    QVX::stratum::scripting::CScriptManager::GetInstance().Init();

    double longest = 0.0, total = 0.0;
    std::string longestName;
    for (auto _ : state) {
        for (const SLoaderStep& step : CLoaderThread::Steps()) {
            const auto before = std::chrono::steady_clock::now();
            if (step.prepare) step.prepare();
            const auto start = std::chrono::steady_clock::now();
            {
                std::lock_guard<std::recursive_mutex> lock(QVX::stratum::managers::SceneMutex);
                step.run();
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double prepared = std::chrono::duration<double, std::milli>(start - before).count();
            std::printf("  %-24s %8.2f ms held, %8.2f ms before the lock\n", step.name.c_str(), ms, prepared);
            total += prepared + ms;
            if (ms > longest) {
                longest = ms;
                longestName = step.name;
            }
        }
    }
    std::printf("longest hold of the scene lock: %.2f ms (%s; target under %.0f ms)\n", longest, longestName.c_str(),
                kHoldTargetMs);
    std::printf("whole load without the pauses: %.2f ms (target under %.0f ms)\n", total, kLoadTargetMs);
    state.counters["longest_hold_ms"] = longest;
    state.counters["load_ms"] = total;
    QVX::g_pApplication = nullptr;
}

// Once: every step makes its object only while none exists, so a second pass would time nothing.
BENCHMARK(BM_LoaderSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
