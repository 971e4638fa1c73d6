/*
 * Builds a scale tween for one widget whose given vector is the final scale.
 */
#include "helpers/ScaleToAction.h"

namespace QVX::stratum::helpers {

CScaleToAction::CScaleToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay)
    : CTweenAction("CScaleToAction", {widget}, end, duration, modifier, delay) {}

// The argument order differs from the constructor's; modifier and duration convert silently if
// swapped.
CScaleToAction* CScaleToAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& end,
                                       float delay) {
    return new CScaleToAction(duration, widget, end, modifier, delay);
}

}  // namespace QVX::stratum::helpers
