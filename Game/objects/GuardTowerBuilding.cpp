#include "objects/GuardTowerBuilding.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "gameplay/DamagedBuildings.h"
#include "gameplay/Field.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"

using QVX::stratum::ui::ReturnCodes;

CGuardTowerBuilding* CGuardTowerBuilding::Create() { return CreateWidget<CGuardTowerBuilding>(); }

bool CGuardTowerBuilding::IsDamageListed(const CBaseBuilding* building) { return CDamagedBuildings::IsListed(building); }

void CGuardTowerBuilding::ListDamaged(const CBaseBuilding* building) { CDamagedBuildings::List(building); }

void CGuardTowerBuilding::UnlistDamaged(const CBaseBuilding* building) { CDamagedBuildings::Unlist(building); }

void CGuardTowerBuilding::LoadVisuals(const pugi::xml_node& node) {
    CHouseBuilding::LoadVisuals(node);
    m_sendInterval = kSendInterval;
    m_sendTimer = 0.0f;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    m_guard = CreateGuard();
    if (!m_guard) return;
    m_guard->SetVisible(false);
    if (SGamePoint* point = GetPoint()) m_guard->SetPosition(point->position);
    if (Widget* persons = scene->GetField().GetFieldLayer()) persons->AddChild(m_guard);
    scene->GetField().AddGuard(m_guard);
}

CBasePathObject::Widget* CGuardTowerBuilding::CreateGuard() {
    static bool said = false;
    if (!said) QVX::GetLog().WriteInfo("Guard tower: towers have no guard yet; their sends are only written down");
    said = true;
    return nullptr;
}

void CGuardTowerBuilding::SendGuard(CBaseBuilding* target) {
    QVX::GetLog().WriteInfo("Guard tower: the guard would go to \"" + target->GetResourceId() + "\" at point " +
                            std::to_string(target->GetPoint()->id));
}

void CGuardTowerBuilding::OnClick() {
    if (GetLevel() < GetMaxLevel())
        CGameActionManager::GetInstance()->AddAction(this, kTakeTowerKind, kCompanionPerformer);
}

bool CGuardTowerBuilding::IsGuardHome() const {
    return !m_guard || !m_guard->IsVisible() || m_guard->GetColor().GetPackedColor() >> 24 == 0;
}

bool CGuardTowerBuilding::IsServed(const CField& field, const CBaseBuilding* building) {
    const IFieldObject* object = building;
    for (IFieldPerson* worker : field.GetWorkers())
        if (worker && worker->GetWidget()->IsVisible() && worker->GetActionTarget() == object) return true;
    return false;
}

CBaseBuilding* CGuardTowerBuilding::FindTarget() const {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const SGamePoint* home = GetPoint();
    if (!scene || !home) return nullptr;
    CField& field = scene->GetField();
    const CGameActionManager* orders = CGameActionManager::GetInstance();
    for (IFieldObject* object : field.GetBuildings()) {
        auto* building = dynamic_cast<CBaseBuilding*>(object);
        if (!building) continue;
        const int kind = building->GetBuildingKind();
        if (kind == Kind_Main || kind == Kind_Warrior || kind == Kind_GuardTower) continue;
        if (orders->HasActionFor(building) || IsServed(field, building)) continue;
        if (building->GetLevel() <= 0 || building->IsDamaged() || IsDamageListed(building)) continue;
        const SGamePoint* point = building->GetPoint();
        if (!point || field.FindPath(home->id, point->id).size() <= 2) continue;
        return building;
    }
    return nullptr;
}

ReturnCodes CGuardTowerBuilding::Update(float seconds) {
    // Written every frame: only while developing, or the log grows without bound.
    const bool trace = ConfigBool("cheats");
    if (trace) QVX::GetLog().Write("CGuardTowerBuilding::Update - Start");
    CBaseBuilding::Update(seconds);
    if (!CSceneDuskmoor::GetCurrent() || GetLevel() > 0) return ReturnCodes(0);
    if (m_sendTimer < m_sendInterval && IsGuardHome()) {
        const float frame = QVX::g_pApplication ? static_cast<float>(QVX::g_pApplication->GetFrameTime()) : seconds;
        m_sendTimer = std::min(m_sendTimer + frame, m_sendInterval);
    }
    if (m_sendTimer < m_sendInterval) return ReturnCodes(0);
    m_sendTimer = 0.0f;
    bool sent = false;
    if (IsGuardHome()) {
        if (CBaseBuilding* target = FindTarget()) {
            SendGuard(target);
            ListDamaged(target);
            sent = true;
        }
    }
    if (!sent && trace) QVX::GetLog().Write("CGuardTowerBuilding::Update - End");
    return ReturnCodes(0);
}
