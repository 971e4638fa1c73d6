/*
 * Builds a scale tween for one widget whose given vector is added to the starting scale.
 */
#include "helpers/ScaleByAction.h"

namespace QVX::stratum::helpers {

CScaleByAction::CScaleByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay)
    : CTweenAction("CScaleByAction", {widget}, offset, duration, modifier, delay) {}

// Takes modifier and duration in another order than the constructor, so they are rearranged here.
CScaleByAction* CScaleByAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& offset,
                                       float delay) {
    return new CScaleByAction(duration, widget, offset, modifier, delay);
}

}  // namespace QVX::stratum::helpers
