#include "scripting/ActionManagerBindings.h"

#include <stdexcept>
#include <string>

#include "gameplay/GameActionManager.h"
#include "objects/BasePathObject.h"
#include "scripting/ClassBuilder.h"
#include "scripting/ScriptManager.h"

namespace {

using QVX::stratum::scripting::CClassBuilder;
using Performer = CGameActionManager::EActionPerformer;

CGameActionManager* TheQueue() { return CGameActionManager::GetInstance(); }

// One script method: an order of a fixed kind and performer for the object. A nil object is
// the script's error, not a silent refusal.
template <int Kind, Performer Who>
bool Order(CGameActionManager* queue, CBasePathObject* object) {
    if (!object) throw std::runtime_error("order " + std::to_string(Kind) + ": no object");
    return queue->AddAction(object, Kind, Who);
}

}  // namespace

void RegisterActionManagerBindings() {
    CClassBuilder<CGameActionManager>("CGameActionManager")
        .CreatorIgnoringArguments(&TheQueue)
        .Method("TakeResource", &Order<0, CGameActionManager::Performer_Worker>)
        .Method("CustomAction", &Order<2, CGameActionManager::Performer_Worker>)
        .Method("Paint", &Order<6, CGameActionManager::Performer_Worker>)
        .Method("RemoveAcid", &Order<7, CGameActionManager::Performer_Worker>)
        .Method("RemoveTower", &Order<8, CGameActionManager::Performer_Worker>)
        .Method("RepairBuilding", &Order<4, CGameActionManager::Performer_Worker>)
        .Method("MorvaneCustomAction", &Order<10, CGameActionManager::Performer_Hero>)
        .Method("MorvaneCustomWithIdleAction", &Order<11, CGameActionManager::Performer_Hero>)
        .Method("MorvaneSuper", &Order<12, CGameActionManager::Performer_Hero>)
        .Method("MorvaneHoover", &Order<13, CGameActionManager::Performer_Hero>)
        .Method("MorvaneResearch", &Order<14, CGameActionManager::Performer_Hero>)
        .Method("FrenkyRepair", &Order<18, CGameActionManager::Performer_Companion>)
        .Method("FrenkyAttack", &Order<19, CGameActionManager::Performer_Companion>)
        .Method("FrenkyAttackDangerous", &Order<20, CGameActionManager::Performer_Companion>)
        .Method("MasterRepair", &Order<21, CGameActionManager::Performer_Master>)
        .Method("MasterCarry", &Order<22, CGameActionManager::Performer_Master>);
}

void SetActionManagerGlobal() {
    auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
    if (scripts.GetState()) scripts.SetGlobal("g_ActionManager", CGameActionManager::GetInstance());
}
