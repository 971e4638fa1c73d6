#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector.h"
#include "gameplay/PathSearch.h"
#include "gameplay/RoadGraph.h"

namespace QVX::stratum::ui {
class CBaseWidget;
}

struct SGamePoint;
class IFieldObject;
class IFieldPerson;

// The level being played as a road network: its points (owned), the objects standing on it and
// the persons walking it (not owned), the special points the level script names, and the
// results of the last route search.
class CField {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;

    // Widget type names the field creates its persons by; the persons register them.
    static constexpr const char* kFrenkyType = "frenky";
    static constexpr const char* kMasterType = "master";
    // The S key: held with "cheats" set, objects block no route.
    static constexpr int kIgnoreBlockersKey = 83;
    // Room the quest-marked list keeps after a clear.
    static constexpr size_t kQuestObjectsRoom = 64;
    // Job codes given to the companion and the master when they are placed.
    static constexpr int kFrenkyJob = 1;
    static constexpr int kMasterJob = 2;
    static constexpr float kFrenkyFadeSeconds = 0.35f;
    static constexpr float kGuardAlphaThreshold = 50.0f;

    CField();
    virtual ~CField();
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    virtual std::string GetFinishScript() const { return m_finishScript; }
    virtual void SetFinishScript(const std::string& script) { m_finishScript = script; }
    virtual SGamePoint* GetHousePoint() const { return m_housePoint; }
    virtual void SetHousePoint(SGamePoint* point) { m_housePoint = point; }
    virtual SGamePoint* GetMorvanePoint() const { return m_morvanePoint; }
    virtual void SetMorvanePoint(SGamePoint* point) { m_morvanePoint = point; }
    virtual SGamePoint* GetFrenkyPoint() const { return m_frenkyPoint; }
    virtual void SetFrenkyPoint(SGamePoint* point) { m_frenkyPoint = point; }
    virtual SGamePoint* GetMasterPoint() const { return m_masterPoint; }
    virtual void SetMasterPoint(SGamePoint* point) { m_masterPoint = point; }
    // Its type becomes 5 through the script call, not here.
    virtual SGamePoint* GetFinishPoint() const { return m_finishPoint; }
    virtual void SetFinishPoint(SGamePoint* point) { m_finishPoint = point; }
    virtual IFieldObject* GetSelectedObject() const { return m_selectedObject; }
    virtual void SetSelectedObject(IFieldObject* object) { m_selectedObject = object; }
    virtual IFieldObject* GetWarriorBuilding() const { return m_warriorBuilding; }
    virtual void SetWarriorBuilding(IFieldObject* building) { m_warriorBuilding = building; }
    virtual IFieldObject* GetMasterBuilding() const { return m_masterBuilding; }
    virtual void SetMasterBuilding(IFieldObject* building) { m_masterBuilding = building; }
    virtual IFieldPerson* GetMorvane() const { return m_morvane; }
    virtual void SetMorvane(IFieldPerson* hero) { m_morvane = hero; }
    virtual IFieldPerson* GetFrenky() const { return m_frenky; }
    virtual void SetFrenky(IFieldPerson* companion) { m_frenky = companion; }
    virtual IFieldPerson* GetMaster() const { return m_master; }
    virtual void SetMaster(IFieldPerson* master) { m_master = master; }
    virtual int32_t GetLevelId() const { return m_levelId; }
    virtual void SetLevelId(int32_t id) { m_levelId = id; }

    // Deletes every point; empties the objects, workers and quest-marked lists; no selection.
    void Clear();
    // Fills the field from the level's folder ("xml/levels/<id>" or "xml/levels_lux/<id>"): the
    // screen layout into the current in-game scene, the road and objects, the persons, and the
    // level's scripts at their moments. A fault of the files is reported and the load goes on.
    void LoadLevel(int32_t levelId, bool lux);

    // The level's goals are reached: the workers in play leave for the finish point 0.3 s apart
    // (unless only the hero finishes), the hero follows at once, and without a manual finish the
    // level's finish script runs.
    void EndLevel();
    static constexpr float kFinishWalkGapSeconds = 0.3f;

    // ---- the road, as the level loader builds it ----
    // A new point with the next id at the position; the field owns it.
    SGamePoint* AddPoint(const QVX::Vector& position);
    // A one-way link from `from` to `to` with its Euclidean length; false, with a message, for
    // ids outside the point list.
    bool AddLink(int from, int to);
    // Whoever edits a point's neighbours directly says so, so the next search sees the change.
    void MarkRoadChanged() { m_roadChanged = true; }
    const std::vector<SGamePoint*>& GetPoints() const { return m_points; }
    // The point of the id, null (with a message) for an id outside the list.
    SGamePoint* GetPoint(int id) const;

    // Appends to the objects list, and to the buildings when its object class is 1.
    void AddObject(IFieldObject* object);
    const std::vector<IFieldObject*>& GetObjects() const { return m_objects; }
    const std::vector<IFieldObject*>& GetBuildings() const { return m_buildings; }
    void AddQuestObject(IFieldObject* object);
    // Removes the first occurrence; the others keep their order.
    void RemoveQuestObject(IFieldObject* object);
    const std::vector<IFieldObject*>& GetQuestObjects() const { return m_questObjects; }

    void SetWorkers(const std::vector<IFieldPerson*>& workers) { m_workers = workers; }
    const std::vector<IFieldPerson*>& GetWorkers() const { return m_workers; }
    // Guards are widgets here: only their visibility and colour count.
    void AddGuard(Widget* guard) { m_guards.push_back(guard); }
    void ClearGuards() { m_guards.clear(); }

    std::string GetSkin() const { return m_skin; }
    void SetSkin(const std::string& skin) { m_skin = skin; }
    // The in-game scene's child 300, and the layer inside it that holds objects and persons.
    Widget* GetSceneContainer() const { return m_sceneContainer; }
    void SetSceneContainer(Widget* container) { m_sceneContainer = container; }
    Widget* GetFieldLayer() const { return m_fieldLayer; }
    void SetFieldLayer(Widget* layer) { m_fieldLayer = layer; }

    // ---- persons ----
    // The first worker in list order that is in play (job not 0) and free.
    IFieldPerson* FindFreeWorker() const;
    void SetWorkersSkin(const std::string& screenFile);
    // A visible guard whose displayed alpha is above 50.
    bool IsGuardOnRoad() const;
    // A hidden, not yet activated companion at the building's road point.
    void SpawnFrenky(IFieldObject* warriorBuilding);
    // A companion at the point that fades in over 0.35 s.
    void ActivateFrenky(SGamePoint* point);
    // A companion at the point, shown at once.
    void ActivateFrenkyFast(SGamePoint* point);
    // A master at the building's road point: showing its first animation when activated, hidden if not.
    void SpawnMaster(IFieldObject* masterBuilding, bool activate);
    // The buildings' ready marks (with effects for a value other than 0), then the quest marks'
    // ready looks by their objects' cost checks.
    void RefreshMarks(int value);

    // ---- routes ----
    // The free route with the fewest points, start and goal included; empty when there is none,
    // when start is goal, or for an id outside the point list.
    std::vector<int32_t> FindPath(int32_t start, int32_t goal);
    // The free worker whose route to the object is shortest; a worker without a free route is
    // passed over. Without an object the first free worker.
    IFieldPerson* FindNearestFreeWorker(IFieldObject* object);
    // Results of the last FindPath.
    IFieldObject* GetLastBlocker() const;
    const std::vector<int>& GetLastBlockedRoute() const { return m_search.GetLastBlockedRoute(); }
    int32_t GetBlockedRouteBound() const { return m_search.GetBlockedRouteBound(); }
    float GetLastRouteLength() const { return m_search.GetLastRouteLength(); }

private:
    // The loader builds the point and object lists in place.
    friend class CLevelLoader;

    // Places a person as the spawning operations do: point, position, home, layer by y.
    static void PlaceOnPoint(IFieldPerson& person, SGamePoint& point);
    // A new person of the registered type, or null with a message.
    static IFieldPerson* CreatePerson(const char* type);
    // Steps 1 to 3 of activating the companion; null when it could not be made.
    IFieldPerson* PlaceActiveFrenky(SGamePoint* point, const char* operation);
    // The building's road point, or null with a message naming the operation.
    static SGamePoint* RoadPointOf(IFieldObject* building, const char* operation);
    void AddToFieldLayer(IFieldPerson& person);
    // Rebuilds the road graph when points, links or object places changed, then copies the
    // objects' availability into it.
    void SyncRoadGraph();
    void RebuildRoadGraph();
    bool IgnoreBlockers() const;

    std::vector<SGamePoint*> m_points;
    std::vector<IFieldObject*> m_objects;
    std::vector<IFieldObject*> m_buildings;
    std::vector<IFieldObject*> m_questObjects;
    std::string m_finishScript;
    SGamePoint* m_housePoint = nullptr;
    SGamePoint* m_morvanePoint = nullptr;
    SGamePoint* m_frenkyPoint = nullptr;
    SGamePoint* m_masterPoint = nullptr;
    SGamePoint* m_finishPoint = nullptr;
    IFieldObject* m_selectedObject = nullptr;
    IFieldObject* m_warriorBuilding = nullptr;
    IFieldObject* m_masterBuilding = nullptr;
    Widget* m_sceneContainer = nullptr;
    Widget* m_fieldLayer = nullptr;
    std::vector<IFieldPerson*> m_workers;
    std::vector<Widget*> m_guards;
    IFieldPerson* m_morvane = nullptr;
    IFieldPerson* m_frenky = nullptr;
    IFieldPerson* m_master = nullptr;
    std::string m_skin = "night";
    int32_t m_levelId = 0;

    // The road as the searches see it: filled from the points and objects when they changed.
    CRoadGraph m_graph;
    CPathSearch m_search{m_graph};
    bool m_roadChanged = true;
    std::vector<int> m_route;
    std::vector<int> m_workerPoints;
    std::vector<IFieldPerson*> m_candidates;
};
