#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Fades a widget to an opacity (0..255) on the linear curve.
class CAlphaToAction : public CTweenAction<SWidgetOpacity, STo> {
public:
    CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, float delay);

protected:
    // The fades of hide and show: a curve of their own, and their own name in messages.
    CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, int32_t modifier, float delay,
                   const char* className);
};

}  // namespace QVX::stratum::helpers
