#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Drives a float variable to a value; the variable must outlive the action.
class CFloatToAction : public CTweenAction<SFloatVariable, STo> {
public:
    CFloatToAction(float duration, float* variable, float end, int32_t modifier, float delay);
};

}  // namespace QVX::stratum::helpers
