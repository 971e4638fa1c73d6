#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Moves a widget by an offset from where it is when the action starts.
class CMoveByAction : public CTweenAction<SWidgetPosition, SBy> {
public:
    CMoveByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay);
};

}  // namespace QVX::stratum::helpers
