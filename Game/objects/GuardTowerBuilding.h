#pragma once
#include <vector>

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

    static CGuardTowerBuilding* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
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
    Widget* GetGuard() const { return m_guard; }

    // The buildings a tower's guard is damaging: one guard a building, across towers.
    static bool IsDamageListed(const CBaseBuilding* building);
    static void ListDamaged(const CBaseBuilding* building);
    static void UnlistDamaged(const CBaseBuilding* building);

protected:
    CGuardTowerBuilding() : CHouseBuilding("/buildings/guard_tower", Kind_GuardTower) {}
    // Until the guards exist the tower makes none (said once) and a send is only written down.
    virtual Widget* CreateGuard();
    virtual void SendGuard(CBaseBuilding* target);
    // Home while hidden or fully transparent; a tower without a guard counts it home.
    bool IsGuardHome() const;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    static bool IsServed(const CField& field, const CBaseBuilding* building);

    float m_sendTimer = 0.0f;
    float m_sendInterval = kSendInterval;
    Widget* m_guard = nullptr;
};
