/*
 * Passes the target colour as separate channels to the tween base, with the linear curve whatever
 * modifier is given.
 */
#include "helpers/ColorToAction.h"

namespace QVX::stratum::helpers {

CColorToAction::CColorToAction(float duration, ui::CBaseWidget* widget, Color endColor, int32_t /*modifier*/,
                               float delay)
    : CTweenAction("CColorToAction", {widget}, SColorChannels::Of(endColor), duration, Easing_Linear, delay) {}

}  // namespace QVX::stratum::helpers
