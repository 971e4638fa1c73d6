#pragma once
#include <cstdint>
#include <string>

#include "core/Vector.h"
#include "objects/BasePathObject.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// What every building shares: a level raised by workers' orders up to a maximum, the record
// of each level, a production cycle for the producers, the point where a product lands and the
// two floating marks that tell whether the next level can be paid now.
class CBaseBuilding : public CBasePathObject {
public:
    // What a building is, for the production cycle, the boosters and the guard tower.
    enum EBuildingKind : int {
        Kind_Funicular = 0,
        Kind_Main = 1,
        Kind_Factory = 2,
        Kind_Cellar = 3,
        Kind_Warrior = 4,
        Kind_GuardTower = 5,
        Kind_Master = 6,
    };
    // Production timer values besides a running cycle's progress.
    static constexpr float kProductOut = -1.0f;
    static constexpr float kCycleHeld = -2.0f;
    // The build order a click sends.
    static constexpr int kRepairBuildingKind = 4;
    static constexpr const char* kBuildReadyImage = "images/hud/ingame/house_build_ready.png";
    static constexpr const char* kBuildUnreadyImage = "images/hud/ingame/house_build_unready.png";
    static constexpr const char* kUpgradeReadyImage = "images/elements/common/hud/ingame/house_upgrade_ready.png";
    static constexpr const char* kUpgradeUnreadyImage = "images/elements/common/hud/ingame/house_upgrade_unready.png";
    static constexpr const char* kReadyEffect = "xml/effects/building_ready.xml";
    static constexpr float kMarkScale = 0.65f;
    static constexpr const char* kReadySound = "game_building_ready";
    static constexpr const char* kHitSound = "game_hit_repair";
    // Particles of the burst when the next level becomes payable.
    static constexpr int kReadyBurst = 200;
    // How far the marks stand inside the template's bounds, and how far they bob.
    static constexpr float kMarkInset = 10.0f;
    static constexpr float kBobHeight = 10.0f;
    static constexpr float kBobSeconds = 0.9f;

    // The marks, the ready effect, level 0, max level 1, kind 0, the production time.
    void Init() override;
    // Marks and effect under the scene's order-arrow layer (tag 301), bobbing for ever.
    void OnAddedToParent() override;
    // The production cycle.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // "level" (decimal or 0x hex), "product_x", "product_y"; subclasses call it first.
    void LoadVisuals(const pugi::xml_node& node) override;
    void SaveToNode(pugi::xml_node& node) override;
    // The resource id, "_" and the level.
    std::string GetDescriptionId() const override;
    // Below the max level, a build order for a worker.
    void OnClick() override;
    void OnHit() override;
    void OnWorkStarted() override;
    // One level up, or down when damaged.
    void OnWorkDone() override;
    // At the max level everything passes and nothing is paid.
    bool PayRequirements(MissingList& missing, bool checkOnly) override;
    void ResetWork() override;
    // Producers: what the coming product gives, or at the max level what it gives now.
    void FillInfoPanelBottom(IInfoPanelLines* panel, int& line) override;

    // Hidden, maxed, unpayable or payable; the payable one pulses and, with effects, bursts.
    void UpdateReadyMarks(bool withEffects) override;
    // A new cycle from 0, or held while the building is worked.
    void RestartProduction();
    // The "hands" booster: the running cycle ends on the next frame.
    bool FinishProductionNow() override;
    // The "crown" booster: the next level at once, without cost.
    bool CompleteUpgradeNow() override;

    // Whether TakeProduct may hand a product out: forced (the "hat" at a cycle's end), or
    // unforced only while the product is out (timer -1). A held cycle (-2) made nothing yet,
    // so the producers' TakeProduct asks this first.
    bool MayHandOutProduct(bool force) const { return force || m_productionTimer == kProductOut; }

    // ---- the building's own virtual operations ----
    // Hands the waiting product out without a worker; true when there is none to hand.
    // Overrides answer false unless MayHandOutProduct(force).
    bool TakeProduct(bool force) override;
    virtual void EmptyHook() {}
    virtual void SetLevel(int level, bool lowered);
    // A cycle ended: the product comes out.
    virtual void Produce() {}
    virtual void HideProductIndicator() {}
    virtual bool IsDamaged() const { return m_damaged; }
    void SetDamaged(bool damaged) override { m_damaged = damaged; }
    virtual int GetMaxLevel() const { return m_maxLevel; }
    virtual void SetMaxLevel(int level) { m_maxLevel = level; }
    int GetBuildingKind() const override { return m_kind; }
    virtual void SetBuildingKind(int kind) { m_kind = kind; }
    virtual QVX::Vector GetProductPoint() const { return m_productPoint; }
    virtual void SetProductPoint(QVX::Vector point) { m_productPoint = point; }

    int GetLevel() const { return m_level; }
    int GetBuildingLevel() const override { return m_level; }
    bool IsBuildingWorked() const { return m_buildingWorked; }
    float GetProductionTimer() const { return m_productionTimer; }
    void SetProductionTimer(float timer) { m_productionTimer = timer; }
    float GetProductionTime() const { return m_productionTime; }
    QVX::stratum::ui::CImageWidget* GetReadyMark() const { return m_readyMark; }
    QVX::stratum::ui::CImageWidget* GetUnreadyMark() const { return m_unreadyMark; }
    QVX::stratum::particles::CEmmiterWidget* GetReadyEffect() const { return m_readyEffect; }
    // The endless bobbing of the marks, once placed in a scene; null before.
    QVX::stratum::helpers::CActionQueue* GetBobQueue() const { return m_bobQueue; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    // A building object; subclasses' creators run this before Init.
    CBaseBuilding();
    ~CBaseBuilding() override;
    // The level as loaded or as a load-time mode sets it, without the effects of a level change.
    void SetLevelValue(int level) { m_level = level; }
    // A class whose cycle differs in length (the cellar's is doubled).
    void SetProductionTime(float seconds) { m_productionTime = seconds; }

private:
    // The marks and the effect live under the scene's layer once placed; gone with the building.
    void DestroyMarks();

    QVX::stratum::ui::CImageWidget* m_readyMark = nullptr;
    QVX::stratum::ui::CImageWidget* m_unreadyMark = nullptr;
    QVX::stratum::particles::CEmmiterWidget* m_readyEffect = nullptr;
    bool m_damaged = false;
    bool m_buildingWorked = false;
    int m_level = 0;
    float m_productionTimer = 0.0f;
    float m_productionTime = 0.0f;
    int m_maxLevel = 1;
    int m_kind = Kind_Funicular;
    QVX::Vector m_productPoint;
    QVX::stratum::helpers::CActionQueue* m_bobQueue = nullptr;
    // The marks' and the effect's registry serials, to know them still alive at the end.
    uint64_t m_markSerials[3] = {};
    // What the marks' cost test lacked; only asked, never paid.
    MissingList m_readyMissing;
};
