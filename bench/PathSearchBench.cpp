// Path searches on a 2,000-point road: a jittered 50 x 40 grid, two to four links a point (about
// one in seven one-way), an available object on one point in twenty. Each iteration is one search
// or one worker choice; "allocs" counts heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "gameplay/PathSearch.h"
#include "gameplay/RoadGraph.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// All kept out of line: inlined into a caller, GCC would see malloc's pointer reach a delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr int kPoints = kColumns * kRows;

struct Dice {
    std::mt19937 rng;
    explicit Dice(std::uint32_t seed) : rng(seed) {}
    int Below(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }
};

struct Road {
    CRoadGraph graph;
    std::vector<float> x;
    std::vector<float> y;
};

bool Links(const CRoadGraph& graph, int from, int to) {
    for (const SRoadLink& link : graph.GetLinks(from))
        if (link.to == to) return true;
    return false;
}

Road BuildRoad(std::uint32_t seed) {
    Dice dice(seed);
    Road road;
    for (int i = 0; i < kPoints; ++i) {
        road.graph.AddPoint();
        road.x.push_back(static_cast<float>(i % kColumns) * 20.0f + static_cast<float>(dice.Below(13) - 6));
        road.y.push_back(static_cast<float>(i / kColumns) * 20.0f + static_cast<float>(dice.Below(13) - 6));
    }
    auto distance = [&](int a, int b) { return std::hypot(road.x[a] - road.x[b], road.y[a] - road.y[b]); };
    for (int p = 0; p < kPoints; ++p) {
        const int want = 2 + dice.Below(3);
        std::vector<int> near;
        const int c = p % kColumns;
        const int r = p / kColumns;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if ((dr || dc) && c + dc >= 0 && c + dc < kColumns && r + dr >= 0 && r + dr < kRows)
                    near.push_back((r + dr) * kColumns + c + dc);
        std::shuffle(near.begin(), near.end(), dice.rng);
        for (int q : near) {
            if (static_cast<int>(road.graph.GetLinks(p).size()) >= want) break;
            if (Links(road.graph, p, q)) continue;
            road.graph.AddLink(p, q, distance(p, q));
            if (dice.Below(100) < 85 && !Links(road.graph, q, p) && road.graph.GetLinks(q).size() < 4)
                road.graph.AddLink(q, p, distance(q, p));
        }
    }
    std::vector<int> order(kPoints);
    for (int i = 0; i < kPoints; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), dice.rng);
    for (int i = 0; i < kPoints / 20; ++i) road.graph.AddObject(order[i], true);
    return road;
}

struct Pair {
    int start;
    int goal;
};

void Report(benchmark::State& state, std::uint64_t allocations, double routePoints) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["route_points"] = routePoints;
}

// 512 pairs drawn by `draw`, kept when their search is free (wantFree) or only blocked, then FindPath timed over
// them in turn; route_points is the mean length of the routes the search returns for them.
template <typename Draw>
void TimeSearches(benchmark::State& state, CPathSearch& search, bool wantFree, Draw draw) {
    std::vector<Pair> pairs;
    std::vector<int> route;
    double points = 0;
    while (pairs.size() < 512) {
        const Pair pair = draw();
        const bool free = search.FindPath(pair.start, pair.goal, route);
        if (free != wantFree || (!free && search.GetLastBlocker() < 0)) continue;
        pairs.push_back(pair);
        points += static_cast<double>(free ? route.size() : search.GetLastBlockedRoute().size());
    }
    size_t i = 0;
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        const Pair& pair = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(search.FindPath(pair.start, pair.goal, route));
    }
    Report(state, g_allocations.load() - before, points / static_cast<double>(pairs.size()));
}

void BM_FindPathFree(benchmark::State& state) {
    Road road = BuildRoad(21);
    CPathSearch search(road.graph);
    Dice dice(7);
    TimeSearches(state, search, true, [&] { return Pair{dice.Below(kPoints), dice.Below(kPoints)}; });
}

// The costly case: the start's every link leads onto a blocked point, so the free search covers
// the whole road before the blocked route is searched.
void BM_FindPathOnlyBlocked(benchmark::State& state) {
    Road road = BuildRoad(21);
    Dice dice(8);
    std::vector<int> starts;
    for (int i = 0; i < 64; ++i) {
        const int start = dice.Below(kPoints);
        starts.push_back(start);
        for (const SRoadLink& link : road.graph.GetLinks(start)) road.graph.AddObject(link.to, true);
    }
    CPathSearch search(road.graph);
    TimeSearches(state, search, false,
                 [&] { return Pair{starts[static_cast<size_t>(dice.Below(64))], dice.Below(kPoints)}; });
}

// The other costly case: a wall of objects down column 25 parts the road in two large halves,
// so both ends search their whole half before the blocked route is searched.
void BM_FindPathBehindAWall(benchmark::State& state) {
    Road road = BuildRoad(21);
    for (int r = 0; r < kRows; ++r) road.graph.AddObject(r * kColumns + kColumns / 2, true);
    Dice dice(10);
    CPathSearch search(road.graph);
    TimeSearches(state, search, false, [&] {
        return Pair{dice.Below(kRows) * kColumns + dice.Below(kColumns / 2),
                    dice.Below(kRows) * kColumns + kColumns / 2 + 1 + dice.Below(kColumns / 2 - 1)};
    });
}

void BM_NearestFreeWorker(benchmark::State& state) {
    Road road = BuildRoad(21);
    CPathSearch search(road.graph);
    Dice dice(9);
    struct Job {
        int objectPoint;
        std::array<int, 10> workers;
    };
    std::vector<Job> jobs(256);
    int chosen = 0;
    for (Job& job : jobs) {
        job.objectPoint = road.graph.GetObjectPoint(dice.Below(road.graph.GetObjectCount()));
        for (int& w : job.workers) w = dice.Below(kPoints);
        if (search.FindNearestWorker(job.objectPoint, job.workers) >= 0) ++chosen;
    }
    size_t i = 0;
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        const Job& job = jobs[i++ % jobs.size()];
        benchmark::DoNotOptimize(search.FindNearestWorker(job.objectPoint, job.workers));
    }
    state.counters["allocs"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["with_worker"] = static_cast<double>(chosen) / static_cast<double>(jobs.size());
}

}  // namespace

BENCHMARK(BM_FindPathFree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathOnlyBlocked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathBehindAWall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestFreeWorker)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
