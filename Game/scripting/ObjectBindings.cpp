// g_GameHelper's casts to the scripted object, the search place and the hero, and its hero calls.
#include <stdexcept>
#include <string>

#include "gameplay/Field.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/SceneDuskmoor.h"
#include "objects/BasePathObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "persons/Morvane.h"
#include "persons/Person.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::ui::CBaseWidget;

// Null for a missing scene, a field without a hero or a hero whose widget is not a CMorvane;
// callers can't tell these apart.
CMorvane* HeroOfTheField() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    IFieldPerson* hero = scene ? scene->GetField().GetMorvane() : nullptr;
    return hero ? dynamic_cast<CMorvane*>(hero->GetWidget()) : nullptr;
}

}  // namespace

CScriptedObject* CGameLuaHelper::ToScripted(CBasePathObject* object) { return dynamic_cast<CScriptedObject*>(object); }

CSearchPlaceObject* CGameLuaHelper::ToSearchPlace(CBasePathObject* object) {
    return dynamic_cast<CSearchPlaceObject*>(object);
}

// Both tests must pass: a person whose type is not Type_Morvane gives null even if its class would
// fit. A null object fails the first cast and comes back as null.
CMorvane* CGameLuaHelper::ToMorvane(CBaseWidget* object) {
    auto* person = dynamic_cast<CPerson*>(object);
    if (!person || person->GetPersonType() != CPerson::Type_Morvane) return nullptr;
    return dynamic_cast<CMorvane*>(person);
}

// Returns null without a hero, where ChangeMorvaneSkin throws.
CMorvane* CGameLuaHelper::GetMorvane() { return HeroOfTheField(); }

void CGameLuaHelper::ChangeMorvaneSkin(const std::string& name) {
    CMorvane* hero = HeroOfTheField();
    // Also reached when no level is being played, with the same message.
    if (!hero) throw std::runtime_error("ChangeMorvaneSkin: the level has no hero");
    hero->ChangeSkin(name);
}

