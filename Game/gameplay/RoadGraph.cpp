/*
 * Stores a directed graph in four vectors indexed by point id, which AddPoint grows and Clear
 * empties together. Objects sit in a list of their own, and SetObjectAvailable keeps the per-point
 * counts in step with their flags. Points must exist before links or objects name them.
 */
#include "gameplay/RoadGraph.h"

namespace {
const std::vector<SRoadLink> kNoLinks;
const std::vector<int> kNoIds;
}  // namespace

void CRoadGraph::Clear() {
    m_links.clear();
    m_incoming.clear();
    m_objectsOn.clear();
    m_available.clear();
    m_objects.clear();
    // Counted up, not reset, so a copy of the links taken before the clear reads as stale.
    ++m_revision;
}

int CRoadGraph::AddPoint() {
    m_links.emplace_back();
    m_incoming.emplace_back();
    m_objectsOn.emplace_back();
    m_available.push_back(0);
    ++m_revision;
    return GetPointCount() - 1;
}

bool CRoadGraph::AddLink(int from, int to, float distance) {
    if (!IsPoint(from) || !IsPoint(to) || from == to) return false;
    m_links[from].push_back({to, distance});
    m_incoming[to].push_back(from);
    ++m_revision;
    return true;
}

const std::vector<SRoadLink>& CRoadGraph::GetLinks(int point) const {
    return IsPoint(point) ? m_links[point] : kNoLinks;
}

const std::vector<int>& CRoadGraph::GetIncoming(int point) const {
    return IsPoint(point) ? m_incoming[point] : kNoIds;
}

int CRoadGraph::AddObject(int point, bool available) {
    const int index = GetObjectCount();
    if (!IsPoint(point)) point = -1;
    // Starts unavailable, so the SetObjectAvailable call below sees a change and counts an
    // available object once.
    m_objects.push_back({point, false});
    if (point >= 0) m_objectsOn[point].push_back(index);
    SetObjectAvailable(index, available);
    return index;
}

bool CRoadGraph::SetObjectAvailable(int object, bool available) {
    if (object < 0 || object >= GetObjectCount()) return false;
    SObject& record = m_objects[object];
    // Only a changed flag moves the count: with two available objects, switching one off twice
    // gives 1, not 0.
    if (record.available != available && record.point >= 0) m_available[record.point] += available ? 1 : -1;
    record.available = available;
    return true;
}

int CRoadGraph::GetObjectPoint(int object) const {
    return object >= 0 && object < GetObjectCount() ? m_objects[object].point : -1;
}

bool CRoadGraph::IsObjectAvailable(int object) const {
    return object >= 0 && object < GetObjectCount() && m_objects[object].available;
}

const std::vector<int>& CRoadGraph::GetObjectsOn(int point) const {
    return IsPoint(point) ? m_objectsOn[point] : kNoIds;
}

int CRoadGraph::FirstAvailableObject(int point) const {
    // Also turns away ids that are not points, which keeps the index below in range.
    if (!HasAvailableObject(point)) return -1;
    for (int object : m_objectsOn[point])
        if (m_objects[object].available) return object;
    return -1;
}
