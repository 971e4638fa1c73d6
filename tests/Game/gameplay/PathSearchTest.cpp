/*
 * Checks route finding and worker choice on small hand-written road graphs whose right answers can
 * be worked out by eye. Tables of cases are turned into graphs by MakeGraph, and each case is put
 * to both CPathSearch and CPathEnumeration, so the two are held to one set of expected values.
 * Other tests keep one search object over several queries, where what an earlier search left
 * behind matters, or change the graph between queries. The handling of unknown points is checked
 * on CRoadGraph directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PathEnumeration.h"
#include "gameplay/PathSearch.h"
#include "gameplay/RoadGraph.h"

namespace {

// Unless oneWay is set, MakeGraph adds the reverse link too, with the same distance. A pair of
// unequal distances therefore has to be written as two one-way rows.
struct Link {
    int from;
    int to;
    float distance;
    bool oneWay = false;
};

struct Object {
    int point;
    bool available = true;
};

// Points come first because AddLink refuses ends that do not exist yet. Links and objects go in by
// list order, and both orders count: an earlier link decides between routes of equal point count,
// and an object's place in the list is the index reported as the blocker.
CRoadGraph MakeGraph(int points, const std::vector<Link>& links, const std::vector<Object>& objects) {
    CRoadGraph graph;
    for (int i = 0; i < points; ++i) graph.AddPoint();
    for (const Link& l : links) {
        graph.AddLink(l.from, l.to, l.distance);
        if (!l.oneWay) graph.AddLink(l.to, l.from, l.distance);
    }
    for (const Object& o : objects) graph.AddObject(o.point, o.available);
    return graph;
}

// An empty route means the search must fail, and blockedRoute then tells a blocked goal from one
// that cannot be reached at all. The blocker is an index into objects, or -1 when no object is to
// blame.
struct SearchCase {
    const char* name;
    int points;
    std::vector<Link> links;
    std::vector<Object> objects;
    int start;
    int goal;
    bool ignoreBlockers;
    std::vector<int> route;
    float length;  // checked when a route is expected
    int blocker;
    std::vector<int> blockedRoute;  // checked when no route is expected
};

// Two ways from 0 to 3 of three points each: 0-1-3 is listed first and is longer.
const std::vector<Link> kTwoWays = {{0, 1, 10}, {0, 2, 1}, {1, 3, 10}, {2, 3, 1}};
// 0-1-2 short, 0-3-4-5-2 long.
const std::vector<Link> kShortAndLong = {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 2, 1}};

// In BlockerIsFirstAvailableOnFirstBlockedPoint both 0-1-2-5 and 0-3-4-5 have four points and are
// blocked, so the link listed first picks 0-1-2-5. Its first blocked point is 1, where object 2 is
// taken, which leaves object 3 as the blocker although object 0 on point 2 has a lower index. In
// LengthFromPointLeftAsymmetric links are measured in the direction of travel: 3 + 4 = 7, where
// the way back would give 9 + 5 = 14.
const SearchCase kSearchCases[] = {
    {"StartIsGoal", 3, {{0, 1, 1}, {1, 2, 1}}, {}, 1, 1, false, {}, 0, -1, {}},
    {"StartWithoutLinks", 3, {{1, 0, 1, true}, {1, 2, 1}}, {}, 0, 2, false, {}, 0, -1, {}},
    {"GoalOnlyReachedAgainstOneWay", 3, {{0, 1, 1}, {2, 1, 1, true}}, {}, 0, 2, false, {}, 0, -1, {}},
    {"FirstOfEqualCountWinsThoughLonger", 4, kTwoWays, {}, 0, 3, false, {0, 1, 3}, 20, -1, {}},
    {"FreeFivePointsBeatBlockedThree", 6, kShortAndLong, {{1}}, 0, 2, false, {0, 3, 4, 5, 2}, 4, -1, {}},
    {"OnlyBlockedTheFewestPointsOneIsKept", 6, kShortAndLong, {{1}, {4}}, 0, 2, false, {}, 0, 0, {0, 1, 2}},
    {"BlockerIsFirstAvailableOnFirstBlockedPoint", 6, kShortAndLong, {{2}, {3}, {1, false}, {1}, {1}}, 0, 5,
     false, {}, 0, 3, {0, 1, 2, 5}},
    {"TakenObjectDoesNotBlock", 3, {{0, 1, 1}, {1, 2, 1}}, {{1, false}}, 0, 2, false, {0, 1, 2}, 2, -1, {}},
    {"ObjectsOnStartAndGoalDoNotBlock", 3, {{0, 1, 1}, {1, 2, 1}}, {{0}, {2}}, 0, 2, false, {0, 1, 2}, 2, -1, {}},
    {"IgnoringBlockers", 6, kShortAndLong, {{1}, {4}}, 0, 2, true, {0, 1, 2}, 2, -1, {}},
    {"IgnoringBlockersNothingToReach", 3, {{0, 1, 1}}, {{1}}, 0, 2, true, {}, 0, -1, {}},
    {"LengthFromPointLeftOneWay", 2, {{0, 1, 7, true}}, {}, 0, 1, false, {0, 1}, 7, -1, {}},
    {"LengthFromPointLeftAsymmetric", 3, {{0, 1, 3, true}, {1, 0, 5, true}, {1, 2, 4, true}, {2, 1, 9, true}}, {}, 0, 2,
     false, {0, 1, 2}, 7, -1, {}},
    {"LengthOfFirstRepeatedLink", 2, {{0, 1, 2, true}, {0, 1, 6, true}}, {}, 0, 1, false, {0, 1}, 2, -1, {}},
    {"StartOutOfRange", 3, {{0, 1, 1}, {1, 2, 1}}, {}, -1, 2, false, {}, 0, -1, {}},
    {"GoalOutOfRange", 3, {{0, 1, 1}, {1, 2, 1}}, {}, 0, 3, false, {}, 0, -1, {}},
};

// GoogleTest finds this overload through the parameter's type and prints the case name in messages
// instead of the bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class PathSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PathSearchCases, RouteBlockerAndLength) {
    const SearchCase& c = GetParam();
    const CRoadGraph graph = MakeGraph(c.points, c.links, c.objects);
    CPathSearch search(graph);
    // The vector starts with stale content, so a failed search passes only if it empties the
    // caller's route.
    std::vector<int> route = {42};
    EXPECT_EQ(search.FindPath(c.start, c.goal, route, c.ignoreBlockers), !c.route.empty());
    EXPECT_EQ(route, c.route);
    EXPECT_EQ(search.GetLastBlocker(), c.blocker);
    if (!c.route.empty()) {
        EXPECT_FLOAT_EQ(search.GetLastRouteLength(), c.length);
        EXPECT_TRUE(search.GetLastBlockedRoute().empty());
    } else {
        // The search object is new in each case, so an unreachable goal must leave an empty route
        // here. After an earlier blocked search the old one would still be there.
        EXPECT_EQ(search.GetLastBlockedRoute(), c.blockedRoute);
        // The bound counts links, not points: the blocked route 0-1-2 gives 3 - 1 = 2.
        const int bound = c.blockedRoute.empty() ? CPathSearch::kNoBound : static_cast<int>(c.blockedRoute.size()) - 1;
        EXPECT_EQ(search.GetBlockedRouteBound(), bound);
    }

    // The slow rule says the same.
    CPathEnumeration slow(graph);
    EXPECT_EQ(slow.FindPath(c.start, c.goal, c.ignoreBlockers), c.route);
    EXPECT_EQ(slow.lastBlocker, c.blocker);
    if (c.route.empty()) {
        EXPECT_EQ(slow.lastBlockedRoute, c.blockedRoute);
    }
}

// The case name becomes part of the test name, so it has to be unique within its table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(PathSearch, PathSearchCases, ::testing::ValuesIn(kSearchCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST(PathSearch, ResultsOfEarlierSearchesAreKeptAsTheFieldReadsThem) {
    // 0-1-2 with an object on 1; 3 stands apart.
    const CRoadGraph graph = MakeGraph(4, {{0, 1, 5}, {1, 2, 5}}, {{1}});
    CPathSearch search(graph);
    std::vector<int> route;

    // The object stands on the goal here, and an object on the goal does not block.
    ASSERT_TRUE(search.FindPath(0, 1, route));
    EXPECT_FLOAT_EQ(search.GetLastRouteLength(), 5);

    // Blocked: the length of the last free route stays.
    EXPECT_FALSE(search.FindPath(0, 2, route));
    EXPECT_EQ(search.GetLastBlocker(), 0);
    EXPECT_EQ(search.GetLastBlockedRoute(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(search.GetLastRouteLength(), 5);

    // No route at all: the blocker goes, the blocked route stays.
    EXPECT_FALSE(search.FindPath(0, 3, route));
    EXPECT_EQ(search.GetLastBlocker(), -1);
    // The bound is reset by this search, although the blocked route of the earlier one is kept.
    EXPECT_EQ(search.GetBlockedRouteBound(), CPathSearch::kNoBound);
    EXPECT_EQ(search.GetLastBlockedRoute(), (std::vector<int>{0, 1, 2}));

    // A free route empties it.
    ASSERT_TRUE(search.FindPath(2, 1, route));
    EXPECT_TRUE(search.GetLastBlockedRoute().empty());
    EXPECT_FLOAT_EQ(search.GetLastRouteLength(), 5);
}

TEST(PathSearch, AvailabilityChangesAreSeenByTheNextSearch) {
    // Object 0 is the only one on point 1, so its flag alone opens and closes the single route
    // 0-1-2.
    CRoadGraph graph = MakeGraph(3, {{0, 1, 1}, {1, 2, 1}}, {{1}});
    CPathSearch search(graph);
    std::vector<int> route;
    EXPECT_FALSE(search.FindPath(0, 2, route));
    graph.SetObjectAvailable(0, false);
    EXPECT_TRUE(search.FindPath(0, 2, route));
    graph.SetObjectAvailable(0, true);
    EXPECT_FALSE(search.FindPath(0, 2, route));
    // Points added after the first search are searched too.
    const int late = graph.AddPoint();
    graph.AddLink(0, late, 1);
    graph.AddLink(late, 2, 1);
    // Point 1 is blocked again, so only the detour over the new point, index 3, is free.
    EXPECT_TRUE(search.FindPath(0, 2, route));
    EXPECT_EQ(route, (std::vector<int>{0, late, 2}));
}

TEST(RoadGraph, RefusesLinksToUnknownPointsAndToItself) {
    CRoadGraph graph = MakeGraph(2, {}, {});
    EXPECT_FALSE(graph.AddLink(0, 0, 1));
    EXPECT_FALSE(graph.AddLink(0, 2, 1));
    EXPECT_FALSE(graph.AddLink(-1, 1, 1));
    // A refused link must leave no half behind, neither with its start nor among the incoming
    // links of a valid end, as 1 is for the link from -1.
    EXPECT_TRUE(graph.GetLinks(0).empty());
    EXPECT_TRUE(graph.GetIncoming(1).empty());
    EXPECT_TRUE(graph.GetLinks(7).empty());
    // An object given an unknown point keeps its index and blocks nothing.
    EXPECT_EQ(graph.AddObject(5, true), 0);
    EXPECT_EQ(graph.GetObjectPoint(0), -1);
    EXPECT_EQ(graph.AddObject(1, true), 1);
    // Object 0 has no point, so the first one found on point 1 is index 1.
    EXPECT_EQ(graph.FirstAvailableObject(1), 1);
    EXPECT_FALSE(graph.SetObjectAvailable(2, false));
}

// The chosen value is a position in workers, not a point, and -1 when nobody can come.
struct WorkerCase {
    const char* name;
    int points;
    std::vector<Link> links;
    std::vector<Object> objects;
    int objectPoint;
    std::vector<int> workers;
    bool ignoreBlockers;
    int chosen;
};

// 0-1-2-3-4 in a row, links of length 10; 5 hangs off 4 behind an object on 6.
const std::vector<Link> kRow = {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}, {3, 4, 10}, {4, 6, 1}, {6, 5, 1}};

// NearestByLength compares 40, 20 and 30 for workers on 4, 2 and 3, so position 1 wins. In
// FirstAmongEqualLengths the lengths are 20, 20, 10 and 10, and the earlier of the two tens is
// taken. ObjectPointOutOfRange lists a worker on the same unknown point 7, which must not count as
// already being there.
const WorkerCase kWorkerCases[] = {
    {"NearestByLength", 7, kRow, {}, 0, {4, 2, 3}, false, 1},
    {"FirstAmongEqualLengths", 7, kRow, {}, 2, {0, 4, 1, 3}, false, 2},
    {"OneOnTheObjectsPointWins", 7, kRow, {{2}}, 2, {1, 2}, false, 1},
    {"OneWithoutFreeRouteIsPassedOver", 7, kRow, {{6}}, 4, {5, 0}, false, 1},
    {"NoFreeRouteForAnyone", 7, kRow, {{6}}, 4, {5}, false, -1},
    {"IgnoringBlockers", 7, kRow, {{6}}, 4, {0, 5}, true, 1},
    {"OwnStartDoesNotBlockButBlocksOthers", 7, kRow, {{1}}, 2, {0, 1}, false, 1},
    // From 0 the fewest-points route 0-1-3 is 100 long, though 0-2-4-3 is 3; from 5 it is 60.
    {"RouteIsTheFewestPointsOneNotTheShortest", 6, {{0, 1, 50}, {1, 3, 50}, {0, 2, 1}, {2, 4, 1}, {4, 3, 1}, {5, 3, 60}},
     {}, 3, {0, 5}, false, 1},
    {"LengthFromPointLeftBehindALadder", 3, {{0, 1, 30, true}, {1, 2, 10}}, {}, 1, {0, 2}, false, 1},
    {"NoWorkers", 7, kRow, {}, 2, {}, false, -1},
    {"WorkerOutOfRange", 7, kRow, {}, 2, {9, -1, 3}, false, 2},
    {"ObjectPointOutOfRange", 7, kRow, {}, 7, {7, 0}, false, -1},
};

void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }

class NearestWorkerCases : public ::testing::TestWithParam<WorkerCase> {};

TEST_P(NearestWorkerCases, Choice) {
    const WorkerCase& c = GetParam();
    const CRoadGraph graph = MakeGraph(c.points, c.links, c.objects);
    CPathSearch search(graph);
    EXPECT_EQ(search.FindNearestWorker(c.objectPoint, c.workers, c.ignoreBlockers), c.chosen);
    CPathEnumeration slow(graph);
    EXPECT_EQ(slow.FindNearestWorker(c.objectPoint, c.workers, c.ignoreBlockers), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(PathSearch, NearestWorkerCases, ::testing::ValuesIn(kWorkerCases),
                         [](const ::testing::TestParamInfo<WorkerCase>& info) { return info.param.name; });

}  // namespace
