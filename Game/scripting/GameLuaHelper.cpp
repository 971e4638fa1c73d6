/*
 * Runs the level's Lua and keeps what scripts can reach in step with the scene being played. One
 * helper is made on first use and installed as the runner of level and person scripts; the classes
 * are bound later, by GetInstance or by the first ResetLevel. ResetLevel points the per-level
 * globals at the current scene, then drops the previous level's names and script-made records, and
 * LevelSceneGone clears globals and names when that scene goes. The Run methods choose the class
 * under which a script sees its object, and the point setters check their pointer before anything
 * changes.
 */
#include "scripting/GameLuaHelper.h"

#include <stdexcept>

#include <lua.hpp>

#include "core/Logger.h"
#include "gameplay/DialogWindow.h"
#include "gameplay/Field.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameTasks.h"
#include "gameplay/SceneDuskmoor.h"
#include "objects/BasePathObject.h"
#include "persons/Person.h"
#include "scripting/Binder.h"
#include "scripting/ClassBuilder.h"
#include "scripting/FacadeBindings.h"
#include "scripting/GameClassBindings.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptRecords.h"

namespace {

using QVX::stratum::scripting::CBinder;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;

// A per-level global: nil for a null part, and nil while its class has no binding in this
// build (the value could not be pushed and every level load would print the failure).
template <class T>
void SetLevelGlobal(const char* name, T* object) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    if (!QVX::stratum::scripting::ClassOf<T>()) object = nullptr;
    scripts.SetGlobal<T>(name, object);
}

// Must list each global ResetLevel sets, g_Array included. One left out would keep its old value
// after LevelSceneGone, when its object may be gone.
constexpr const char* kLevelGlobals[] = {"g_ActionManager",  "g_Tasks",     "g_DialogWindow", "g_UpdateContainer",
                                         "g_BlockedUpdateContainer", "g_Inventory", "g_SceneContainer", "g_Array"};

// Throws, which the binder turns into a script error, unless the point is one of the current
// level's road points: a script-made point would be collected under the field.
CField& FieldOfRoadPoint(SGamePoint* point, const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error(std::string(method) + ": no level is being played");
    CField& field = scene->GetField();
    const auto& points = field.GetPoints();
    // A road point's id is also its index in the field. A point with id 3 passes only if the field
    // has at least four points and the one at index 3 has this very address, so a script-made
    // point with id 3 is refused. The range tests must stay ahead of the indexing.
    if (!point || point->id < 0 || static_cast<size_t>(point->id) >= points.size() || points[point->id] != point)
        throw std::runtime_error(std::string(method) + ": not a road point of the level");
    return field;
}

// Asks only for a point, not for a road point: the callers write its type and the field stores no
// pointer to it, so one made by a script is accepted as well.
SGamePoint& CheckedPoint(SGamePoint* point, const char* method) {
    if (!point) throw std::runtime_error(std::string(method) + ": no point");
    return *point;
}

}  // namespace

// The static initialiser runs once, so the helper is installed under both interfaces a single
// time. It binds nothing, which lets InstallScriptRunner run before the classes are needed.
CGameLuaHelper* CGameLuaHelper::Made() {
    static CGameLuaHelper* instance = [] {
        auto* made = new CGameLuaHelper();
        ILevelScripts::Install(made);
        IPersonScripts::Install(made);
        return made;
    }();
    return instance;
}

CGameLuaHelper* CGameLuaHelper::GetInstance() {
    CGameLuaHelper* helper = Made();
    helper->RegisterClasses();
    return helper;
}

void CGameLuaHelper::InstallScriptRunner() { Made(); }

void CGameLuaHelper::RegisterClasses() {
    if (m_classesRegistered) return;
    // Set before the groups run, so a call that comes back here while they are binding returns at
    // once and binds nothing twice.
    m_classesRegistered = true;
    RegisterRecordClasses();
    RegisterFacadeBindings();
    RegisterWindowClasses();
    RegisterFieldObjectClasses();
    RegisterPersonClasses();
    SetNumericGlobals();
    RegisterGameplayClasses();

    CScriptManager& scripts = CScriptManager::GetInstance();
    if (!scripts.GetState()) {
        QVX::GetLog().WriteError("Game scripts: the script manager has no state; g_GameHelper is not set");
        return;
    }
    // Comes last because the value can be pushed only once its class is bound, which
    // RegisterFacadeBindings has done by now.
    scripts.SetGlobal("g_GameHelper", this);
}

void CGameLuaHelper::ReleaseScriptRecords() { CScriptRecords::GetInstance().Release(); }

void CGameLuaHelper::ResetLevel() {
    // The first level load binds the game's classes.
    RegisterClasses();
    CScriptManager& scripts = CScriptManager::GetInstance();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // Remembered so that LevelSceneGone can tell this scene from others; null when no level is
    // being played.
    m_levelScene = scene;
    // The type argument, not the getter's return type, decides the class a script sees: the three
    // containers go out as plain CBaseWidget.
    SetLevelGlobal<CGameActionManager>("g_ActionManager", CGameActionManager::GetInstance());
    SetLevelGlobal<CGameTasks>("g_Tasks", scene ? scene->GetTasks() : nullptr);
    SetLevelGlobal<CDialogWindow>("g_DialogWindow", scene ? scene->GetDialogWindow() : nullptr);
    SetLevelGlobal<CBaseWidget>("g_UpdateContainer", scene ? scene->GetUpdateContainer() : nullptr);
    SetLevelGlobal<CBaseWidget>("g_BlockedUpdateContainer", scene ? scene->GetHeldContainer() : nullptr);
    SetLevelGlobal<CInventory>("g_Inventory", scene ? &scene->GetInventory() : nullptr);
    SetLevelGlobal<CBaseWidget>("g_SceneContainer", scene ? scene->GetSceneContainer() : nullptr);
    // A fresh table each time, so nothing a script stored in g_Array carries over to the next
    // level.
    scripts.RunScript(nullptr, "g_Array = {}");
    // Names go before records: a funicular record may point at a point a script made, and
    // ReleaseScriptRecords frees those points.
    ForgetLevelNames();
    ReleaseScriptRecords();
}

void CGameLuaHelper::LevelSceneGone(const CBaseWidget* scene) {
    // A scene may go after the next one has been set up. If ResetLevel has already run for scene
    // B, the end of scene A does not match and B's globals stay. The null test keeps a null scene
    // from matching an empty m_levelScene.
    if (!scene || scene != m_levelScene) return;
    m_levelScene = nullptr;
    ClearLevelGlobals();
    ForgetLevelNames();
}

// Touches only the names in kLevelGlobals; g_GameHelper and the numeric constants last for the
// whole run.
void CGameLuaHelper::ClearLevelGlobals() {
    CScriptManager& scripts = CScriptManager::GetInstance();
    if (!scripts.GetState()) return;
    scripts.Protected([](lua_State* L) {
        for (const char* name : kLevelGlobals) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
    });
}

// The funicular records live inside their map, so ClearFunicularPoints tells the binder of each
// one before the map frees it.
void CGameLuaHelper::ForgetLevelNames() {
    ClearScriptPersons();
    ClearFunicularPoints();
    m_registeredObjects.clear();
}

void CGameLuaHelper::RegisterObject(const std::string& name, CBasePathObject* object) {
    // Checked before the map is touched: a nil neither creates an empty entry nor overwrites the
    // object already kept under the name.
    if (!object) throw std::runtime_error("RegisterObject: no object for '" + name + "'");
    m_registeredObjects[name].Set(object);
}

CBasePathObject* CGameLuaHelper::GetRegisteredObject(const std::string& name) const {
    const auto it = m_registeredObjects.find(name);
    return it == m_registeredObjects.end() ? nullptr : it->second.Get();
}

CBaseWidget* CGameLuaHelper::FindRegisteredWidget(const std::string& name) { return GetRegisteredObject(name); }

void CGameLuaHelper::RunLevelScript(const std::string& text) { CScriptManager::GetInstance().RunScript(nullptr, text); }

void CGameLuaHelper::RunPointScript(SGamePoint* point, const std::string& text) {
    CScriptManager::GetInstance().RunScriptAs(point, text, true);
}

// The two calls differ only in the pointer's static type, which picks the class the script sees.
// When asPerson is set but the widget is no CPerson, the cast gives null and the script still runs
// with the plain widget.
void CGameLuaHelper::RunStepScript(CBaseWidget* person, bool asPerson, const std::string& text) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    auto* asOwnClass = asPerson ? dynamic_cast<CPerson*>(person) : nullptr;
    if (asOwnClass)
        scripts.RunScriptAs(asOwnClass, text, true);
    else
        scripts.RunScriptAs(person, text, true);
}

// An object that is neither a path object nor a widget leaves both casts null, and the script is
// run with a null widget.
void CGameLuaHelper::RunObjectScript(IFieldObject* object, const std::string& text) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    // Objects of the game are path objects; any other widget is still a widget to its script.
    if (auto* pathObject = dynamic_cast<CBasePathObject*>(object))
        scripts.RunScriptAs(pathObject, text, true);
    else
        scripts.RunScriptAs(dynamic_cast<CBaseWidget*>(object), text, true);
}

void CGameLuaHelper::SetHousePoint(SGamePoint* point) { FieldOfRoadPoint(point, "SetHousePoint").SetHousePoint(point); }

void CGameLuaHelper::SetMorvanePoint(SGamePoint* point) {
    FieldOfRoadPoint(point, "SetMorvanePoint").SetMorvanePoint(point);
}

void CGameLuaHelper::SetFinishPoint(SGamePoint* point) {
    FieldOfRoadPoint(point, "SetFinishPoint").SetFinishPoint(point);
    // The dereference relies on the call above, which throws for a null point, so neither the
    // field nor the type changes on a bad argument.
    point->type = SGamePoint::kFinish;
}

void CGameLuaHelper::SetJumpPoint(SGamePoint* point) { CheckedPoint(point, "SetJumpPoint").type = SGamePoint::kJump; }

void CGameLuaHelper::SetLadderPoint(SGamePoint* point, bool up) {
    CheckedPoint(point, "SetLadderPoint").type = up ? SGamePoint::kLadderUp : SGamePoint::kLadder;
}

// All five amounts go to Init in this same order; they are all int, so the compiler would not
// notice two of them swapped.
void CGameLuaHelper::InitResources(int food, int wood, int stone, int iron, int gold) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error("InitResources: no level is being played");
    scene->GetResources().Init(food, wood, stone, iron, gold);
}
