/*
 * Fixes the target opacity of the alpha tween at 0. Create takes the modifier before the duration,
 * whereas the constructor starts with the duration.
 */
#include "helpers/HideAction.h"

namespace QVX::stratum::helpers {

CHideAction::CHideAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay)
    : CAlphaToAction(duration, 0.0f, widget, modifier, delay, "CHideAction") {}

CHideAction* CHideAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay) {
    return new CHideAction(duration, widget, modifier, delay);
}

}  // namespace QVX::stratum::helpers
