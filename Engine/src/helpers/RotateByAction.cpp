/*
 * Builds a rotation tween for one widget, with degrees as the amount to turn.
 */
#include "helpers/RotateByAction.h"

namespace QVX::stratum::helpers {

CRotateByAction::CRotateByAction(float duration, ui::CBaseWidget* widget, float degrees, int32_t modifier, float delay)
    : CTweenAction("CRotateByAction", {widget}, degrees, duration, modifier, delay) {}

}  // namespace QVX::stratum::helpers
