/*
 * Finds routes with the fewest links over a road graph, working on a flat copy of its links that
 * Prepare rebuilds when the graph's revision changes. FindPath searches from both ends with Meet
 * and reads the route off with WalkMet; FindNearestWorker spreads from the object with Spread and
 * measures each worker's route with Walk. The searches share one array of marks and its queues, so
 * a walk must follow its own search before another begins. Marks count only if they carry the
 * current generation number.
 */
#include "gameplay/PathSearch.h"

#include "gameplay/RoadGraph.h"

CPathSearch::CPathSearch(const CRoadGraph& graph) : m_graph(graph) {}

// The available counts are fetched at each call, ahead of the early return, because the revision
// guards only the copied links and the arrays sized with them.
void CPathSearch::Prepare() {
    m_available = m_graph.GetAvailableCounts();
    if (m_prepared && m_revision == m_graph.GetRevision()) return;
    const int count = m_graph.GetPointCount();
    // The links of point p lie from start[p] up to, not including, start[p + 1]. Points with 2, 0
    // and 3 links give the starts 0, 2, 2, 5; the extra last entry spares the final point a
    // special case.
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
    // One slot per point is enough, since a point is marked when it is queued and a marked point
    // is not queued again.
    m_queue.assign(static_cast<size_t>(count), 0);
    m_startQueue.assign(static_cast<size_t>(count), 0);
    m_lastBlockedRoute.reserve(static_cast<size_t>(count));
    m_generation = 0;
    m_revision = m_graph.GetRevision();
    m_prepared = true;
}

// A new number makes the old marks stale at once, so a search need not clear the whole array
// first.
void CPathSearch::NextGeneration() {
    if (++m_generation == 0) {
        // Marks from four billion searches ago would read as current.
        for (SMark& mark : m_marks) mark = SMark{};
        // Zero is left to marks that were never set, so no search may run under it.
        m_generation = 1;
    }
}

// Breadth-first search backwards over incoming links, giving each reached point its number of
// links to the goal. It stops once the wanted points are reached; by then the levels below theirs
// are complete, which is what Walk needs to descend.
void CPathSearch::Spread(int goal, bool freeOnly, std::span<const int> wanted) {
    NextGeneration();
    const std::uint32_t now = m_generation;
    SMark* marks = m_marks.data();
    int left = 0;
    for (int point : wanted) {
        // Two workers on one point count once. Counted twice, `left` could not reach zero and the
        // search would run over everything reachable.
        if (!m_graph.IsPoint(point) || marks[point].wanted == now) continue;
        marks[point].wanted = now;
        ++left;
    }
    marks[goal].toGoal = now;
    marks[goal].goalLevel = 0;
    // The goal is marked before the loop and so is not met there; a worker standing on it is
    // counted off here.
    if (marks[goal].wanted == now) --left;
    int* queue = m_queue.data();
    int head = 0;
    int tail = 0;
    queue[tail++] = goal;
    while (head < tail && left > 0) {
        const int point = queue[head++];
        // A blocked point ends a free route there: it gets a level (a start may stand on it) but
        // lets nothing through.
        if (point != goal && !Passable(point, freeOnly)) continue;
        const int next = marks[point].goalLevel + 1;
        for (int i = m_inStart[point], end = m_inStart[point + 1]; i < end; ++i) {
            SMark& mark = marks[m_inFrom[i]];
            if (mark.toGoal == now) continue;
            mark.toGoal = now;
            mark.goalLevel = next;
            if (mark.wanted == now && --left == 0) return;
            queue[tail++] = m_inFrom[i];
        }
    }
}

// Descends from `from` to the goal, one level per link: a point at level 3 goes to a 2, then a 1,
// then the goal. Among equal choices the first link in stored order wins, whatever its distance.
// On false, `step` may already have been called for part of the route.
template <class Step>
bool CPathSearch::Walk(int from, int goal, bool freeOnly, Step step) const {
    int point = from;
    while (point != goal) {
        const int want = m_marks[point].goalLevel - 1;
        const SRoadLink* taken = nullptr;
        for (int i = m_outStart[point], end = m_outStart[point + 1]; i < end; ++i) {
            const SRoadLink& link = m_out[i];
            const SMark& mark = m_marks[link.to];
            if (mark.toGoal != m_generation || mark.goalLevel != want) continue;
            // A blocked point has a level too, so the level alone does not show that a route may
            // pass through it.
            if (link.to != goal && !Passable(link.to, freeOnly)) continue;
            taken = &link;
            break;
        }
        if (!taken) return false;
        step(*taken);
        point = taken->to;
    }
    return true;
}

// Searches forward from the start and backward from the goal, one whole level at a time, until a
// point is reached from both. On true it leaves the length and the marks that WalkMet reads. Start
// and goal must differ, since a join is noticed only when a point is newly reached.
bool CPathSearch::Meet(int start, int goal, bool freeOnly) {
    NextGeneration();
    const std::uint32_t now = m_generation;
    SMark* marks = m_marks.data();
    int* fq = m_startQueue.data();
    int* bq = m_queue.data();
    marks[start].fromStart = now;
    marks[start].startLevel = 0;
    marks[goal].toGoal = now;
    marks[goal].goalLevel = 0;
    fq[0] = start;
    bq[0] = goal;
    // Each side's current level is [head, tail); radius = the level being expanded.
    int fHead = 0, fTail = 1, fRadius = 0;
    int bHead = 0, bTail = 1, bRadius = 0;
    int best = -1;
    // A route joins the two sides at a point both reached; the point is inner unless it is an end.
    auto joins = [&](int point) { return point == start || point == goal || Passable(point, freeOnly); };
    while (best < 0) {
        // A side with nothing left to expand has reached all it can without joining, so there is
        // no route.
        if (fHead == fTail || bHead == bTail) return false;
        // Growing the side with the smaller current level keeps the number of visited points down.
        if (fTail - fHead <= bTail - bHead) {
            const int levelEnd = fTail;
            for (; fHead < levelEnd; ++fHead) {
                const int point = fq[fHead];
                // Blocked points are marked but not expanded, so they can end a route and not
                // carry one. The goal is not expanded from this side either, as a route stops
                // there.
                if (point != start && (point == goal || !Passable(point, freeOnly))) continue;
                for (int i = m_outStart[point], end = m_outStart[point + 1]; i < end; ++i) {
                    const int to = m_out[i].to;
                    SMark& mark = marks[to];
                    if (mark.fromStart == now) continue;
                    mark.fromStart = now;
                    mark.startLevel = fRadius + 1;
                    fq[fTail++] = to;
                    if (mark.toGoal == now && joins(to)) {
                        // With fRadius 2 and a point 3 links from the goal, the route has 2 + 1 +
                        // 3 = 6 links. The level is still finished, so the smallest length among
                        // its joins is kept.
                        const int length = fRadius + 1 + mark.goalLevel;
                        if (best < 0 || length < best) best = length;
                    }
                }
            }
            ++fRadius;
        } else {
            const int levelEnd = bTail;
            for (; bHead < levelEnd; ++bHead) {
                const int point = bq[bHead];
                if (point != goal && (point == start || !Passable(point, freeOnly))) continue;
                for (int i = m_inStart[point], end = m_inStart[point + 1]; i < end; ++i) {
                    const int from = m_inFrom[i];
                    SMark& mark = marks[from];
                    if (mark.toGoal == now) continue;
                    mark.toGoal = now;
                    mark.goalLevel = bRadius + 1;
                    bq[bTail++] = from;
                    if (mark.fromStart == now && joins(from)) {
                        const int length = bRadius + 1 + mark.startLevel;
                        if (best < 0 || length < best) best = length;
                    }
                }
            }
            ++bRadius;
        }
    }
    // Every point within fRadius of the start and bRadius of the goal is reached, and
    // fRadius + bRadius >= best. Points at least `best - bRadius` links on know their distance to
    // the goal; the ones before that are marked here, latest level first, when a link leads on
    // to a marked point one level further.
    m_metLength = best;
    m_goalRadius = bRadius;
    m_startQueueEnd = fTail;
    // With best 6 and bRadius 3 this is 3: points at start level 3 or beyond can use their goal
    // level, while those at levels 1 and 2 need an onRoute mark.
    const int firstKnown = best - bRadius;
    // The queue is ordered by level, so going backwards settles the points one level further
    // before those that depend on them. Index 0 is the start, which needs no mark.
    for (int k = fTail - 1; k > 0; --k) {
        const int point = fq[k];
        const int level = marks[point].startLevel;
        if (level >= firstKnown) continue;
        if (!Passable(point, freeOnly) || point == goal) continue;
        for (int i = m_outStart[point], end = m_outStart[point + 1]; i < end; ++i) {
            const int to = m_out[i].to;
            const SMark& next = marks[to];
            const bool on = level + 1 >= firstKnown
                                ? next.toGoal == now && next.goalLevel == best - level - 1 && joins(to)
                                : next.onRoute == now && next.fromStart == now && next.startLevel == level + 1;
            if (on) {
                marks[point].onRoute = now;
                break;
            }
        }
    }
    return true;
}

// Applies the same test as the marking loop in Meet, so a link it takes leads to a point from
// which the goal is still reachable and no step has to be undone. It needs the same start, goal
// and freeOnly as that Meet.
template <class Step>
bool CPathSearch::WalkMet(int start, int goal, bool freeOnly, Step step) const {
    const std::uint32_t now = m_generation;
    const int firstKnown = m_metLength - m_goalRadius;
    int point = start;
    for (int level = 0; point != goal; ++level) {
        const SRoadLink* taken = nullptr;
        for (int i = m_outStart[point], end = m_outStart[point + 1]; i < end; ++i) {
            const SRoadLink& link = m_out[i];
            const SMark& next = m_marks[link.to];
            const bool on = level + 1 >= firstKnown
                                ? next.toGoal == now && next.goalLevel == m_metLength - level - 1 &&
                                      (link.to == goal || Passable(link.to, freeOnly))
                                : next.onRoute == now && next.fromStart == now && next.startLevel == level + 1;
            if (on) {
                taken = &link;
                break;
            }
        }
        if (!taken) return false;
        step(*taken);
        point = taken->to;
    }
    return true;
}

// False means no usable route and leaves `route` empty, also when start and goal are the same
// point. When blocked points are the reason, the blocker and the blocked route are stored for the
// caller.
bool CPathSearch::FindPath(int start, int goal, std::vector<int>& route, bool ignoreBlockers) {
    route.clear();
    m_lastBlocker = -1;
    m_blockedBound = kNoBound;
    if (!m_graph.IsPoint(start) || !m_graph.IsPoint(goal) || start == goal) return false;
    Prepare();
    const bool freeOnly = !ignoreBlockers;

    if (Meet(start, goal, freeOnly)) {
        float length = 0.0f;
        route.push_back(start);
        const bool walked = WalkMet(start, goal, freeOnly, [&](const SRoadLink& link) {
            route.push_back(link.to);
            // The length sums the link distances, though the route was chosen by its number of
            // links.
            length += link.distance;
        });
        if (!walked) {
            route.clear();
            return false;
        }
        m_lastBlockedRoute.clear();
        m_lastRouteLength = length;
        return true;
    }
    // Without a free route every route is blocked, so the blocked one with the fewest points is
    // the fewest-points route over every point.
    if (!freeOnly || !Meet(start, goal, false)) return false;
    m_lastBlockedRoute.clear();
    m_lastBlockedRoute.push_back(start);
    // Takes the first object found on an inner point, going from the start. The goal is left out
    // because what stands there does not block the way to it.
    int blocker = -1;
    WalkMet(start, goal, false, [&](const SRoadLink& link) {
        m_lastBlockedRoute.push_back(link.to);
        if (blocker < 0 && link.to != goal) blocker = m_graph.FirstAvailableObject(link.to);
    });
    m_lastBlocker = blocker;
    // Counted in links: a blocked route of 4 points gives 3.
    m_blockedBound = static_cast<int>(m_lastBlockedRoute.size()) - 1;
    return false;
}

// Returns an index into workerPoints, not a point, or -1 when no worker gets through. Each
// worker's route has the fewest links, but workers are compared by distance: 3 links of 20 beat 2
// links of 50, 60 against 100.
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
        // A worker already on the object's point has length 0 and needs no walk.
        if (point != objectPoint) {
            if (!m_graph.IsPoint(point) || !Reached(point)) continue;
            if (!Walk(point, objectPoint, freeOnly, [&](const SRoadLink& link) { length += link.distance; })) continue;
        }
        // Strictly less, so of two equally distant workers the earlier in the list is chosen.
        if (length < best) {
            best = length;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}
