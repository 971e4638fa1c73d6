#pragma once
#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Moves a widget to a position along a quadratic curve bent towards a control point.
class CMoveToBezierAction : public CBaseAction {
public:
    CMoveToBezierAction(float duration, ui::CBaseWidget* widget, const Vector& end, const Vector& control,
                        int32_t modifier, float delay);
    static CMoveToBezierAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& end,
                                       const Vector& control, float delay);

    void Start() override;
    void Finish() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    ui::CBaseWidget* m_widget = nullptr;
    Vector m_begin;
    Vector m_end;
    Vector m_control;
};

}  // namespace QVX::stratum::helpers
