#include "scripting/FunicularBindings.h"

#include <stdexcept>
#include <string>

#include "gameplay/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/FunicularBuilding.h"
#include "persons/Person.h"
#include "scripting/Binder.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CBinder;
using QVX::stratum::scripting::CClassBuilder;

// Throws, which the binder turns into a script error, unless the object is a funicular.
CFunicularBuilding& FunicularOf(CBasePathObject* object, const char* method) {
    if (!object) throw std::runtime_error(std::string(method) + ": no object");
    auto* funicular = dynamic_cast<CFunicularBuilding*>(object);
    if (!funicular)
        throw std::runtime_error(std::string(method) + ": '" + object->GetResourceId() + "' is not a funicular");
    return *funicular;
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
        const bool atFirst = link.p1 && link.p1->id == here;
        const bool atSecond = !atFirst && link.p2 && link.p2->id == here;
        if (!atFirst && !atSecond) continue;
        if (!link.building) return;
        CFunicularBuilding& funicular = FunicularOf(link.building, "StartFunicular");
        if (atFirst) {
            if (!link.p2) throw std::runtime_error("StartFunicular: link '" + name + "' has no second point");
            funicular.CarryPerson(link.p1Pos, link.p2Pos, link.p2->id, person);
        } else {
            if (!link.p1) throw std::runtime_error("StartFunicular: link '" + name + "' has no first point");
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

void RegisterFunicularBindings() {
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper")
        .Method("CreateFunicularPoint", &CGameLuaHelper::CreateFunicularPoint)
        .Method("GetFunicularPoint", &CGameLuaHelper::GetFunicularPoint)
        .Method("InitFuniculars", &CGameLuaHelper::InitFuniculars)
        .Method("StartFunicular", &CGameLuaHelper::StartFunicular);
}
