#pragma once
#include "objects/BasePathObject.h"

// A tree a worker picks: idle until the work starts, then a carry clip at work speed, then a
// grow clip, then idle and orderable again. Its clips' ends drive the cycle; it never hides.
class CFoodTreeObject : public CBasePathObject {
public:
    static constexpr const char* kClipFile = "animations/cacao.xml";
    // The order a click sends.
    static constexpr int kFoodTreeKind = 1;

    static CFoodTreeObject* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
    // Both only while the idle clip shows; otherwise the cost test answers false.
    bool PayRequirements(MissingList& missing, bool checkOnly) override;
    void OnClick() override;
    void OnWorkStarted() override;
    bool IsAvailable() const override { return !IsTaked(); }
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // Ready for an order: the idle clip shows.
    bool IsIdle() const;
    QVX::stratum::ui::CClipWidget* GetIdleClip() const { return m_idle; }
    QVX::stratum::ui::CClipWidget* GetCarryClip() const { return m_carry; }
    QVX::stratum::ui::CClipWidget* GetGrowClip() const { return m_grow; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CFoodTreeObject() = default;

private:
    void OnCarryEnded();
    void OnGrowEnded();

    QVX::stratum::ui::CClipWidget* m_idle = nullptr;
    QVX::stratum::ui::CClipWidget* m_carry = nullptr;
    QVX::stratum::ui::CClipWidget* m_grow = nullptr;
};
