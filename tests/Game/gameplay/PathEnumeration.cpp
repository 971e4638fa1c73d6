/*
 * Walks the road graph depth first and compares complete routes to pick the one with the fewest
 * points, which gives a plain answer to hold a faster search against. FindPath starts one
 * SearchPaths per link of the start; the recursion stores free routes in foundRoutes and keeps
 * only the shortest blocked one. FindNearestWorker runs FindPath for each worker, compares the
 * lengths left in lastRouteLength, then puts the earlier results back.
 */
#include "PathEnumeration.h"

#include <algorithm>

#include "gameplay/RoadGraph.h"

// Returns the route with both ends, or nothing for an unknown point or when no free route exists.
// In that case lastRouteLength keeps its older value, and lastBlocker tells whether a blocked
// route was met.
std::vector<int> CPathEnumeration::FindPath(int start, int goal, bool ignoreBlockers) {
    foundRoutes.clear();
    lastBlocker = -1;
    blockedBound = kNoBound;
    if (!m_graph.IsPoint(start) || !m_graph.IsPoint(goal)) return {};
    m_ignoreBlockers = ignoreBlockers;
    // The search begins at the neighbours, so an object standing on the start never blocks.
    for (const SRoadLink& link : m_graph.GetLinks(start)) {
        std::vector<int> path;
        path.reserve(2 * static_cast<size_t>(m_graph.GetPointCount()));
        path.push_back(start);
        SearchPaths(link.to, goal, path, -1);
    }
    const SFoundRoute* chosen = nullptr;
    size_t bound = kNoBound;
    for (const SFoundRoute& found : foundRoutes) {
        // Fewest points wins, whatever the distance, and the first route found wins a tie.
        if (found.blocked || found.ids.size() >= bound) continue;
        bound = found.ids.size();
        chosen = &found;
    }
    if (!chosen) return {};
    lastBlocker = -1;
    lastBlockedRoute.clear();
    std::vector<int> route = chosen->ids;
    route.push_back(goal);
    // Each step adds what the point it leaves stores for its first link to the next point.
    lastRouteLength = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) {
        for (const SRoadLink& link : m_graph.GetLinks(route[i - 1])) {
            if (link.to != route[i]) continue;
            lastRouteLength += link.distance;
            break;
        }
    }
    return route;
}

// On entry path holds the points before current; on success it becomes the shortest continuation,
// without the goal. For 1, 2, 3 with goal 3 that is {1, 2}.
bool CPathEnumeration::SearchPaths(int current, int goal, std::vector<int>& path, int blocker) {
    if (current == goal) {
        if (blocker >= 0) {
            if (static_cast<int>(path.size()) < blockedBound) {
                blockedBound = static_cast<int>(path.size());
                lastBlocker = blocker;
                lastBlockedRoute = path;
                lastBlockedRoute.push_back(goal);
            }
        } else {
            foundRoutes.push_back({path, false});
        }
        return true;
    }
    // Only the first blocker on a path is remembered. The goal returned above, so an object
    // standing there does not block.
    int passOn = blocker;
    if (passOn < 0 && !m_ignoreBlockers) {
        for (int object = 0; object < m_graph.GetObjectCount(); ++object) {
            if (m_graph.IsObjectAvailable(object) && m_graph.GetObjectPoint(object) == current) {
                passOn = object;
                break;
            }
        }
    }
    size_t best = kNoBound;
    std::vector<int> remembered;
    for (const SRoadLink& link : m_graph.GetLinks(current)) {
        if (std::find(path.begin(), path.end(), link.to) != path.end()) continue;
        std::vector<int> next = path;
        next.push_back(current);
        if (SearchPaths(link.to, goal, next, passOn) && next.size() < best) {
            best = next.size();
            remembered = next;
        }
    }
    if (best == static_cast<size_t>(kNoBound)) return false;
    path = remembered;
    return true;
}

int CPathEnumeration::FindNearestWorker(int objectPoint, const std::vector<int>& workers, bool ignoreBlockers) {
    if (!m_graph.IsPoint(objectPoint)) return -1;
    // The fast choice leaves the last-search results alone (the dispatcher searches the chosen
    // worker's route right after); so does this one, so later searches compare alike.
    const CPathEnumeration kept = *this;
    float best = 99999.0f;
    int chosen = -1;
    for (size_t i = 0; i < workers.size(); ++i) {
        const std::vector<int> route = FindPath(workers[i], objectPoint, ignoreBlockers);
        // A search from a point to itself finds no route, so a worker already there gets length 0
        // by hand.
        if (workers[i] == objectPoint) {
            lastRouteLength = 0.0f;
        } else if (route.empty()) {
            continue;  // no free route: the length left from an earlier search says nothing
        }
        if (lastRouteLength < best) {
            best = lastRouteLength;
            chosen = static_cast<int>(i);
        }
    }
    foundRoutes = kept.foundRoutes;
    lastBlocker = kept.lastBlocker;
    lastBlockedRoute = kept.lastBlockedRoute;
    blockedBound = kept.blockedBound;
    lastRouteLength = kept.lastRouteLength;
    return chosen;
}
