/*
 * Holds a level's road points, objects and persons, places new persons on the road and answers
 * route questions. The field owns the road points and deletes them; objects and persons are only
 * pointed to. Points, links and objects are added first, each marking the road as changed; before
 * a search the graph is rebuilt, or just has its availability flags refreshed. Points and objects
 * go into the graph in list order, so a number from the search is also an index into the field's
 * own lists. At the end of a level the persons are sent to the finish point and the finish script
 * may run.
 */
#include "gameplay/Field.h"

#include <algorithm>
#include <cmath>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "gameplay/FieldObject.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GamePoint.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/Ballance.h"
#include "gameplay/QuestMark.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"
#include "helpers/ShowAction.h"
#include "ui/WidgetTypeFactory.h"

namespace {

using QVX::stratum::ui::CBaseWidget;

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

void ReportError(const std::string& message) { QVX::GetLog().WriteError(message); }

// Straight-line length over all three axes, stored as the length of a link: from (0, 0, 0) to (3,
// 4, 0) it is 5.
float Distance(const QVX::Vector& a, const QVX::Vector& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

CField::CField() { m_questObjects.reserve(kQuestObjectsRoom); }

CField::~CField() {
    for (SGamePoint* point : m_points) SGamePoint::Delete(point);
}

// Deletes the points but just forgets the objects and workers, which the field does not own.
void CField::Clear() {
    for (SGamePoint* point : m_points) SGamePoint::Delete(point);
    m_points.clear();
    m_objects.clear();
    m_buildings.clear();
    m_workers.clear();
    m_questObjects.clear();
    m_questObjects.reserve(kQuestObjectsRoom);
    m_selectedObject = nullptr;
    // The graph still describes the old points, so the next search has to rebuild it.
    m_roadChanged = true;
}

// Without a finish point nobody walks, but the workers still drop their actions and the finish
// script can still run.
void CField::EndLevel() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const int32_t finish = m_finishPoint ? m_finishPoint->id : -1;
    if (finish < 0) QVX::GetLog().WriteError("Field: the level has no finish point; nobody walks to it");
    const bool lux = scene && scene->IsLuxLevel();
    const int32_t levelId = scene ? scene->GetLevelId() : m_levelId;
    CBallance* ballance = CBallance::GetInstance();
    // When the level's settings let only the hero finish, the workers are left as they are.
    const bool onlyHero = (lux ? ballance->GetLuxLevel(levelId) : ballance->GetLevel(levelId)).onlyHeroFinish;
    if (!onlyHero) {
        int k = 0;
        for (IFieldPerson* worker : m_workers) {
            // Job 0 is passed over here just as in the searches for a free worker.
            if (!worker || worker->GetJob() == 0) continue;
            worker->TakeAction(nullptr, false);
            worker->SetJob(1);
            if (finish < 0) continue;
            // With no scene there is nothing to hang a waiting queue on, so the worker sets off at
            // once.
            if (!scene) {
                worker->GoToPoint(finish);
                continue;
            }
            auto* queue = QVX::stratum::helpers::CActionQueue::Create();
            // Staggers the departures: the first worker leaves at once, the second after one gap,
            // the third after two. The counter grows only for workers that are sent, so skipped
            // ones leave no hole.
            if (k > 0) queue->AddAction(QVX::stratum::helpers::CSleepAction::Create(kFinishWalkGapSeconds * k));
            queue->AddAction(QVX::stratum::helpers::CCallbackAction::Create([worker, finish] { worker->GoToPoint(finish); }));
            scene->AddChild(queue);
            ++k;
        }
    }
    if (m_morvane) {
        m_morvane->ResetAction();
        if (finish >= 0) m_morvane->GoToPoint(finish);
    }
    // A scene set to manual finish holds the script back; with no scene at all it runs.
    if ((!scene || !scene->IsManualFinish()) && !m_finishScript.empty()) {
        if (ILevelScripts* scripts = ILevelScripts::GetInstalled()) scripts->RunLevelScript(m_finishScript);
    }
}

SGamePoint* CField::AddPoint(const QVX::Vector& position) {
    auto* point = new SGamePoint;
    // The id is the point's index in the list. GetPoint and the road graph both rely on that, so a
    // point must not be taken out or moved on its own.
    point->id = static_cast<int32_t>(m_points.size());
    point->position = position;
    m_points.push_back(point);
    m_roadChanged = true;
    return point;
}

// The link leads one way; a road usable in both directions needs a second call with the ends
// swapped. The length is measured now, so moving a point afterwards does not change it.
bool CField::AddLink(int from, int to) {
    SGamePoint* a = GetPoint(from);
    SGamePoint* b = GetPoint(to);
    // Both ends are checked before anything is written, so a bad id leaves no half-made link.
    if (!a || !b) return false;
    a->neighbours.push_back(b);
    a->distances.push_back(Distance(a->position, b->position));
    m_roadChanged = true;
    return true;
}

SGamePoint* CField::GetPoint(int id) const {
    if (id < 0 || id >= static_cast<int>(m_points.size())) {
        ReportError("Field: no road point " + std::to_string(id) + " (the level has " +
                    std::to_string(m_points.size()) + ")");
        return nullptr;
    }
    return m_points[id];
}

void CField::AddObject(IFieldObject* object) {
    if (!object) return;
    // The place in this list becomes the object's number in the road graph, which is why the road
    // counts as changed.
    m_objects.push_back(object);
    if (object->GetObjectClass() == 1) m_buildings.push_back(object);
    m_roadChanged = true;
}

void CField::AddQuestObject(IFieldObject* object) {
    if (object) m_questObjects.push_back(object);
}

void CField::RemoveQuestObject(IFieldObject* object) {
    auto it = std::find(m_questObjects.begin(), m_questObjects.end(), object);
    // Takes out the first match only; an object added twice stays listed once.
    if (it != m_questObjects.end()) m_questObjects.erase(it);
}

// Returns the first free worker in list order, wherever it stands; FindNearestFreeWorker is the
// one that weighs the way.
IFieldPerson* CField::FindFreeWorker() const {
    for (IFieldPerson* worker : m_workers)
        if (worker && worker->GetJob() != 0 && worker->IsFree()) return worker;
    return nullptr;
}

void CField::SetWorkersSkin(const std::string& screenFile) {
    for (IFieldPerson* worker : m_workers)
        if (worker) worker->ChangeSkin(screenFile);
}

// Visibility alone is not enough: a guard whose alpha is at or below the threshold does not count
// as on the road.
bool CField::IsGuardOnRoad() const {
    for (const CBaseWidget* guard : m_guards)
        if (guard && guard->IsVisible() && static_cast<float>(guard->GetColor().GetA()) > kGuardAlphaThreshold)
            return true;
    return false;
}

// Sets the road position, the screen position and the home together so that they agree. The layer
// is y without its fraction, so 312.7 gives layer 312 and a person with a larger y gets a higher
// layer.
void CField::PlaceOnPoint(IFieldPerson& person, SGamePoint& point) {
    CBaseWidget* widget = person.GetWidget();
    person.SetCurrentPointId(point.id);
    widget->SetPosition(point.position);
    person.SetHomePoint(&point);
    // SetLayer re-sorts a parent that keeps its children sorted.
    widget->SetLayer(static_cast<int32_t>(point.position.y));
}

IFieldPerson* CField::CreatePerson(const char* type) {
    CBaseWidget* widget = QVX::stratum::ui::CWidgetTypeFactory::GetInstance().CreateByName(type);
    if (!widget) return nullptr;
    auto* person = dynamic_cast<IFieldPerson*>(widget);
    if (!person) {
        ReportError(std::string("Field: the widget type \"") + type + "\" is not a person");
        // A widget of the wrong type is destroyed here, and the failed cast makes the function
        // return null.
        widget->Destroy();
    }
    return person;
}

// The operation name serves the log text only; callers stop on null.
SGamePoint* CField::RoadPointOf(IFieldObject* building, const char* operation) {
    if (!building) {
        ReportError(std::string("Field: ") + operation + " without a building");
        return nullptr;
    }
    SGamePoint* point = building->GetPoint();
    if (!point)
        ReportError(std::string("Field: ") + operation + ": the building \"" + building->GetResourceId() +
                    "\" has no road point");
    return point;
}

void CField::AddToFieldLayer(IFieldPerson& person) {
    if (m_fieldLayer)
        m_fieldLayer->AddChild(person.GetWidget());
    else
        ReportError("Field: no field layer for the new person");
}

void CField::SpawnFrenky(IFieldObject* warriorBuilding) {
    // The point is looked up before anything is created, so a building without one leaves no stray
    // person and m_frenky unchanged.
    SGamePoint* point = RoadPointOf(warriorBuilding, "SpawnFrenky");
    if (!point) return;
    IFieldPerson* frenky = CreatePerson(kFrenkyType);
    if (!frenky) return;
    m_frenky = frenky;
    PlaceOnPoint(*frenky, *point);
    // Starts inactive and hidden, unlike PlaceActiveFrenky, which shows the person at once.
    frenky->SetActivated(false);
    CBaseWidget* widget = frenky->GetWidget();
    widget->SetVisible(false);
    widget->SetColor(QVX::Color(kOpaqueWhite), true);
    AddToFieldLayer(*frenky);
    m_frenkyPoint = point;
    frenky->SetJob(kFrenkyJob);
}

// The shared part of both activations, which differ only in how the person appears. Null means
// nothing was placed, and callers have to check for it.
IFieldPerson* CField::PlaceActiveFrenky(SGamePoint* point, const char* operation) {
    if (!point) {
        ReportError(std::string("Field: ") + operation + " without a point");
        return nullptr;
    }
    IFieldPerson* frenky = CreatePerson(kFrenkyType);
    if (!frenky) return nullptr;
    m_frenky = frenky;
    PlaceOnPoint(*frenky, *point);
    frenky->SetActivated(true);
    frenky->ShowActiveLook();
    frenky->GetWidget()->SetColor(QVX::Color(kOpaqueWhite), true);
    AddToFieldLayer(*frenky);
    m_frenkyPoint = point;
    frenky->SetJob(kFrenkyJob);
    return frenky;
}

void CField::ActivateFrenky(SGamePoint* point) {
    IFieldPerson* frenky = PlaceActiveFrenky(point, "ActivateFrenky");
    if (!frenky) return;
    CBaseWidget* widget = frenky->GetWidget();
    // PlaceActiveFrenky leaves the person opaque, so the opacity drops to zero before the fade
    // brings it up.
    widget->SetOpacity(0.0f);
    using namespace QVX::stratum::helpers;
    CActionQueue* fade = CActionQueue::Create();
    // A negative delay means "the duration".
    fade->AddAction(CShowAction::Create(widget, 0, kFrenkyFadeSeconds, -1.0f));
    // The fade hangs under the person it changes, so it belongs to that widget and not to the
    // field.
    widget->AddChild(fade);
}

void CField::ActivateFrenkyFast(SGamePoint* point) {
    IFieldPerson* frenky = PlaceActiveFrenky(point, "ActivateFrenkyFast");
    if (frenky) frenky->GetWidget()->SetOpacity(255.0f);
}

// Covers both starts: activated the master shows its active look, otherwise it stands on its point
// unseen.
void CField::SpawnMaster(IFieldObject* masterBuilding, bool activate) {
    SGamePoint* point = RoadPointOf(masterBuilding, "SpawnMaster");
    if (!point) return;
    IFieldPerson* master = CreatePerson(kMasterType);
    if (!master) return;
    m_master = master;
    PlaceOnPoint(*master, *point);
    master->SetActivated(activate);
    CBaseWidget* widget = master->GetWidget();
    if (activate)
        master->ShowActiveLook();
    else
        widget->SetVisible(false);
    widget->SetColor(QVX::Color(kOpaqueWhite), true);
    AddToFieldLayer(*master);
    m_masterPoint = point;
    master->SetJob(kMasterJob);
}

void CField::RefreshMarks(int value) {
    // 1 after a change of the stock or the inventory: a building that becomes payable bursts.
    for (IFieldObject* object : m_objects)
        if (object && object->GetObjectClass() == 1) object->UpdateReadyMarks(value != 0);
    // Only the yes or no of the check is used here. The list is emptied for each object, so one
    // quest's entries do not run into the next.
    MissingList missing;
    for (IFieldObject* object : m_questObjects) {
        CQuestMark* mark = object ? object->GetQuestMark() : nullptr;
        if (!mark) continue;
        missing.clear();
        if (object->PayRequirements(missing, true))
            mark->SetReady();
        else
            mark->SetUnready();
    }
}

// True only while the key is held and the cheats setting is on. The setting is tested first, so a
// missing input service is reported only when cheats are on.
bool CField::IgnoreBlockers() const {
    QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    bool cheats = false;
    if (config) config->GetBool("cheats", cheats);
    if (!cheats) return false;
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    if (!input) {
        QVX::SEngineServices::ReportMissing("input service", "the cheats' S key not read");
        return false;
    }
    return input->IsKeyDown(kIgnoreBlockersKey);
}

void CField::RebuildRoadGraph() {
    m_graph.Clear();
    // All points go in before the first link, because a link may lead to a point later in the
    // list. They are added in list order, so their graph numbers match their ids.
    for (size_t i = 0; i < m_points.size(); ++i) m_graph.AddPoint();
    for (const SGamePoint* point : m_points) {
        // Neighbours and distances are read in pairs, so the shorter list sets the limit: three
        // neighbours with two distances give two links.
        const size_t count = std::min(point->neighbours.size(), point->distances.size());
        if (count != point->neighbours.size())
            ReportError("Field: road point " + std::to_string(point->id) + " has " +
                        std::to_string(point->neighbours.size()) + " neighbours but " +
                        std::to_string(point->distances.size()) + " distances; the rest are left out");
        for (size_t k = 0; k < count; ++k) {
            const SGamePoint* to = point->neighbours[k];
            // A link back to the point itself never lies on a route: no route visits a point twice.
            if (to && to != point) m_graph.AddLink(point->id, to->id, point->distances[k]);
        }
    }
    for (const IFieldObject* object : m_objects) {
        const SGamePoint* point = object->GetPoint();
        // An object without a point is still added, with -1, since leaving it out would shift the
        // numbers of those after it.
        m_graph.AddObject(point ? point->id : -1, object->IsAvailable());
    }
    m_roadChanged = false;
}

// Rebuilds the graph when the road was marked as changed or an object's point differs from the one
// the graph holds; otherwise it refreshes the availability flags alone.
void CField::SyncRoadGraph() {
    if (!m_roadChanged) {
        // The loader gives objects on links their points after adding them.
        for (size_t i = 0; i < m_objects.size(); ++i) {
            const SGamePoint* point = m_objects[i]->GetPoint();
            // No point, or one the graph does not know, is compared as -1, the number
            // RebuildRoadGraph passes for an object without a point.
            const int id = point && m_graph.IsPoint(point->id) ? point->id : -1;
            if (id != m_graph.GetObjectPoint(static_cast<int>(i))) {
                m_roadChanged = true;
                break;
            }
        }
    }
    if (m_roadChanged) {
        RebuildRoadGraph();
        return;
    }
    // Availability can change without marking the road, so it is copied before every search.
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_graph.SetObjectAvailable(static_cast<int>(i), m_objects[i]->IsAvailable());
}

// Ids outside the list are logged and give an empty route. The result is a copy of the member
// buffer, so a later search does not alter a route already handed out.
std::vector<int32_t> CField::FindPath(int32_t start, int32_t goal) {
    const int count = static_cast<int>(m_points.size());
    if (start < 0 || start >= count || goal < 0 || goal >= count) {
        ReportError("Field: no route from road point " + std::to_string(start) + " to " + std::to_string(goal) +
                    ": the level has points 0 to " + std::to_string(count - 1));
        return {};
    }
    SyncRoadGraph();
    m_search.FindPath(start, goal, m_route, IgnoreBlockers());
    return m_route;
}

IFieldPerson* CField::FindNearestFreeWorker(IFieldObject* object) {
    // Without a target there is no distance to compare, so the first free worker will do.
    if (!object) return FindFreeWorker();
    const SGamePoint* goal = object->GetPoint();
    if (!goal) {
        ReportError("Field: no worker can reach \"" + object->GetResourceId() + "\": it has no road point");
        return nullptr;
    }
    // The two lists run in step: the search picks an index in the points, and the same index finds
    // the worker. With the first of three workers busy, index 1 means the third.
    m_candidates.clear();
    m_workerPoints.clear();
    for (IFieldPerson* worker : m_workers) {
        if (!worker || worker->GetJob() == 0 || !worker->IsFree()) continue;
        m_candidates.push_back(worker);
        m_workerPoints.push_back(worker->GetCurrentPointId());
    }
    if (m_candidates.empty()) return nullptr;
    SyncRoadGraph();
    const int chosen = m_search.FindNearestWorker(goal->id, m_workerPoints, IgnoreBlockers());
    return chosen >= 0 ? m_candidates[chosen] : nullptr;
}

IFieldObject* CField::GetLastBlocker() const {
    const int index = m_search.GetLastBlocker();
    // The number is the object's index in the list, as given when the graph was built; one outside
    // the list gives null.
    return index >= 0 && index < static_cast<int>(m_objects.size()) ? m_objects[index] : nullptr;
}
