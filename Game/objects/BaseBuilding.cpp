#include "objects/BaseBuilding.h"

#include <cstdlib>

#include "gameplay/GameActionManager.h"
#include "gameplay/ProductionTime.h"

using QVX::stratum::ui::ReturnCodes;

CBaseBuilding::CBaseBuilding() { SetObjectClass(1); }

CBaseBuilding::~CBaseBuilding() = default;

void CBaseBuilding::Init() {
    CBasePathObject::Init();
    m_level = 0;
    m_maxLevel = 1;
    m_kind = Kind_Funicular;
    m_productionTimer = 0.0f;
    m_productionTime = ConfiguredProductionTime();
    m_buildingWorked = false;
}

void CBaseBuilding::OnAddedToParent() { CBasePathObject::OnAddedToParent(); }

ReturnCodes CBaseBuilding::Update(float seconds) {
    CBasePathObject::Update(seconds);
    return ReturnCodes(0);
}

void CBaseBuilding::LoadVisuals(const pugi::xml_node& node) {
    m_level = int(std::strtol(node.attribute("level").value(), nullptr, 0));
    m_productPoint = QVX::Vector(node.attribute("product_x").as_float(), node.attribute("product_y").as_float(), 0.0f);
    if (m_level >= m_maxLevel) SetHideRequirements(true);
}

void CBaseBuilding::SaveToNode(pugi::xml_node& node) {
    CBasePathObject::SaveToNode(node);
    node.append_attribute("level") = m_level;
    node.append_attribute("product_x") = m_productPoint.x;
    node.append_attribute("product_y") = m_productPoint.y;
}

std::string CBaseBuilding::GetDescriptionId() const { return GetResourceId() + "_" + std::to_string(m_level); }

void CBaseBuilding::OnClick() {
    if (m_level < m_maxLevel) CGameActionManager::GetInstance()->AddAction(this, kRepairBuildingKind, 0);
}

void CBaseBuilding::OnHit() {}

void CBaseBuilding::OnWorkStarted() { m_buildingWorked = true; }

void CBaseBuilding::OnWorkDone() {
    m_buildingWorked = false;
    SetLevel(m_damaged ? m_level - 1 : m_level + 1, m_damaged);
    SetTaked(false);
    SetCatchTouch(true);
}

bool CBaseBuilding::PayRequirements(MissingList& missing, bool checkOnly) {
    if (m_level >= m_maxLevel) return true;
    return CBasePathObject::PayRequirements(missing, checkOnly);
}

void CBaseBuilding::ResetWork() {
    m_buildingWorked = false;
    CBasePathObject::ResetWork();
}

void CBaseBuilding::FillInfoPanelBottom(IInfoPanelLines* panel, int& line) { (void)panel, (void)line; }

void CBaseBuilding::UpdateReadyMarks(bool withEffects) { (void)withEffects; }

void CBaseBuilding::RestartProduction() { m_productionTimer = m_buildingWorked ? kCycleHeld : 0.0f; }

bool CBaseBuilding::FinishProductionNow() { return false; }

bool CBaseBuilding::CompleteUpgradeNow() { return false; }

bool CBaseBuilding::TakeProduct(bool force) {
    (void)force;
    return true;
}

void CBaseBuilding::SetLevel(int level, bool lowered) {
    (void)lowered;
    m_level = level;
    if (m_level >= m_maxLevel) SetHideRequirements(true);
    UpdateRequirements();
}
