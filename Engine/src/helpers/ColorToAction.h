#pragma once
#include "core/Color.h"
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Tints a widget to a colour, all four channels on the linear curve.
class CColorToAction : public CTweenAction<SWidgetColor, STo> {
public:
    // The modifier is ignored: colour fades are always linear.
    CColorToAction(float duration, ui::CBaseWidget* widget, Color endColor, int32_t modifier, float delay);
};

}  // namespace QVX::stratum::helpers
