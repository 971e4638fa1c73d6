
#include <algorithm>
#include <stdexcept>
#include <string>

#include "gameplay/Field.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/WidgetRegistry.h"
#include "objects/BasePathObject.h"
#include "objects/FunicularBuilding.h"
#include "persons/Person.h"
#include "scripting/Binder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CBinder;

// Throws, which the binder turns into a script error, unless the object is a funicular.
CFunicularBuilding& FunicularOf(CBasePathObject* object, const char* method) {
    if (!object) throw std::runtime_error(std::string(method) + ": no object");
    auto* funicular = dynamic_cast<CFunicularBuilding*>(object);
    if (!funicular)
        throw std::runtime_error(std::string(method) + ": '" + object->GetResourceId() + "' is not a funicular");
    return *funicular;
}

// Scripts write the record's pointers freely: an end counts only while it is a road point of
// the level being played, found by its address, so a point of a closed level is never read.
bool IsRoadPoint(const SGamePoint* point) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!point || !scene) return false;
    const auto& points = scene->GetField().GetPoints();
    return std::find(points.begin(), points.end(), point) != points.end();
}

// The building may have been released since a script stored it: only a live widget that is
// a path object at that address is used.
bool IsLiveObject(const CBasePathObject* building) {
    if (!building) return false;
    // By address only: the pointer is not used as an object until the registry vouches for it
    // (the widget is the path object's first base).
    const auto* widget = reinterpret_cast<const QVX::stratum::ui::CBaseWidget*>(building);
    if (!QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(widget)) return false;
    return dynamic_cast<const CBasePathObject*>(widget) == building;
}

}  // namespace

void CGameLuaHelper::CreateFunicularPoint(const std::string& name) {
    // In place: a reference a script took earlier reads the new record.
    m_funicularPoints[name] = CFunicularPoint();
}

CFunicularPoint* CGameLuaHelper::GetFunicularPoint(const std::string& name) { return &m_funicularPoints[name]; }

void CGameLuaHelper::InitFuniculars(CBasePathObject* object) { FunicularOf(object, "InitFuniculars").CreateWagons(); }

void CGameLuaHelper::StartFunicular(CPerson* person) {
    if (!person) throw std::runtime_error("StartFunicular: no person");
    const int here = person->GetCurrentPointId();
    for (const auto& [name, link] : m_funicularPoints) {
        const bool firstSet = IsRoadPoint(link.p1);
        const bool secondSet = IsRoadPoint(link.p2);
        const bool atFirst = firstSet && link.p1->id == here;
        const bool atSecond = !atFirst && secondSet && link.p2->id == here;
        if (!atFirst && !atSecond) continue;
        if (!link.building) return;
        if (!IsLiveObject(link.building))
            throw std::runtime_error("StartFunicular: the building of link '" + name + "' is gone");
        CFunicularBuilding& funicular = FunicularOf(link.building, "StartFunicular");
        if (atFirst) {
            if (!secondSet) throw std::runtime_error("StartFunicular: link '" + name + "' has no second point");
            funicular.CarryPerson(link.p1Pos, link.p2Pos, link.p2->id, person);
        } else {
            if (!firstSet) throw std::runtime_error("StartFunicular: link '" + name + "' has no first point");
            funicular.CarryPerson(link.p2Pos, link.p1Pos, link.p1->id, person);
        }
        return;
    }
}

void CGameLuaHelper::ClearFunicularPoints() {
    CBinder& binder = CBinder::GetInstance();
    for (const auto& entry : m_funicularPoints) binder.ObjectDestroyed(&entry.second);
    m_funicularPoints.clear();
}

