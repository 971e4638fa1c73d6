/*
 * Builds opacity tweens: the public constructor supplies the linear curve and its own class name,
 * and the protected one hands the single widget to CTweenAction as its target.
 */
#include "helpers/AlphaToAction.h"

namespace QVX::stratum::helpers {

CAlphaToAction::CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, float delay)
    : CAlphaToAction(duration, endOpacity, widget, Easing_Linear, delay, "CAlphaToAction") {}

CAlphaToAction::CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, int32_t modifier,
                               float delay, const char* className)
    : CTweenAction(className, {widget}, endOpacity, duration, modifier, delay) {}

}  // namespace QVX::stratum::helpers
