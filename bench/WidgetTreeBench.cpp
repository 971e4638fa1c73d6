// The per-frame walks of a large widget tree: update, then draw submission.
// Reports the time per widget per frame ("per_widget", in seconds with SI prefix).
#include <benchmark/benchmark.h>

#include <functional>

#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

using QVX::CRenderState;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;

namespace {

struct Tree {
    CBaseWidget* root = nullptr;
    int count = 0;
};

// Four levels below the root, 10 x 10 x 10 x 9 (about 10,000 widgets); every fifth one hidden,
// some rotated and scaled, so the draw cache and the visibility gate both take part.
Tree BuildTree() {
    Tree tree;
    tree.root = CBaseWidget::Create();
    tree.count = 1;
    const int fanout[] = {10, 10, 10, 9};
    std::function<void(CBaseWidget*, int)> grow = [&](CBaseWidget* parent, int level) {
        if (level == 4) return;
        for (int i = 0; i < fanout[level]; ++i) {
            CBaseWidget* w = CBaseWidget::Create();
            w->SetSizeF(32, 32, 0);
            w->SetPositionF(static_cast<float>(i * 3), static_cast<float>(level * 5), 0);
            if (i % 3 == 0) w->SetRotation(static_cast<float>(i * 7));
            if (i % 4 == 0) w->SetScaleOne(1.25f);
            if (tree.count % 5 == 0) w->SetVisible(false);
            parent->AddChild(w);
            ++tree.count;
            grow(w, level + 1);
        }
    };
    grow(tree.root, 0);
    return tree;
}

void DestroyTree(Tree& tree) {
    tree.root->Destroy();
    CWidgetRegistry::GetInstance().Flush();
}

void BM_UpdateAndDraw(benchmark::State& state) {
    Tree tree = BuildTree();
    CRenderState render;
    for (auto _ : state) {
        tree.root->Update(0.016f);
        render.SetDepth(1);
        tree.root->DrawTree(render);
    }
    state.counters["widgets"] = tree.count;
    state.counters["per_widget"] =
        benchmark::Counter(tree.count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DestroyTree(tree);
}
BENCHMARK(BM_UpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_UpdateOnly(benchmark::State& state) {
    Tree tree = BuildTree();
    for (auto _ : state) tree.root->Update(0.016f);
    state.counters["per_widget"] =
        benchmark::Counter(tree.count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DestroyTree(tree);
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_EndOfFrame(benchmark::State& state) {
    // The end-of-frame pass over a tree with nothing pending.
    Tree tree = BuildTree();
    for (auto _ : state) tree.root->ApplyPendingChanges();
    state.counters["per_widget"] =
        benchmark::Counter(tree.count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DestroyTree(tree);
}
BENCHMARK(BM_EndOfFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawMovingRoot(benchmark::State& state) {
    // The root moves every frame, so every cached matrix below it is rebuilt.
    Tree tree = BuildTree();
    CRenderState render;
    float x = 0;
    for (auto _ : state) {
        tree.root->GetTransform().position.x = (x += 0.5f);
        render.SetDepth(1);
        tree.root->DrawTree(render);
    }
    state.counters["per_widget"] =
        benchmark::Counter(tree.count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DestroyTree(tree);
}
BENCHMARK(BM_DrawMovingRoot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
