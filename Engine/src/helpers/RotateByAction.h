#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Turns a widget by a number of degrees from its angle when the action starts.
class CRotateByAction : public CTweenAction<SWidgetRotation, SBy> {
public:
    CRotateByAction(float duration, ui::CBaseWidget* widget, float degrees, int32_t modifier, float delay);
};

}  // namespace QVX::stratum::helpers
