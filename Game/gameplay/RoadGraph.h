#pragma once
#include <vector>

// One link as stored on the point it leaves: the point it leads to and its length.
struct SRoadLink {
    int to = 0;
    float distance = 0.0f;
};

// The road as route searches see it: points by id (0 to count - 1), the links each point lists
// in its own order (one-way and repeated links kept as given), and the field objects standing on
// points, each with whether it is still available. The field fills it from its points and objects.
class CRoadGraph {
public:
    // Forgets every point, link and object.
    void Clear();

    // Appends a point without links; returns its id.
    int AddPoint();
    int GetPointCount() const { return static_cast<int>(m_links.size()); }
    bool IsPoint(int id) const { return id >= 0 && id < GetPointCount(); }

    // Appends a link at the end of the list of `from`. False, and nothing stored, when either id is
    // not a point or the link leads back to `from` (no route visits a point twice); the caller reports it.
    bool AddLink(int from, int to, float distance);
    // The links the point lists, in order; empty for an id that is not a point.
    const std::vector<SRoadLink>& GetLinks(int point) const;
    // The points that list a link to this one, once per such link.
    const std::vector<int>& GetIncoming(int point) const;

    // Appends an object record and returns its index. Add objects in the field's objects-list order,
    // so the index is the object's place there. An object on no point (-1, or an id that is not a
    // point) keeps its index but never blocks.
    int AddObject(int point, bool available);
    // False for an index that is not an object.
    bool SetObjectAvailable(int object, bool available);
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    // The object's point, -1 when it stands on none or the index is not an object.
    int GetObjectPoint(int object) const;
    bool IsObjectAvailable(int object) const;
    // Indexes of the objects on the point, in objects-list order.
    const std::vector<int>& GetObjectsOn(int point) const;
    // An available object on a point blocks every route that passes it.
    bool HasAvailableObject(int point) const { return IsPoint(point) && m_available[point] > 0; }
    // The first available object on the point in objects-list order, -1 when none.
    int FirstAvailableObject(int point) const;

    // Goes up with every change of points or links (not of objects), so searches know when the
    // copy of the links they keep is stale.
    unsigned GetRevision() const { return m_revision; }
    // Per point, how many available objects stand on it: one flat array for the searches.
    const int* GetAvailableCounts() const { return m_available.data(); }

private:
    struct SObject {
        int point = -1;
        bool available = false;
    };
    std::vector<std::vector<SRoadLink>> m_links;
    std::vector<std::vector<int>> m_incoming;
    std::vector<std::vector<int>> m_objectsOn;
    std::vector<int> m_available;
    std::vector<SObject> m_objects;
    unsigned m_revision = 0;
};
