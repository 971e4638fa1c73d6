/*
 * Passes the widget and the offset to the tween base, adding no steps of its own.
 */
#include "helpers/MoveByAction.h"

namespace QVX::stratum::helpers {

CMoveByAction::CMoveByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay)
    : CTweenAction("CMoveByAction", {widget}, offset, duration, modifier, delay) {}

}  // namespace QVX::stratum::helpers
