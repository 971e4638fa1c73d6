#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "PathEnumeration.h"
#include "gameplay/PathSearch.h"
#include "gameplay/RoadGraph.h"

namespace {

// Our own draws on mt19937's raw output: the same graphs with every standard library.
struct Dice {
    std::mt19937 rng;
    explicit Dice(std::uint32_t seed) : rng(seed) {}
    int Below(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
};

// Up to eight points with cycles, one-way and repeated links, distances that differ by direction,
// and objects (taken and available, several on one point, some on no point).
CRoadGraph RandomGraph(Dice& dice) {
    CRoadGraph graph;
    const int points = 2 + dice.Below(7);
    for (int i = 0; i < points; ++i) graph.AddPoint();
    for (int from = 0; from < points; ++from) {
        const int links = dice.Below(4);
        for (int k = 0; k < links; ++k) {
            int to = dice.Below(points - 1);
            if (to >= from) ++to;
            const float distance = static_cast<float>(1 + dice.Below(20)) * 0.5f;
            graph.AddLink(from, to, distance);
            if (dice.Chance(60)) graph.AddLink(to, from, dice.Chance(70) ? distance : distance + 3.0f);
        }
    }
    const int objects = dice.Below(points + 1);
    for (int i = 0; i < objects; ++i) graph.AddObject(dice.Chance(10) ? -1 : dice.Below(points), dice.Chance(60));
    return graph;
}

struct Outcomes {
    int free = 0;
    int blocked = 0;
    int none = 0;
};

// Same queries in the same order on both sides, so what a search leaves for the next is compared too.
void CompareSearches(const CRoadGraph& graph, Dice& dice, Outcomes& outcomes, std::uint32_t seed) {
    CPathSearch fast(graph);
    CPathEnumeration slow(graph);
    std::vector<int> route;
    const int points = graph.GetPointCount();
    for (int q = 0; q < 3 * points * points; ++q) {
        const bool ignore = dice.Chance(15);
        if (dice.Chance(15)) {
            std::vector<int> workers(static_cast<size_t>(dice.Below(5)));
            for (int& w : workers) w = dice.Below(points + 1) - (dice.Chance(3) ? 1 : 0);
            const int objectPoint = dice.Below(points);
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " query " << q << ": workers to " << objectPoint);
            ASSERT_EQ(fast.FindNearestWorker(objectPoint, workers, ignore),
                      slow.FindNearestWorker(objectPoint, workers, ignore));
            continue;
        }
        const int start = dice.Below(points + 1) - (dice.Chance(5) ? 1 : 0);
        const int goal = dice.Below(points + 1) - (dice.Chance(5) ? 1 : 0);
        const bool found = fast.FindPath(start, goal, route, ignore);
        const std::vector<int> expected = slow.FindPath(start, goal, ignore);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " query " << q << ": " << start << " -> " << goal
                                          << (ignore ? " ignoring blockers" : ""));
        ASSERT_EQ(route, expected);
        ASSERT_EQ(found, !expected.empty());
        ASSERT_EQ(fast.GetLastBlocker(), slow.lastBlocker);
        ASSERT_EQ(fast.GetLastBlockedRoute(), slow.lastBlockedRoute);
        ASSERT_EQ(fast.GetLastRouteLength(), slow.lastRouteLength);
        if (!found) {
            ASSERT_EQ(fast.GetBlockedRouteBound(), slow.blockedBound);
        }
        if (found) ++outcomes.free;
        else if (slow.lastBlocker >= 0) ++outcomes.blocked;
        else ++outcomes.none;
    }
}

TEST(PathSearchDifferential, AgreesWithEveryPathEnumerationOnRandomSmallGraphs) {
    Outcomes outcomes;
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        Dice dice(seed);
        const CRoadGraph graph = RandomGraph(dice);
        CompareSearches(graph, dice, outcomes, seed);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The graphs must have given every kind of result, or the agreement says little.
    EXPECT_GT(outcomes.free, 1000);
    EXPECT_GT(outcomes.blocked, 1000);
    EXPECT_GT(outcomes.none, 1000);
}

TEST(PathSearchDifferential, AgreesAsAvailabilityChangesOnOneGraph) {
    // One search object over a graph whose objects are taken and put back between searches.
    for (std::uint32_t seed = 5000; seed < 5200; ++seed) {
        Dice dice(seed);
        CRoadGraph graph = RandomGraph(dice);
        CPathSearch fast(graph);
        CPathEnumeration slow(graph);
        std::vector<int> route;
        const int points = graph.GetPointCount();
        for (int q = 0; q < 40; ++q) {
            if (graph.GetObjectCount() > 0)
                graph.SetObjectAvailable(dice.Below(graph.GetObjectCount()), dice.Chance(50));
            const int start = dice.Below(points);
            const int goal = dice.Below(points);
            fast.FindPath(start, goal, route, false);
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " query " << q);
            ASSERT_EQ(route, slow.FindPath(start, goal, false));
            ASSERT_EQ(fast.GetLastBlocker(), slow.lastBlocker);
            ASSERT_EQ(fast.GetLastBlockedRoute(), slow.lastBlockedRoute);
        }
    }
}

}  // namespace
