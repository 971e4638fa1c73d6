#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Moves a widget to a position.
class CMoveToAction : public CTweenAction<SWidgetPosition, STo> {
public:
    CMoveToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay);
};

}  // namespace QVX::stratum::helpers
