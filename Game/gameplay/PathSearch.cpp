#include "gameplay/PathSearch.h"

#include "gameplay/RoadGraph.h"

CPathSearch::CPathSearch(const CRoadGraph& graph) : m_graph(graph) {}

void CPathSearch::Prepare() {
    m_available = m_graph.GetAvailableCounts();
    if (m_prepared && m_revision == m_graph.GetRevision()) return;
    const int count = m_graph.GetPointCount();
    m_outStart.assign(static_cast<size_t>(count) + 1, 0);
    m_inStart.assign(static_cast<size_t>(count) + 1, 0);
    m_out.clear();
    m_inFrom.clear();
    for (int point = 0; point < count; ++point) {
        m_outStart[point] = static_cast<int>(m_out.size());
        m_inStart[point] = static_cast<int>(m_inFrom.size());
        const std::vector<SRoadLink>& links = m_graph.GetLinks(point);
        m_out.insert(m_out.end(), links.begin(), links.end());
        const std::vector<int>& incoming = m_graph.GetIncoming(point);
        m_inFrom.insert(m_inFrom.end(), incoming.begin(), incoming.end());
    }
    m_outStart[count] = static_cast<int>(m_out.size());
    m_inStart[count] = static_cast<int>(m_inFrom.size());
    m_marks.assign(static_cast<size_t>(count), SMark{});
    m_queue.assign(static_cast<size_t>(count), 0);
    m_lastBlockedRoute.reserve(static_cast<size_t>(count));
    m_generation = 0;
    m_revision = m_graph.GetRevision();
    m_prepared = true;
}

void CPathSearch::Spread(int goal, bool freeOnly, std::span<const int> wanted) {
    if (++m_generation == 0) {
        // Marks from four billion searches ago would read as current.
        for (SMark& mark : m_marks) mark = SMark{};
        m_generation = 1;
    }
    const std::uint32_t now = m_generation;
    SMark* marks = m_marks.data();
    int left = 0;
    for (int point : wanted) {
        if (!m_graph.IsPoint(point) || marks[point].wanted == now) continue;
        marks[point].wanted = now;
        ++left;
    }
    marks[goal].seen = now;
    marks[goal].level = 0;
    if (marks[goal].wanted == now) --left;
    int* queue = m_queue.data();
    int head = 0;
    int tail = 0;
    queue[tail++] = goal;
    while (head < tail && left > 0) {
        const int point = queue[head++];
        // A blocked point ends a free route there: it gets a level (a start may stand on it) but
        // lets nothing through.
        if (freeOnly && point != goal && Blocked(point)) continue;
        const int next = marks[point].level + 1;
        for (int i = m_inStart[point], end = m_inStart[point + 1]; i < end; ++i) {
            SMark& mark = marks[m_inFrom[i]];
            if (mark.seen == now) continue;
            mark.seen = now;
            mark.level = next;
            if (mark.wanted == now && --left == 0) return;
            queue[tail++] = m_inFrom[i];
        }
    }
}

template <class Step>
bool CPathSearch::Walk(int from, int goal, bool freeOnly, Step step) const {
    int point = from;
    while (point != goal) {
        const int want = m_marks[point].level - 1;
        const SRoadLink* taken = nullptr;
        for (int i = m_outStart[point], end = m_outStart[point + 1]; i < end; ++i) {
            const SRoadLink& link = m_out[i];
            const SMark& mark = m_marks[link.to];
            if (mark.seen != m_generation || mark.level != want) continue;
            if (freeOnly && link.to != goal && Blocked(link.to)) continue;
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
    Prepare();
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
    Prepare();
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
