#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "gameplay/RoadGraph.h"

// Routes over a CRoadGraph with the fewest points, and the results the field keeps of the last
// search. A route is free when no point strictly between its start and goal holds an available
// object; among free routes of equal point count the one taking the earliest links in each point's
// list wins, whatever their lengths. Searches are breadth first, from both ends for one route and
// from the goal for the worker choice; once the buffers have grown to the graph a search
// allocates nothing.
class CPathSearch {
public:
    // The blocked route bound when no blocked route was chosen; also the worker choice's start.
    static constexpr int kNoBound = 9999;
    static constexpr float kNoWorkerLength = 99999.0f;

    // The graph must outlive the search; it may grow between searches.
    explicit CPathSearch(const CRoadGraph& graph);

    // The free route from start to goal, both included, into `route` (emptied first); true when
    // there is one. Empty when start is goal or either id is not a point. `ignoreBlockers` makes
    // every route free (the field's cheat). Results of the last search, as the field keeps them:
    // - free route: no blocker, blocked route emptied, route length = for each step the distance
    //   the step's from-point stores for the first of its links to the step's to-point;
    // - no free route but a blocked one: the blocked route with the fewest points (start and goal
    //   included, earliest links first), its blocker = the first available object on its first
    //   blocked point, its bound = its point count without the goal; route length kept;
    // - no route at all: no blocker, bound kNoBound, blocked route and route length kept.
    bool FindPath(int start, int goal, std::vector<int>& route, bool ignoreBlockers = false);

    // Which of the workers standing on `workerPoints` takes a job at `objectPoint`: the one whose
    // route there (as FindPath gives it) is shortest in length, 0 for one standing on the point,
    // the first in the list among equals, none at kNoWorkerLength or more; a worker with no free
    // route is passed over. Its index, -1 for none (also when the object's point is not a point).
    // Leaves the last-search results alone.
    int FindNearestWorker(int objectPoint, std::span<const int> workerPoints, bool ignoreBlockers = false);

    // The object index that blocked the last search, -1 when none.
    int GetLastBlocker() const { return m_lastBlocker; }
    const std::vector<int>& GetLastBlockedRoute() const { return m_lastBlockedRoute; }
    // Meaningful after a search without a free route; kNoBound otherwise.
    int GetBlockedRouteBound() const { return m_blockedBound; }
    float GetLastRouteLength() const { return m_lastRouteLength; }

private:
    // Per point, stamped with the search's generation: reached from the start (level = links
    // from it), reached from the goal (links to it), on a fewest-points route, wanted as a start.
    struct SMark {
        std::uint32_t fromStart = 0;
        std::uint32_t toGoal = 0;
        std::uint32_t onRoute = 0;
        std::uint32_t wanted = 0;
        int startLevel = 0;
        int goalLevel = 0;
    };

    // Copies the links into flat arrays when the graph's points or links changed; grows the buffers.
    void Prepare();
    void NextGeneration();
    bool Blocked(int point) const { return m_available[point] > 0; }
    // Whether a route may pass the point: with `freeOnly`, not when an available object stands on it.
    bool Passable(int point, bool freeOnly) const { return !freeOnly || !Blocked(point); }

    // Fewest-points route from start to goal, searched level by level from both ends (the smaller
    // frontier first) until they meet; false when one end runs out first. Then marks the points
    // near the start that lie on such a route, so WalkMet can pick links in list order.
    bool Meet(int start, int goal, bool freeOnly);
    // False only if the marks are broken.
    template <class Step>
    bool WalkMet(int start, int goal, bool freeOnly, Step step) const;

    // Link counts to the goal for every point reached over incoming links, level by level; a point
    // is passed through only when it is the goal or passable. Stops once every wanted point is
    // reached: all nearer levels are complete by then.
    void Spread(int goal, bool freeOnly, std::span<const int> wanted);
    bool Reached(int point) const { return m_marks[point].toGoal == m_generation; }
    // From a reached point to the goal, each step on the earliest link to a point one level
    // nearer; `step` gets each link walked. False only if the levels are broken.
    template <class Step>
    bool Walk(int from, int goal, bool freeOnly, Step step) const;

    const CRoadGraph& m_graph;
    bool m_prepared = false;
    unsigned m_revision = 0;
    std::vector<int> m_outStart;
    std::vector<SRoadLink> m_out;
    std::vector<int> m_inStart;
    std::vector<int> m_inFrom;
    const int* m_available = nullptr;
    std::uint32_t m_generation = 0;
    std::vector<SMark> m_marks;
    std::vector<int> m_queue;
    std::vector<int> m_startQueue;
    int m_metLength = 0;      // links of the route Meet found
    int m_goalRadius = 0;     // every point this many links or fewer from the goal was reached
    int m_startQueueEnd = 0;  // points reached from the start, in order of level

    int m_lastBlocker = -1;
    std::vector<int> m_lastBlockedRoute;
    int m_blockedBound = kNoBound;
    float m_lastRouteLength = 0.0f;
};
