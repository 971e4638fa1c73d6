/*
 * Runs the enemy tower's raids. OnAddedToParent makes one hidden guard and hands it to the field.
 * From then on Update drives the work: it fills the send timer while the guard is home, and at the
 * full interval asks FindTarget for a building, sends the guard there and lists the building. The
 * list is reached through static calls and shared between towers, so another tower passes a listed
 * building over. A tower above level 0 sends nobody.
 */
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
#include "gameplay/PostPerson.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/WidgetTypeFactory.h"

using QVX::stratum::ui::ReturnCodes;

CGuardTowerBuilding* CGuardTowerBuilding::Create() { return CreateWidget<CGuardTowerBuilding>(); }

bool CGuardTowerBuilding::IsDamageListed(const CBaseBuilding* building) { return CDamagedBuildings::IsListed(building); }

void CGuardTowerBuilding::ListDamaged(const CBaseBuilding* building) { CDamagedBuildings::List(building); }

void CGuardTowerBuilding::UnlistDamaged(const CBaseBuilding* building) { CDamagedBuildings::Unlist(building); }

void CGuardTowerBuilding::LoadVisuals(const pugi::xml_node& node) {
    CHouseBuilding::LoadVisuals(node);
    m_sendInterval = kSendInterval;
    m_sendTimer = 0.0f;
}

void CGuardTowerBuilding::OnAddedToParent() {
    CHouseBuilding::OnAddedToParent();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // Joining a parent again must not make a second guard, hence the test of m_guard.
    if (!scene || IsEditorOpen() || m_guard.Get()) return;
    Widget* guard = CreateGuard();
    if (!guard) return;
    m_guard.Set(guard);
    guard->SetVisible(false);
    SGamePoint* point = GetPoint();
    if (point) guard->SetPosition(point->position);
    if (auto* person = dynamic_cast<IFieldPerson*>(guard)) {
        if (point) person->SetCurrentPointId(point->id);
        person->SetHomePoint(point);
    }
    CField& field = scene->GetField();
    if (Widget* persons = field.GetFieldLayer()) persons->AddChild(guard);
    field.AddGuard(guard);
}

CBasePathObject::Widget* CGuardTowerBuilding::CreateGuard() {
    Widget* made = QVX::stratum::ui::CWidgetTypeFactory::GetInstance().CreateByName(kGuardType);
    // The cast gives null both for an unregistered type and for a widget that cannot guard, so one
    // test covers the two; in the second case the widget is destroyed below.
    auto* guard = dynamic_cast<IPostPerson*>(made);
    if (!guard) {
        static bool said = false;
        if (!said)
            QVX::GetLog().WriteError(std::string("Guard tower: no person type \"") + kGuardType +
                                     "\" that can guard - the tower sends nobody");
        said = true;
        if (made) made->Destroy();
        return nullptr;
    }
    guard->InitAsTowerGuard();
    return made;
}

void CGuardTowerBuilding::SendGuard(CBaseBuilding* target) {
    Widget* guard = m_guard.Get();
    auto* person = dynamic_cast<IFieldPerson*>(guard);
    auto* postPerson = dynamic_cast<IPostPerson*>(guard);
    SGamePoint* home = person ? person->GetHomePoint() : nullptr;
    if (!person || !postPerson || !home || !target->GetPoint()) return;
    // Full alpha matters beyond looks: IsGuardHome takes a guard with alpha 0 for one that is
    // home.
    guard->SetColor(QVX::Color(0xFFFFFFFFu), true);
    // Point id and position are reset together before GoToPoint, so the walk starts from home
    // wherever the guard last stood.
    person->SetCurrentPointId(home->id);
    guard->SetPosition(home->position);
    person->GoToPoint(target->GetPoint()->id);
    postPerson->SetAttackMode(1);
    postPerson->SetPathObject(target);
    postPerson->PlayRandomVoice();
}

void CGuardTowerBuilding::OnClick() {
    if (GetLevel() < GetMaxLevel())
        CGameActionManager::GetInstance()->AddAction(this, kTakeTowerKind, kCompanionPerformer);
}

bool CGuardTowerBuilding::IsGuardHome() const {
    const Widget* guard = m_guard.Get();
    // The top byte of the packed colour is its alpha: 0x00FFFFFF >> 24 is 0, so the guard is home,
    // while 0xFFFFFFFF gives 255 and a visible guard is away.
    return !guard || !guard->IsVisible() || guard->GetColor().GetPackedColor() >> 24 == 0;
}

bool CGuardTowerBuilding::IsServed(const CField& field, const CBaseBuilding* building) {
    const IFieldObject* object = building;
    // A hidden worker does not count, even if its action target is still this building.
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
    // The first building that passes the tests wins; neither distance nor level ranks the
    // candidates.
    for (IFieldObject* object : field.GetBuildings()) {
        auto* building = dynamic_cast<CBaseBuilding*>(object);
        if (!building) continue;
        const int kind = building->GetBuildingKind();
        if (kind == Kind_Main || kind == Kind_Warrior || kind == Kind_GuardTower) continue;
        if (orders->HasActionFor(building) || IsServed(field, building)) continue;
        if (building->GetLevel() <= 0 || building->IsDamaged() || IsDamageListed(building)) continue;
        const SGamePoint* point = building->GetPoint();
        // An empty route means the building cannot be reached, and a route of two points is
        // refused as well; three points is the shortest one accepted.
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
    // The timer stands still while the guard is away, so the interval counts time at home and not
    // time since the last raid.
    if (m_sendTimer < m_sendInterval && IsGuardHome()) {
        const float frame = QVX::g_pApplication ? static_cast<float>(QVX::g_pApplication->GetFrameTime()) : seconds;
        // The cap makes the timer land exactly on the interval: at 34.99 with a frame of 0.02 it
        // becomes 35.0, which the next test lets through.
        m_sendTimer = std::min(m_sendTimer + frame, m_sendInterval);
    }
    if (m_sendTimer < m_sendInterval) return ReturnCodes(0);
    // Cleared before a target is looked for, so a search that finds nothing also costs a whole new
    // interval.
    m_sendTimer = 0.0f;
    bool sent = false;
    // Asked again because a timer that is already full, for example through SetSendTimer, skips
    // the check above.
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
