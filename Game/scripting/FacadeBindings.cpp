/*
 * Builds the level helper's script interface: one registration call binds the helper's own member
 * functions and the free functions here under the names scripts use. The free functions ignore the
 * helper they receive and look up the current scene, its field and managers, the profile or a
 * shared window on each call, so no level object is kept between calls. Calls that need a level
 * throw when none is played, calls that record progress log an error and do nothing without a
 * profile, and the casts give null for an object of another type.
 */
#include "scripting/FacadeBindings.h"

#include <stdexcept>
#include <string>

#include "core/Logger.h"
#include "gameplay/BoosterWindow.h"
#include "gameplay/Field.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/TutorialWindow.h"
#include "objects/BasePathObject.h"
#include "objects/IfritPathObject.h"
#include "objects/MainBuilding.h"
#include "objects/Market.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "persons/Guard.h"
#include "persons/Morvane.h"
#include "persons/Mummy.h"
#include "persons/Person.h"
#include "persons/WalkingNPC.h"
#include "scripting/FunicularPoint.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::ui::CBaseWidget;

// The comic plays above everything else of the scene.
constexpr int32_t kComicsLayer = 1410065407;

// Bound as the class creator below: a script that constructs a helper gets the shared instance,
// not a fresh object with state of its own.
CGameLuaHelper* MakeHelper() { return CGameLuaHelper::GetInstance(); }

// A title or map snippet, or a callback left over from a closed level, has no scene: the
// script fails naming the method instead of the game reading a null scene.
CSceneDuskmoor& PlayedScene(const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error(std::string(method) + ": no level is being played");
    return *scene;
}

// Throws unless the point is one of the level's road points: a script-made point is not part
// of the road and a companion or a special point there would never be reached.
CField& FieldOfRoadPoint(SGamePoint* point, const char* method) {
    // The method name is passed on, so a missing level is reported under the script call that was
    // made, not under this check.
    CField& field = PlayedScene(method).GetField();
    const auto& points = field.GetPoints();
    // The order matters: null first, then the range, and only then the index. In a level of 40
    // points, id 40 is out of range; id 5 passes if slot 5 holds this same pointer, while another
    // point object that merely carries id 5 is refused.
    if (!point || point->id < 0 || static_cast<size_t>(point->id) >= points.size() ||
        points[static_cast<size_t>(point->id)] != point)
        throw std::runtime_error(std::string(method) + ": not a road point of the level");
    return field;
}

// Can return null, so callers test the result before use. The problem is logged instead of thrown,
// which lets the level script run on when there is no profile to write to.
IGameProfile* ProfileInUse(const char* method) {
    IGameProfile* profile = IGameProfile::GetCurrent();
    if (!profile) QVX::GetLog().WriteError(std::string(method) + ": no player profile; nothing is recorded");
    return profile;
}

// Two different failures are told apart in the message: no level at all, thrown by PlayedScene,
// and a level that has no booster manager.
CGameBoosterManager& Boosters(const char* method) {
    CGameBoosterManager* manager = PlayedScene(method).GetBoosterManager();
    if (!manager) throw std::runtime_error(std::string(method) + ": the level has no booster manager");
    return *manager;
}

// ---- the methods that are not the helper's own members ----

CBaseWidget* GetSceneContainer(CGameLuaHelper*) { return PlayedScene("GetSceneContainer").GetSceneContainer(); }

void SetSkin(CGameLuaHelper*, const std::string& name) { PlayedScene("SetSkin").GetField().SetSkin(name); }

// A checked cast: null comes back both for a null object and for one that is not a market, so a
// script can use the result as a type test.
CMarket* ToMarket(CGameLuaHelper*, CBasePathObject* object) { return dynamic_cast<CMarket*>(object); }

CIfritPathObject* ToIfrit(CGameLuaHelper*, CBasePathObject* object) {
    return dynamic_cast<CIfritPathObject*>(object);
}

// Like the casts above, it needs no level and never throws; the object passed in is not changed.
CMainBuilding* ToMainBuilding(CGameLuaHelper*, CBasePathObject* object) {
    return dynamic_cast<CMainBuilding*>(object);
}

void AddFoundCat(CGameLuaHelper*, const std::string& id) {
    if (IGameProfile* profile = ProfileInUse("AddFoundCat")) profile->AddFoundCat(id);
}

void AddFoundPrincessPicture(CGameLuaHelper*, const std::string& id) {
    if (IGameProfile* profile = ProfileInUse("AddFoundPrincessPicture")) profile->AddFoundPrincessPicture(id);
}

void AddFoundShoe(CGameLuaHelper*, const std::string& id) {
    if (IGameProfile* profile = ProfileInUse("AddFoundShoe")) profile->AddFoundShoe(id);
}

void SetWorkersSkin(CGameLuaHelper*, const std::string& name) {
    PlayedScene("SetWorkersSkin").GetField().SetWorkersSkin(name);
}

// The amount is added to the trophy's progress as given, with no range check here, so its sign and
// size are up to the script and the profile.
void ProgressTrophy(CGameLuaHelper*, const std::string& id, int amount) {
    if (IGameProfile* profile = ProfileInUse("ProgressTrophy")) profile->AddTrophyProgress(id, amount);
}

// The window presents the booster, the booster becomes available, and the window comes up in
// the scene's windows layer (once: a second activation finds it there already).
void ActivateBooster(CGameLuaHelper*, const std::string& id) {
    // The manager and the layer are both fetched before the window is touched. If either lookup
    // throws, the shared window keeps its content and its parent, and no booster becomes
    // available.
    CGameBoosterManager& manager = Boosters("ActivateBooster");
    CBaseWidget* layer = PlayedScene("ActivateBooster").GetWindowsLayer();
    CBoosterWindow* window = CBoosterWindow::GetShared();
    window->ShowBooster(id);
    manager.ActivateBooster(id);
    // Without a windows layer the window is not moved: it keeps the parent it has, and the call to
    // show it still follows.
    if (layer && window->GetParent() != layer) {
        // The run's window left with an earlier level's scene or sits elsewhere.
        if (CBaseWidget* parent = window->GetParent()) parent->RemoveChild(window);
        layer->AddChild(window);
    }
    // Shown last, when its content is set and it already sits in the layer.
    window->Show();
}

void UnwearBooster(CGameLuaHelper*, const std::string& id) { Boosters("UnwearBooster").UnwearBooster(id); }

void WearBooster(CGameLuaHelper*, const std::string& id) { Boosters("WearBooster").WearBooster(id); }

void RunComics(CGameLuaHelper*, const std::string& name) {
    // Fetched before the comic is made, so that a missing level throws while there is no new
    // widget that would be left without a parent.
    CSceneDuskmoor& scene = PlayedScene("RunComics");
    // The comics player is a hook that may be unset. That case and a player that returns null both
    // stop the script with the comic's name in the message, before the scene is changed.
    const auto& create = SFrontEndWindows::Get().createComics;
    if (!create) throw std::runtime_error("RunComics: no comics player here; '" + name + "' is not played");
    CBaseWidget* comics = create(name);
    if (!comics) throw std::runtime_error("RunComics: the comic '" + name + "' could not be made");
    // Set before the comic joins the scene, so it never sits there at another layer.
    comics->SetLayer(kComicsLayer);
    scene.AddChild(comics);
}

void ShowTutorial(CGameLuaHelper*, int step, CBaseWidget* target) {
    // Called for its check alone and the scene is dropped: it throws when no level is played,
    // before the shared tutorial window is reached. The other tutorial calls open the same way.
    PlayedScene("ShowTutorial");
    // ShowTutorialWithNext makes this same call with the script's own step in place of the -1.
    CTutorialWindow::GetInstance()->ShowStep(step, target, -1);
}

void HideCurrentTutorial(CGameLuaHelper*) {
    PlayedScene("HideCurrentTutorial");
    CTutorialWindow::GetInstance()->HideCurrentStep();
}

// The check returns the field that owns the point, so the point and the field it is handed to
// belong to the same level.
void ActivateFrenky(CGameLuaHelper*, SGamePoint* point) {
    FieldOfRoadPoint(point, "ActivateFrenky").ActivateFrenky(point);
}

void ActivateFrenkyFast(CGameLuaHelper*, SGamePoint* point) {
    FieldOfRoadPoint(point, "ActivateFrenkyFast").ActivateFrenkyFast(point);
}

void ShowTutorialWithNext(CGameLuaHelper*, int step, CBaseWidget* target, int next) {
    PlayedScene("ShowTutorialWithNext");
    CTutorialWindow::GetInstance()->ShowStep(step, target, next);
}

// Scripts pair it with HideCurrentTutorial: the step is forgotten, nothing fades.
void HideTutorial(CGameLuaHelper*) {
    PlayedScene("HideTutorial");
    // Clears the step, where HideCurrentTutorial asks the window to hide it; the two are separate
    // calls on the window, and a script may make both.
    CTutorialWindow::GetInstance()->ClearStep();
}

void UnlockCraft(CGameLuaHelper*, int profession, int recipe) {
    // A level can be played without crafting, so the manager is tested apart from the scene.
    // Profession and recipe go to it unchecked.
    CGameCraftManager* craft = PlayedScene("UnlockCraft").GetCraftManager();
    if (!craft) throw std::runtime_error("UnlockCraft: the level has no crafting panel");
    craft->UnlockRecipe(profession, recipe);
}

// Answers false when there is no profile, without a log entry or an error, and needs no level, so
// a script can ask at any time.
bool IsRelaxedMode(CGameLuaHelper*) {
    IGameProfile* profile = IGameProfile::GetCurrent();
    return profile && profile->GetMode() == IGameProfile::kRelaxedMode;
}

}  // namespace

// Adds to the script class named CGameLuaHelper, the name RegisterBoosterBindings and
// RegisterCompanionBindings also use. The booster and Frenky methods are bound there too, from
// functions of their own, so a change to one of them here does not carry over. The names in quotes
// are what level scripts call; renaming one breaks those scripts, while renaming the C++ function
// behind it does not.
void RegisterFacadeBindings() {
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper")
        .Creator(&MakeHelper)
        .Method("RegisterObject", &CGameLuaHelper::RegisterObject)
        .Method("SetHousePoint", &CGameLuaHelper::SetHousePoint)
        .Method("SetMorvanePoint", &CGameLuaHelper::SetMorvanePoint)
        .Method("SetFinishPoint", &CGameLuaHelper::SetFinishPoint)
        .Method("Finish", &CGameLuaHelper::Finish)
        .Method("SetManualFinish", &CGameLuaHelper::SetManualFinish)
        .Method("GetSceneContainer", &GetSceneContainer)
        .Method("SetJumpPoint", &CGameLuaHelper::SetJumpPoint)
        .Method("SetLadderPoint", &CGameLuaHelper::SetLadderPoint)
        .Method("InitResources", &CGameLuaHelper::InitResources)
        .Method("SetSkin", &SetSkin)
        .Method("ToMarket", &ToMarket)
        .Method("ToMorvane", &CGameLuaHelper::ToMorvane)
        .Method("ToIfrit", &ToIfrit)
        .Method("ToScripted", &CGameLuaHelper::ToScripted)
        .Method("ToSearchPlace", &CGameLuaHelper::ToSearchPlace)
        .Method("ToMainBuilding", &ToMainBuilding)
        .Method("CreateGuardian", &CGameLuaHelper::CreateGuardian)
        .Method("GetGuardian", &CGameLuaHelper::GetGuardian)
        .Method("CreateMummy", &CGameLuaHelper::CreateMummy)
        .Method("GetMummy", &CGameLuaHelper::GetMummy)
        .Method("AddFoundCat", &AddFoundCat)
        .Method("AddFoundPrincessPicture", &AddFoundPrincessPicture)
        .Method("AddFoundShoe", &AddFoundShoe)
        .Method("SetWorkersSkin", &SetWorkersSkin)
        .Method("CreateFunicularPoint", &CGameLuaHelper::CreateFunicularPoint)
        .Method("GetFunicularPoint", &CGameLuaHelper::GetFunicularPoint)
        .Method("InitFuniculars", &CGameLuaHelper::InitFuniculars)
        .Method("CreateWalkingNPC", &CGameLuaHelper::CreateWalkingNPC)
        .Method("GetWalkingNPC", &CGameLuaHelper::GetWalkingNPC)
        .Method("GetMorvane", &CGameLuaHelper::GetMorvane)
        .Method("ChangeMorvaneSkin", &CGameLuaHelper::ChangeMorvaneSkin)
        .Method("ProgressTrophy", &ProgressTrophy)
        .Method("ActivateBooster", &ActivateBooster)
        .Method("UnwearBooster", &UnwearBooster)
        .Method("WearBooster", &WearBooster)
        .Method("RunComics", &RunComics)
        .Method("ShowTutorial", &ShowTutorial)
        .Method("HideCurrentTutorial", &HideCurrentTutorial)
        .Method("ActivateFrenky", &ActivateFrenky)
        .Method("ActivateFrenkyFast", &ActivateFrenkyFast)
        .Method("ShowTutorialWithNext", &ShowTutorialWithNext)
        .Method("HideTutorial", &HideTutorial)
        .Method("StartFunicular", &CGameLuaHelper::StartFunicular)
        .Method("UnlockCraft", &UnlockCraft)
        .Method("IsRelaxedMode", &IsRelaxedMode);
}
