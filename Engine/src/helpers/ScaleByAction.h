#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Scales a widget by an offset added to the scale it has when the action starts.
class CScaleByAction : public CTweenAction<SWidgetScale, SBy> {
public:
    CScaleByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay);
    static CScaleByAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& offset, float delay);
};

}  // namespace QVX::stratum::helpers
