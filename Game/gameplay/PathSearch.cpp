#include "gameplay/PathSearch.h"

#include <algorithm>

#include "gameplay/RoadGraph.h"

CPathSearch::CPathSearch(const CRoadGraph& graph) : m_graph(graph) {}

void CPathSearch::FitBuffers() {
    const size_t count = static_cast<size_t>(m_graph.GetPointCount());
    if (m_seen.size() == count) return;
    m_seen.assign(count, 0);
    m_wanted.assign(count, 0);
    m_level.assign(count, 0);
    m_queue.assign(count, 0);
    m_lastBlockedRoute.reserve(count);
    m_generation = 0;
}

void CPathSearch::Spread(int goal, bool freeOnly, std::span<const int> wanted) {
    if (++m_generation == 0) {
        // Marks from four billion searches ago would read as current.
        std::fill(m_seen.begin(), m_seen.end(), 0u);
        std::fill(m_wanted.begin(), m_wanted.end(), 0u);
        m_generation = 1;
    }
    int left = 0;
    for (int point : wanted) {
        if (!m_graph.IsPoint(point) || m_wanted[point] == m_generation) continue;
        m_wanted[point] = m_generation;
        ++left;
    }
    m_seen[goal] = m_generation;
    m_level[goal] = 0;
    if (m_wanted[goal] == m_generation) --left;
    int head = 0;
    int tail = 0;
    m_queue[tail++] = goal;
    while (head < tail && left > 0) {
        const int point = m_queue[head++];
        // A blocked point ends a free route there: it gets a level (a start may stand on it) but
        // lets nothing through.
        if (freeOnly && point != goal && m_graph.HasAvailableObject(point)) continue;
        const int next = m_level[point] + 1;
        for (int from : m_graph.GetIncoming(point)) {
            if (m_seen[from] == m_generation) continue;
            m_seen[from] = m_generation;
            m_level[from] = next;
            if (m_wanted[from] == m_generation && --left == 0) return;
            m_queue[tail++] = from;
        }
    }
}

template <class Step>
bool CPathSearch::Walk(int from, int goal, bool freeOnly, Step step) const {
    int point = from;
    while (point != goal) {
        const int want = m_level[point] - 1;
        const SRoadLink* taken = nullptr;
        for (const SRoadLink& link : m_graph.GetLinks(point)) {
            if (m_seen[link.to] != m_generation || m_level[link.to] != want) continue;
            if (freeOnly && link.to != goal && m_graph.HasAvailableObject(link.to)) continue;
            taken = &link;
            break;
        }
        if (!taken) return false;
        step(*taken);
        point = taken->to;
    }
    return true;
}

bool CPathSearch::FindPath(int start, int goal, std::vector<int>& route, bool ignoreBlockers) {
    route.clear();
    m_lastBlocker = -1;
    m_blockedBound = kNoBound;
    if (!m_graph.IsPoint(start) || !m_graph.IsPoint(goal) || start == goal) return false;
    FitBuffers();
    const bool freeOnly = !ignoreBlockers;
    const int wanted[] = {start};

    Spread(goal, freeOnly, wanted);
    if (Reached(start)) {
        float length = 0.0f;
        route.push_back(start);
        const bool walked = Walk(start, goal, freeOnly, [&](const SRoadLink& link) {
            route.push_back(link.to);
            length += link.distance;
        });
        if (walked) {
            m_lastBlockedRoute.clear();
            m_lastRouteLength = length;
            return true;
        }
        route.clear();
        return false;
    }
    // Without a free route every route is blocked, so the blocked one with the fewest points is
    // the fewest-points route over every point.
    if (!freeOnly) return false;
    Spread(goal, false, wanted);
    if (!Reached(start)) return false;
    m_lastBlockedRoute.clear();
    m_lastBlockedRoute.push_back(start);
    int blocker = -1;
    Walk(start, goal, false, [&](const SRoadLink& link) {
        m_lastBlockedRoute.push_back(link.to);
        if (blocker < 0 && link.to != goal) blocker = m_graph.FirstAvailableObject(link.to);
    });
    m_lastBlocker = blocker;
    m_blockedBound = static_cast<int>(m_lastBlockedRoute.size()) - 1;
    return false;
}

int CPathSearch::FindNearestWorker(int objectPoint, std::span<const int> workerPoints, bool ignoreBlockers) {
    if (!m_graph.IsPoint(objectPoint)) return -1;
    FitBuffers();
    const bool freeOnly = !ignoreBlockers;
    // One search from the object serves every worker: a start is never passed through by its own
    // route, so its object may block the others' routes and still not its own.
    Spread(objectPoint, freeOnly, workerPoints);
    float best = kNoWorkerLength;
    int chosen = -1;
    for (size_t i = 0; i < workerPoints.size(); ++i) {
        const int point = workerPoints[i];
        float length = 0.0f;
        if (point != objectPoint) {
            if (!m_graph.IsPoint(point) || !Reached(point)) continue;
            if (!Walk(point, objectPoint, freeOnly, [&](const SRoadLink& link) { length += link.distance; })) continue;
        }
        if (length < best) {
            best = length;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}
