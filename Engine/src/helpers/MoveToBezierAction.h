#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Moves a widget to a position along a quadratic curve bent towards a control point.
class CMoveToBezierAction : public CTweenAction<SWidgetPosition, STo> {
public:
    CMoveToBezierAction(float duration, ui::CBaseWidget* widget, const Vector& end, const Vector& control,
                        int32_t modifier, float delay);
    static CMoveToBezierAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& end,
                                       const Vector& control, float delay);

protected:
    Vector EasedValue() const override;

private:
    Vector m_control;
};

}  // namespace QVX::stratum::helpers
