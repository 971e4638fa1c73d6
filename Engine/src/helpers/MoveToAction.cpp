/*
 * Builds a position tween for one widget and leaves all stepping to the shared base.
 */
#include "helpers/MoveToAction.h"

namespace QVX::stratum::helpers {

CMoveToAction::CMoveToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay)
    : CTweenAction("CMoveToAction", {widget}, end, duration, modifier, delay) {}

}  // namespace QVX::stratum::helpers
