
/*
 * Places guards, mummies and walking NPCs on the current level's field layer and keeps them by
 * name, one table per class. A Create call places a new person each time and points the name at
 * it, while a Get call places one only when the name has no live person. Both go through PlaceNew,
 * so either throws when no level is being played.
 */
#include <stdexcept>
#include <string>

#include "gameplay/Field.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "scripting/GameLuaHelper.h"

namespace {


// A new person of the class on the level's object layer; without a level a script error.
template <class T>
T* PlaceNew(const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    QVX::stratum::ui::CBaseWidget* layer = scene ? scene->GetField().GetFieldLayer() : nullptr;
    if (!layer) throw std::runtime_error(std::string(method) + ": no level is being played");
    T* person = T::Create();
    layer->AddChild(person);
    return person;
}

template <class T>
T* Kept(std::map<std::string, CWidgetRef<T>>& table, const std::string& name, const char* method) {
    const auto it = table.find(name);
    // A name can outlast its person: when its reference yields null, it counts as missing and gets
    // a new person below.
    if (it != table.end())
        if (T* person = it->second.Get()) return person;
    T* person = PlaceNew<T>(method);
    table[name].Set(person);
    return person;
}

}  // namespace

void CGameLuaHelper::CreateGuardian(const std::string& name) { m_guards[name].Set(PlaceNew<CGuard>("CreateGuardian")); }

CGuard* CGameLuaHelper::GetGuardian(const std::string& name) { return Kept(m_guards, name, "GetGuardian"); }

void CGameLuaHelper::CreateMummy(const std::string& name) { m_mummies[name].Set(PlaceNew<CMummy>("CreateMummy")); }

CMummy* CGameLuaHelper::GetMummy(const std::string& name) { return Kept(m_mummies, name, "GetMummy"); }

void CGameLuaHelper::CreateWalkingNPC(const std::string& name) {
    m_walkingNPCs[name].Set(PlaceNew<CWalkingNPC>("CreateWalkingNPC"));
}

CWalkingNPC* CGameLuaHelper::GetWalkingNPC(const std::string& name) {
    return Kept(m_walkingNPCs, name, "GetWalkingNPC");
}

// Drops the names only; the next Get of a cleared name places a new person.
void CGameLuaHelper::ClearScriptPersons() {
    m_guards.clear();
    m_mummies.clear();
    m_walkingNPCs.clear();
}

