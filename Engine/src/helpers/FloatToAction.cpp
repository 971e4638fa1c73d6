/*
 * Hands the variable's address, the target value and the timing to the tween base.
 */
#include "helpers/FloatToAction.h"

namespace QVX::stratum::helpers {

CFloatToAction::CFloatToAction(float duration, float* variable, float end, int32_t modifier, float delay)
    : CTweenAction("CFloatToAction", {variable}, end, duration, modifier, delay) {}

}  // namespace QVX::stratum::helpers
