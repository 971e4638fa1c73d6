/*
 * Gives level scripts their view of the game's classes and of the goal and resource numbers. Each
 * CClassBuilder chain names a class, how a script obtains an object of it and what it may call;
 * CGameLuaHelper::RegisterClasses runs the groups once, in a fixed order. Entries are plain member
 * pointers, except where a free function checks an argument, casts a result or fixes the kind of
 * an order. Records that scripts construct go to CScriptRecords and are freed at the next level
 * reset, while delete hooks tell the binder when a point or an inventory dies.
 */
#include "scripting/GameClassBindings.h"

#include <stdexcept>
#include <string>

#include <lua.hpp>

#include "core/Logger.h"
#include "gameplay/DialogWindow.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameResources.h"
#include "gameplay/GameTask.h"
#include "gameplay/GameTasks.h"
#include "gameplay/Inventory.h"
#include "gameplay/QuestMark.h"
#include "helpers/WindowWidget.h"
#include "objects/BasePathObject.h"
#include "objects/IfritPathObject.h"
#include "objects/MainBuilding.h"
#include "objects/Market.h"
#include "objects/MummyPathObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "persons/Guard.h"
#include "persons/Morvane.h"
#include "persons/Mummy.h"
#include "persons/Person.h"
#include "persons/WalkingNPC.h"
#include "scripting/Binder.h"
#include "scripting/ClassBuilder.h"
#include "scripting/FunicularPoint.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptRecords.h"

namespace {

using QVX::stratum::scripting::CBinder;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CWindowWidget;
using Performer = CGameActionManager::EActionPerformer;

// Passed to ConstructorKeptBy as a function pointer, one instantiation per record class. It hands
// an object a script has just constructed to CScriptRecords, whose Release, run by
// CGameLuaHelper::ReleaseScriptRecords, ends its life.
template <class T>
void KeepRecord(T* record) {
    CScriptRecords::GetInstance().Keep(record);
}

// A nil widget would start a fade on nothing.
void HideResource(CBasePathObject* object, CBasePathObject* widget) {
    // The check comes before the call, so a failed call leaves the object untouched. Only the
    // argument is checked here; object is the one the script called the method on.
    if (!widget) throw std::runtime_error("HideResource: no object");
    object->HideResource(widget);
}

// Narrows the mummy's post to the class scripts know it by. The result is null when the mummy has
// no post or the post is of another class.
CMummyPathObject* MummyPost(CMummy* mummy) { return dynamic_cast<CMummyPathObject*>(mummy->GetPost()); }

// One order method: an order of a fixed kind and performer for the object. A nil object is
// the script's error, not a silent refusal.
template <int Kind, Performer Who>
bool Order(CGameActionManager* queue, CBasePathObject* object) {
    // The message carries the kind number, so a nil passed to MasterCarry, bound as Order<22,
    // ...>, reads "order 22: no object".
    if (!object) throw std::runtime_error("order " + std::to_string(Kind) + ": no object");
    return queue->AddAction(object, Kind, Who);
}

// Serves as the creator of CGameActionManager: a script that asks for one gets the game's queue,
// from the same call ResetLevel uses for g_ActionManager, and not a new queue.
CGameActionManager* TheQueue() { return CGameActionManager::GetInstance(); }

// One Lua global: the name scripts read and the number stored under it.
struct SNumericGlobal {
    const char* name;
    int value;
};

// The values come from the enumerators themselves, so renumbering the enums carries over to
// scripts at the next build. The names are separate strings and have to be kept in step by hand.
// SetNumericGlobals walks the whole array, so a new constant needs only a new row.
const SNumericGlobal kNumericGlobals[] = {
    {"E_TASK_FOOD", E_TASK_FOOD},
    {"E_TASK_WOOD", E_TASK_WOOD},
    {"E_TASK_STONE", E_TASK_STONE},
    {"E_TASK_IRON", E_TASK_IRON},
    {"E_TASK_GOLD", E_TASK_GOLD},
    {"E_RESOURCE_FOOD", E_RESOURCE_FOOD},
    {"E_RESOURCE_WOOD", E_RESOURCE_WOOD},
    {"E_RESOURCE_STONE", E_RESOURCE_STONE},
    {"E_RESOURCE_IRON", E_RESOURCE_IRON},
    {"E_RESOURCE_GOLD", E_RESOURCE_GOLD},
};

}  // namespace

// Binds the two plain records. SGamePoint gets a constructor but no methods or properties, so
// through this binding a script can make a point and pass it on, not read its fields.
// CFunicularPoint exposes its five fields directly, and a script's write to one goes straight into
// the record that StartFunicular reads later.
void RegisterRecordClasses() {
    // Road points die with their level; a script that kept one then holds a dead value.
    CClassBuilder<SGamePoint>("SGamePoint").Tracked().ConstructorKeptBy(&KeepRecord<SGamePoint>);
    // The field's own points do not pass through KeepRecord, so the hook is how the binder hears
    // of their end. Funicular records in the helper's table have no such hook:
    // ClearFunicularPoints reports each of them before it empties the map.
    SGamePoint::SetDeleteHook([](const SGamePoint* point) { CBinder::GetInstance().ObjectDestroyed(point); });

    // The facade's records die with their level too (the table is emptied at each load).
    CClassBuilder<CFunicularPoint>("CFunicularPoint")
        .Tracked()
        .ConstructorKeptBy(&KeepRecord<CFunicularPoint>)
        .Property("building", &CFunicularPoint::building)
        .Property("p1", &CFunicularPoint::p1)
        .Property("p2", &CFunicularPoint::p2)
        .Property("p1Pos", &CFunicularPoint::p1Pos)
        .Property("p2Pos", &CFunicularPoint::p2Pos);
}

// The two classes are independent of each other; their bases, CWindowWidget and CBaseWidget, are
// not bound in this function.
void RegisterWindowClasses() {
    CClassBuilder<CDialogWindow>("CDialogWindow")
        .Tracked()
        .Base<CWindowWidget>()
        .Creator(&CDialogWindow::Create)
        .Method("InitDialog", &CDialogWindow::InitDialog)
        .Method("AddRemark", &CDialogWindow::AddRemark)
        .Method("AddRemarkWithOppositeChange", &CDialogWindow::AddRemarkWithOppositeChange)
        .Method("ShowDelayed", &CDialogWindow::ShowDelayed)
        .Method("SetBG", &CDialogWindow::SetBG);

    // The four state setters go straight to the mark's own methods, with no check or conversion in
    // between.
    CClassBuilder<CQuestMark>("CQuestMark")
        .Tracked()
        .Base<CBaseWidget>()
        .Creator(&CQuestMark::Create)
        .Method("SetReady", &CQuestMark::SetReady)
        .Method("SetUnready", &CQuestMark::SetUnready)
        .Method("SetInstantReady", &CQuestMark::SetInstantReady)
        .Method("SetComplete", &CQuestMark::SetComplete);
}

// CBasePathObject comes first because the six classes after it name it as their base. HideResource
// is its one method that goes through a free function, for the sake of the nil check.
void RegisterFieldObjectClasses() {
    // The virtual ones run the object's own version through the member pointer.
    CClassBuilder<CBasePathObject>("CBasePathObject")
        .Tracked()
        .Base<CBaseWidget>()
        .Creator(&CBasePathObject::Create)
        .Method("SetResourceId", &CBasePathObject::SetResourceId)
        .Method("GetResourceId", &CBasePathObject::GetResourceId)
        .Method("UpdateRequirements", &CBasePathObject::UpdateRequirements)
        .Method("SetTaked", &CBasePathObject::SetTaked)
        .Method("GetObjectContainer", &CBasePathObject::GetObjectContainer)
        .Method("HideResource", &HideResource)
        .Method("GetQuestMark", &CBasePathObject::GetQuestMark)
        .Method("ActivateQuestMark", &CBasePathObject::ActivateQuestMark)
        .Method("DeActivateQuestMark", &CBasePathObject::DeActivateQuestMark)
        .Method("SetAfterTakeScript", &CBasePathObject::SetAfterTakeScript)
        .Method("SetShowInfoPanel", &CBasePathObject::SetShowInfoPanel)
        .Method("Take", &CBasePathObject::Take);

    // Adds only what the base lacks. A script that holds such an object as a CBasePathObject gets
    // at these methods through the helper's ToScripted.
    CClassBuilder<CScriptedObject>("CScriptedObject")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CScriptedObject::Create)
        .Method("SetObstacle", &CScriptedObject::SetObstacle)
        .Method("SetHitSound", &CScriptedObject::SetHitSound);

    // A script that holds one as a CBasePathObject converts it with the helper's ToSearchPlace
    // before it calls these.
    CClassBuilder<CSearchPlaceObject>("CSearchPlaceObject")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CSearchPlaceObject::Create)
        .Method("Show", &CSearchPlaceObject::Show)
        .Method("Hide", &CSearchPlaceObject::Hide);

    CClassBuilder<CIfritPathObject>("CIfritPathObject")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CIfritPathObject::Create)
        .Method("Crash", &CIfritPathObject::Crash);

    // AddItemToQueue is bound here and again on CMarket, each with its own class's method, because
    // the CBasePathObject binding has none to share.
    CClassBuilder<CMainBuilding>("CMainBuilding")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CMainBuilding::Create)
        .Method("AddItemToQueue", &CMainBuilding::AddItemToQueue)
        .Method("SetParachutePos", &CMainBuilding::SetParachutePos);

    // Has no methods of its own. The binding gives the result of CMummy's GetPathObject a class to
    // reach scripts as, and it is in place before RegisterPersonClasses binds that method.
    CClassBuilder<CMummyPathObject>("CMummyPathObject")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CMummyPathObject::Create);

    CClassBuilder<CMarket>("CMarket")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CMarket::Create)
        .Method("AddItemToQueue", &CMarket::AddItemToQueue);
}

// CPerson comes first as the base of the four classes after it, so the layer, point and job
// methods are bound once, here.
void RegisterPersonClasses() {
    // The first three are the class's script interface; the route getters after them are
    // older level scripts' and tests'.
    CClassBuilder<CPerson>("CPerson")
        .Tracked()
        .Base<CBaseWidget>()
        .Creator(&CPerson::Create)
        .Method("GetFieldLayer", &CPerson::GetFieldLayer)
        .Method("SetFieldLayer", &CPerson::SetFieldLayer)
        .Method("SwitchFieldLayer", &CPerson::SwitchFieldLayer)
        .Method("GetCurrentPointId", &CPerson::GetCurrentPointId)
        .Method("GetJob", &CPerson::GetJob)
        .Method("SetJob", &CPerson::SetJob);

    // Scripts meet the hero as this class through the helper's GetMorvane and ToMorvane.
    CClassBuilder<CMorvane>("CMorvane")
        .Tracked()
        .Base<CPerson>()
        .Creator(&CMorvane::Create)
        .Method("ConvertToBat", &CMorvane::ConvertToBat)
        .Method("ChangeSkin", &CMorvane::ChangeSkin);

    // AddPoint and Run belong to CGuard, CMummy and CWalkingNPC separately; CPerson binds neither,
    // so a script needs the person as its own class to call them.
    CClassBuilder<CGuard>("CGuard")
        .Tracked()
        .Base<CPerson>()
        .Creator(&CGuard::Create)
        .Method("AddPoint", &CGuard::AddPoint)
        .Method("Run", &CGuard::Run)
        .Method("Deactivate", &CGuard::Deactivate);

    // GetPathObject goes through MummyPost instead of a member pointer because the post has to be
    // cast to CMummyPathObject first.
    CClassBuilder<CMummy>("CMummy")
        .Tracked()
        .Base<CPerson>()
        .Creator(&CMummy::Create)
        .Method("AddPoint", &CMummy::AddPoint)
        .Method("Run", &CMummy::Run)
        .Method("GetPathObject", &MummyPost);

    CClassBuilder<CWalkingNPC>("CWalkingNPC")
        .Tracked()
        .Base<CPerson>()
        .Creator(&CWalkingNPC::Create)
        .Method("AddPoint", &CWalkingNPC::AddPoint)
        .Method("Run", &CWalkingNPC::Run)
        .Method("SetSkin", &CWalkingNPC::SetSkin)
        .Method("Deactivate", &CWalkingNPC::Deactivate)
        .Method("SetLayerOffset", &CWalkingNPC::SetLayerOffset);
}

// Stores the constants as Lua globals. RegisterClasses calls this once in a run, so the script
// manager has to have its state by then.
void SetNumericGlobals() {
    CScriptManager& scripts = CScriptManager::GetInstance();
    if (!scripts.GetState()) {
        QVX::GetLog().WriteError("Game scripts: the script manager has no state; the goal constants are not set");
        return;
    }
    // Setting a global can raise a Lua error, for example when memory runs out, so the loop runs
    // inside the manager's protected call.
    scripts.Protected([](lua_State* L) {
        for (const SNumericGlobal& global : kNumericGlobals) {
            // lua_setglobal pops the value pushed here, so the stack is level again after each
            // row. The first pass leaves the number of E_TASK_FOOD in the global of that name.
            lua_pushinteger(L, global.value);
            lua_setglobal(L, global.name);
        }
    });
}

// Binds the order queue, the goals and the inventory, last of the groups.
void RegisterGameplayClasses() {
    // Kind and performer are template arguments, so each entry is a separate function that takes
    // just the queue and the object. A script's MasterCarry(obj) becomes AddAction(obj, 22,
    // Performer_Master), and the script gets back its bool. The numbers must stay those AddAction
    // expects; the compiler cannot notice a wrong one, since any int fits.
    CClassBuilder<CGameActionManager>("CGameActionManager")
        .Creator(&TheQueue)
        .Method("TakeResource", &Order<0, CGameActionManager::Performer_Worker>)
        .Method("CustomAction", &Order<2, CGameActionManager::Performer_Worker>)
        .Method("RepairBuilding", &Order<4, CGameActionManager::Performer_Worker>)
        .Method("Paint", &Order<6, CGameActionManager::Performer_Worker>)
        .Method("MorvaneCustomAction", &Order<10, CGameActionManager::Performer_Hero>)
        .Method("MorvaneCustomWithIdleAction", &Order<11, CGameActionManager::Performer_Hero>)
        .Method("MorvaneSuper", &Order<12, CGameActionManager::Performer_Hero>)
        .Method("MorvaneHoover", &Order<13, CGameActionManager::Performer_Hero>)
        .Method("MorvaneResearch", &Order<14, CGameActionManager::Performer_Hero>)
        .Method("MasterRepair", &Order<21, CGameActionManager::Performer_Master>)
        .Method("MasterCarry", &Order<22, CGameActionManager::Performer_Master>)
        .Method("FrenkyAttack", &Order<19, CGameActionManager::Performer_Companion>)
        .Method("FrenkyAttackDangerous", &Order<20, CGameActionManager::Performer_Companion>)
        .Method("FrenkyRepair", &Order<18, CGameActionManager::Performer_Companion>)
        .Method("RemoveAcid", &Order<7, CGameActionManager::Performer_Worker>)
        .Method("RemoveTower", &Order<8, CGameActionManager::Performer_Worker>);

    // The goals of the level being played reach scripts as g_Tasks, set by ResetLevel; the creator
    // here is a separate way to get an object.
    CClassBuilder<CGameTasks>("CGameTasks")
        .Tracked()
        .Base<CBaseWidget>()
        .Creator(&CGameTasks::Create)
        .Method("CompleteCustom", &CGameTasks::CompleteCustom)
        .Method("Complete", &CGameTasks::Complete)
        .Method("AddCustom", &CGameTasks::AddCustom)
        .Method("Add", &CGameTasks::Add);

    // The scene's own inventory tells the binder when it dies with its scene; one a script
    // made lasts until the next level reset.
    CClassBuilder<CInventory>("CInventory")
        .Tracked()
        .ConstructorKeptBy(&KeepRecord<CInventory>)
        .Method("GetItem", &CInventory::GetItem)
        .Method("GetItemCount", &CInventory::GetItemCount)
        .Method("AddItem", &CInventory::AddItem);
    // Set once for the class, not per object, because KeepRecord sees only the inventories scripts
    // construct and would miss the scene's.
    CInventory::SetDeleteHook([](const CInventory* inventory) { CBinder::GetInstance().ObjectDestroyed(inventory); });
}
