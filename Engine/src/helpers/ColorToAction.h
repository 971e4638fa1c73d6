#pragma once
#include "core/Color.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Tints a widget to a colour, all four channels on the linear curve.
class CColorToAction : public CBaseAction {
public:
    // The modifier is ignored: colour fades are always linear.
    CColorToAction(float duration, ui::CBaseWidget* widget, Color endColor, int32_t modifier, float delay);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    // Channels R, G, B, A, each 0..255.
    void Apply(const float (&rgba)[4]);

    ui::CBaseWidget* m_widget = nullptr;
    float m_begin[4] = {};
    float m_change[4] = {};
    float m_end[4] = {};
};

}  // namespace QVX::stratum::helpers
