// Ten emitters of 500 live, turning particles under a moving parent: the frame's update and draw
// submission into the recording device. The goal is under 2 ms of CPU a frame; "per_particle"
// is the time of one particle's update and submission.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ResourceServices.h"
#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/ImageCodec.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "managers/WidgetRegistry.h"
#include "particles/EmmiterWidget.h"

using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kEmitters = 10;
constexpr int kParticles = 500;

// Long lives, so all 500 stay alive; every particle turns, grows and fades.
const char* const kFile =
    "<emitter texture='images/dot.png' count='500'>"
    "<velocity velocity='-5' max_velocity='5'/><angle angle='0' max_angle='360'/>"
    "<size sizex='4' sizey='12' sizez='2' maxsizex='8' maxsizey='16' maxsizez='4'/>"
    "<color><start r='255' g='250' b='200' a='255'/><mid r='255' g='200' b='90' a='200'/>"
    "<end r='255' g='120' b='40' a='0'/></color>"
    "<life_time time='1000' max_time='2000'/><angular_velocity velocity='-2' max_velocity='2'/>"
    "<speed speed='20' max_speed='60'/><emission_rate rate='0'/><additive additive='true'/>"
    "<zone type='circle' p1='5' p2='30'/></emitter>";

// The library may call this function several times to settle its iteration count, so each call
// builds its own folder, resources and widget tree and takes the tree down at the end.
void BM_TenEmittersOf500(benchmark::State& state) {
    TempDir dir;
    dir.Write("xml/effects/bench.xml", kFile);
    dir.Write("images/dot.png", "");
    const std::vector<uint8_t> white(16 * 16 * 4, 255);
    QVX::WritePngFile((dir.Path() / "images/dot.png").string(), 16, 16, white.data());
    QVX::CFileSystem fs{nullptr, dir.Path().string()};
    ResourceServices resources(fs);
    resources.UseRecordingRender();
    QVX::CRender& render = resources.render;

    CBaseWidget* root = CBaseWidget::Create();
    for (int i = 0; i < kEmitters; ++i) {
        CEmmiterWidget* e = CEmmiterWidget::Create();
        e->LoadFromFile("xml/effects/bench.xml");
        // Each emitter gets its own place and angle, from (-200, 0) at 0 for the first to (160,
        // 90) at 81 for the last.
        e->SetPositionF(float(i * 40 - 200), float(i * 10), 0);
        e->SetRotation(float(i * 9));
        root->AddChild(e);
        // The effect's emission rate is 0, so the particles are asked for here in one burst,
        // before the timing starts.
        e->Shoot(kParticles);
    }
    QVX::CRenderState renderState(&render);
    float x = 0;
    for (auto _ : state) {
        root->SetPositionF(x, 0, 0);
        // x climbs by 0.5 a frame to 100.5 and then drops to 0, so the parent's position differs
        // from one frame to the next.
        x = x > 100 ? 0 : x + 0.5f;
        root->Update(0.016f);
        render.BeginFrame();
        renderState.SetDepth(1);
        root->DrawTree(renderState);
        render.EndFrame();
        // Drops the frame's records so they do not pile up over the iterations; this is part of
        // the measured time.
        resources.device->ResetRecords();
    }
    int live = 0;
    for (CBaseWidget* child : root->GetChildren()) live += static_cast<CEmmiterWidget*>(child)->GetLiveCount();
    state.counters["live"] = live;
    // The rate flag multiplies by the iterations and divides by the time, and the invert flag
    // turns that into seconds per particle: 5000 live at 1 ms a frame give 200 ns.
    state.counters["per_particle"] =
        benchmark::Counter(live, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (live != kEmitters * kParticles) state.SkipWithError("not every particle stayed alive");

    // The widgets go first, so that the cache no longer finds their resources in use when it
    // releases.
    root->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    resources.cache.ReleaseUnused();
}
BENCHMARK(BM_TenEmittersOf500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
