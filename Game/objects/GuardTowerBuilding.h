#pragma once
#include <vector>

#include "gameplay/WidgetRef.h"
#include "objects/HouseBuilding.h"

class CField;

// An enemy tower: while not taken (level 0) it sends its guard to take a level from one of the
// player's buildings every time the guard has been home for the send interval. The companion
// takes it with an order of its own kind.
class CGuardTowerBuilding : public CHouseBuilding {
public:
    static constexpr const char* kType = "building_guard_tower";
    static constexpr int kTakeTowerKind = 17;
    static constexpr int kCompanionPerformer = 2;
    static constexpr float kSendInterval = 35.0f;
    // The person type of the tower's guard.
    static constexpr const char* kGuardType = "guard";

    static CGuardTowerBuilding* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
    // The marks; in a level, the first time, the tower's guard, hidden at the tower's point (a
    // tower on a link has its point only once the loader placed it).
    void OnAddedToParent() override;
    // Below the max level, an order for the companion.
    void OnClick() override;
    // The send timer and, when it is full, the guard sent to the first target.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // The first of the field's buildings, in the field's order, that the guard can be sent to:
    // not the home building, a companion's house or a tower; not ordered, served, unbuilt or
    // damaged; with a route of more than two points from the guard's home. Null for none.
    CBaseBuilding* FindTarget() const;

    float GetSendTimer() const { return m_sendTimer; }
    void SetSendTimer(float seconds) { m_sendTimer = seconds; }
    float GetSendInterval() const { return m_sendInterval; }
    // Null without a level, before the tower joined the field, or once the guard was deleted.
    Widget* GetGuard() const { return m_guard.Get(); }

    // The buildings a tower's guard is damaging: one guard a building, across towers.
    static bool IsDamageListed(const CBaseBuilding* building);
    static void ListDamaged(const CBaseBuilding* building);
    static void UnlistDamaged(const CBaseBuilding* building);

protected:
    CGuardTowerBuilding() : CHouseBuilding("/buildings/guard_tower", Kind_GuardTower) {}
    // A guard of the registered person type "guard", marked as a tower guard; null, said once,
    // when there is none.
    virtual Widget* CreateGuard();
    // The guard shown opaque, put on its home point and sent to the building to take a level.
    virtual void SendGuard(CBaseBuilding* target);
    // Home while hidden or fully transparent; a tower without a guard counts it home.
    bool IsGuardHome() const;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    static bool IsServed(const CField& field, const CBaseBuilding* building);

    float m_sendTimer = 0.0f;
    float m_sendInterval = kSendInterval;
    CWidgetRef<Widget> m_guard;
};
