#pragma once
#include "gameplay/ProductionTime.h"
#include "objects/BasePathObject.h"

// Plants the master harvests: the flowers fade while he works, then grow back over the
// production time (plain frame time: no bonus or booster speeds it up), with the progress bar.
class CDrugPlantsObject : public CBasePathObject {
public:
    static constexpr const char* kBaseImage = "images/elements/plant/base.png";
    static constexpr const char* kFlowersImage = "images/elements/plant/flowers.png";
    // The order a click sends, for the master.
    static constexpr int kMasterCarryKind = 22;

    static CDrugPlantsObject* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
    // Both only while grown.
    bool PayRequirements(MissingList& missing, bool checkOnly) override;
    void OnClick() override;
    void OnWorkStarted() override;
    void OnWorkDone() override;
    bool IsAvailable() const override { return !IsTaked(); }
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    bool IsGrown() const { return m_grown; }
    float GetRemainingTime() const { return m_remaining; }
    float GetProductionTime() const { return m_productionTime; }
    QVX::stratum::ui::CImageWidget* GetBaseImage() const { return m_base; }
    QVX::stratum::ui::CImageWidget* GetFlowersImage() const { return m_flowers; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CDrugPlantsObject() = default;

private:
    QVX::stratum::ui::CImageWidget* m_base = nullptr;
    QVX::stratum::ui::CImageWidget* m_flowers = nullptr;
    bool m_grown = true;
    float m_remaining = 0.0f;
    float m_productionTime = kDefaultProductionTime;
};
