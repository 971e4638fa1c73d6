/*
 * Declares a tween that ends at an absolute scale, whatever scale the widget starts with.
 */
#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Scales a widget to a scale.
class CScaleToAction : public CTweenAction<SWidgetScale, STo> {
public:
    CScaleToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay);
    // Allocates with new and hands back the raw pointer.
    static CScaleToAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& end, float delay);
};

}  // namespace QVX::stratum::helpers
