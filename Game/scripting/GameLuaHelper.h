#pragma once
#include <map>
#include <string>

#include "gameplay/LevelScripts.h"
#include "gameplay/PersonScripts.h"
#include "gameplay/WidgetRef.h"
#include "scripting/FunicularPoint.h"

struct SGamePoint;
class CBasePathObject;
class CGuard;
class CMummy;
class CWalkingNPC;
class CMorvane;
class CPerson;
class CScriptedObject;
class CSearchPlaceObject;
class CGameLuaHelper;

// The game's face to level scripts, seen by them as g_GameHelper: it binds the game classes,
// keeps the per-level globals and runs the level's Lua for the loader. One for the whole run.
class CGameLuaHelper : public ILevelScripts, public IPersonScripts {
public:
    // Made on the first call, which installs the helper as the level script runner; every call
    // makes sure the classes are bound. The script manager must be initialised by then.
    static CGameLuaHelper* GetInstance();
    // The runner installed without binding anything: scripts meet the game's classes only from
    // the first level load on (its ResetLevel binds them).
    static void InstallScriptRunner();

    CGameLuaHelper(const CGameLuaHelper&) = delete;
    CGameLuaHelper& operator=(const CGameLuaHelper&) = delete;

    // The game's script classes in their fixed order (GameClassBindings.h), the facade third,
    // the goal and resource numbers between the persons and the order queue, then g_GameHelper.
    // Once; later calls do nothing.
    void RegisterClasses();
    // Frees the points, funicular records and inventories scripts made since the last call;
    // references scripts still hold to them turn dead. Part of every level reset.
    void ReleaseScriptRecords();

    // Binds the classes on the first call; then g_ActionManager, g_Tasks, g_DialogWindow,
    // g_UpdateContainer, g_BlockedUpdateContainer, g_Inventory and g_SceneContainer from the
    // current in-game scene (nil without one), "g_Array = {}", and the level's names and
    // script-made records go.
    void ResetLevel() override;
    // The scene the globals point at is going: they turn nil and the names are forgotten.
    void LevelSceneGone(const QVX::stratum::ui::CBaseWidget* scene) override;
    // The object a script registered under the name, or null; never adds an entry.
    CBasePathObject* GetRegisteredObject(const std::string& name) const;
    QVX::stratum::ui::CBaseWidget* FindRegisteredWidget(const std::string& name) override;
    void RunLevelScript(const std::string& text) override;
    void RunPointScript(SGamePoint* point, const std::string& text) override;
    void RunObjectScript(IFieldObject* object, const std::string& text) override;
    void RunStepScript(QVX::stratum::ui::CBaseWidget* person, bool asPerson, const std::string& text) override;

    // ---- script methods (FacadeBindings.cpp binds them); a nil or wrong-kind argument, or a
    // method that needs a level called without one, is a script error ----
    // Replaces an entry of the name; a nil object is a script error.
    void RegisterObject(const std::string& name, CBasePathObject* object);
    void SetHousePoint(SGamePoint* point);
    void SetMorvanePoint(SGamePoint* point);
    // The field's finish point, then the point's type 5.
    void SetFinishPoint(SGamePoint* point);
    // Type 4.
    void SetJumpPoint(SGamePoint* point);
    // Type 3 when `up`, 2 otherwise.
    void SetLadderPoint(SGamePoint* point, bool up);
    // The scene's stock; outside a level a script error.
    void InitResources(int food, int wood, int stone, int iron, int gold);

    // ---- the level's end (LevelEndBindings.cpp); without a level being played a script error ----
    // Ends the level as a script decides: the win window follows.
    void Finish();
    // From now on the level ends with Finish, not with the hero's arrival.
    void SetManualFinish();

    // ---- casts and the hero (ObjectBindings.cpp) ----
    // The object as that class, nil when it is not one.
    CScriptedObject* ToScripted(CBasePathObject* object);
    CSearchPlaceObject* ToSearchPlace(CBasePathObject* object);
    // Nil unless the widget is a person of the hero's person type.
    CMorvane* ToMorvane(QVX::stratum::ui::CBaseWidget* object);
    // The field's hero; nil while there is none.
    CMorvane* GetMorvane();
    // The field's hero's skin; without a hero a script error.
    void ChangeMorvaneSkin(const std::string& name);

    // ---- funicular links (FunicularBindings.cpp); they last one level ----
    // The record of the name becomes a new, empty one; a reference taken before reads it.
    void CreateFunicularPoint(const std::string& name);
    // The record in the table, made first when absent; never null.
    CFunicularPoint* GetFunicularPoint(const std::string& name);
    // The funicular's wagons; anything else is a script error.
    void InitFuniculars(CBasePathObject* object);
    // Across the first link, by name, that has an end at the person's current point.
    void StartFunicular(CPerson* person);

    // ---- guards, mummies and walking NPCs (GuardBindings.cpp); the names last one level ----
    // A new person on the field's object layer, kept under the name (a person kept before under
    // it stays on the field); without a level a script error.
    void CreateGuardian(const std::string& name);
    // The person kept under the name; made first when there is none (or it was deleted).
    CGuard* GetGuardian(const std::string& name);
    void CreateMummy(const std::string& name);
    CMummy* GetMummy(const std::string& name);
    void CreateWalkingNPC(const std::string& name);
    CWalkingNPC* GetWalkingNPC(const std::string& name);

private:
    CGameLuaHelper() = default;
    static CGameLuaHelper* Made();
    // Forgets the names of guards, mummies and walking NPCs; the persons stay with their field.
    void ClearScriptPersons();
    // Empties the funicular table; scripts that kept a record find it gone.
    void ClearFunicularPoints();
    // The five tables emptied.
    void ForgetLevelNames();
    // Each per-level global set to nil.
    void ClearLevelGlobals();
    // Never destroyed: scripts hold it for the whole run.
    ~CGameLuaHelper() = default;

    bool m_classesRegistered = false;
    std::map<std::string, CFunicularPoint> m_funicularPoints;
    std::map<std::string, CWidgetRef<CGuard>> m_guards;
    std::map<std::string, CWidgetRef<CMummy>> m_mummies;
    std::map<std::string, CWidgetRef<CWalkingNPC>> m_walkingNPCs;
    std::map<std::string, CWidgetRef<CBasePathObject>> m_registeredObjects;
    // The scene the per-level globals were last set from; compared only, never read.
    const void* m_levelScene = nullptr;
};
