/*
 * Hands scripts the shared action queue as a global, and does nothing while no script state
 * exists.
 */
#include "scripting/ActionManagerBindings.h"

#include "gameplay/GameActionManager.h"
#include "scripting/ScriptManager.h"

void SetActionManagerGlobal() {
    auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
    if (scripts.GetState()) scripts.SetGlobal("g_ActionManager", CGameActionManager::GetInstance());
}
