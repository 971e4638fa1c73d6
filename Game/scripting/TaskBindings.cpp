/*
 * Gives scripts the goal and resource constants as Lua globals, then binds the goal list
 * CGameTasks and the inventory CInventory as classes. The constants need the script manager's Lua
 * state, and the bindings go ahead even when it is missing. A delete hook on CInventory links the
 * inventories' lifetime to the binder.
 */
#include "scripting/TaskBindings.h"

#include <lua.hpp>

#include "core/Logger.h"
#include "gameplay/GameResources.h"
#include "gameplay/GameTask.h"
#include "gameplay/GameTasks.h"
#include "gameplay/Inventory.h"
#include "scripting/Binder.h"
#include "scripting/ClassBuilder.h"
#include "scripting/ScriptManager.h"

namespace {

using QVX::stratum::scripting::CBinder;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;

struct SNumericGlobal {
    const char* name;
    int value;
};

// In the order scripts have always seen them set.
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

void SetNumericGlobals() {
    CScriptManager& scripts = CScriptManager::GetInstance();
    if (!scripts.GetState()) {
        QVX::GetLog().WriteError("Game scripts: the script manager has no state; the goal constants are not set");
        return;
    }
    // Setting a global can raise a Lua error, so the loop runs inside Protected. Each pass leaves
    // the stack as it found it: lua_setglobal pops the integer just pushed, so the first pass
    // pushes E_TASK_FOOD and stores it under that name.
    scripts.Protected([](lua_State* L) {
        for (const SNumericGlobal& global : kNumericGlobals) {
            lua_pushinteger(L, global.value);
            lua_setglobal(L, global.name);
        }
    });
}

}  // namespace

void RegisterTaskBindings() {
    SetNumericGlobals();

    CClassBuilder<CGameTasks>("CGameTasks")
        .Tracked()
        .Base<CBaseWidget>()
        .Creator(&CGameTasks::Create)
        .Method("CompleteCustom", &CGameTasks::CompleteCustom)
        .Method("Complete", &CGameTasks::Complete)
        .Method("AddCustom", &CGameTasks::AddCustom)
        .Method("Add", &CGameTasks::Add);

    // A script-made inventory belongs to the script and goes with its last reference; the
    // scene's own one tells the binder when it dies with its scene.
    CClassBuilder<CInventory>("CInventory")
        .Tracked()
        .Constructor<>()
        .Method("GetItem", &CInventory::GetItem)
        .Method("GetItemCount", &CInventory::GetItemCount)
        .Method("AddItem", &CInventory::AddItem);
    // The hook is set for the class, not for one object, and hands over just the address.
    // CScriptRecords::Release relies on it: it clears its inventories without telling the binder
    // itself, as it must for funicular records.
    CInventory::SetDeleteHook([](const CInventory* inventory) { CBinder::GetInstance().ObjectDestroyed(inventory); });
}
