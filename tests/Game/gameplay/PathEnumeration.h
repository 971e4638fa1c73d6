#pragma once
#include <vector>

class CRoadGraph;

// The slow rule the fast search must agree with: every simple path from start to goal, depth
// first in link-list order, paths copied at every step. Only for small graphs.
class CPathEnumeration {
public:
    static constexpr int kNoBound = 9999;

    struct SFoundRoute {
        std::vector<int> ids;  // start up to, not including, the goal
        bool blocked = false;
    };

    explicit CPathEnumeration(const CRoadGraph& graph) : m_graph(graph) {}

    std::vector<int> FindPath(int start, int goal, bool ignoreBlockers);
    // Index into `workers` of the chosen worker, -1 for none.
    int FindNearestWorker(int objectPoint, const std::vector<int>& workers, bool ignoreBlockers);

    std::vector<SFoundRoute> foundRoutes;
    int lastBlocker = -1;
    std::vector<int> lastBlockedRoute;
    int blockedBound = kNoBound;
    float lastRouteLength = 0.0f;

private:
    bool SearchPaths(int current, int goal, std::vector<int>& path, int blocker);

    const CRoadGraph& m_graph;
    bool m_ignoreBlockers = false;
};
