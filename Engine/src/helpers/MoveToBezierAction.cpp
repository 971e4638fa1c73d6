/*
 * Builds a widget move whose path bends towards a control point, replacing only the value the
 * shared tween computes.
 */
#include "helpers/MoveToBezierAction.h"

#include "core/Geometry.h"

namespace QVX::stratum::helpers {

CMoveToBezierAction::CMoveToBezierAction(float duration, ui::CBaseWidget* widget, const Vector& end,
                                         const Vector& control, int32_t modifier, float delay)
    : CTweenAction("CMoveToBezierAction", {widget}, end, duration, modifier, delay), m_control(control) {}

CMoveToBezierAction* CMoveToBezierAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration,
                                                 const Vector& end, const Vector& control, float delay) {
    return new CMoveToBezierAction(duration, widget, end, control, modifier, delay);
}

// One eased progress drives both axes: 0 gives m_begin, 1 gives m_given, and values between follow
// the bend.
Vector CMoveToBezierAction::EasedValue() const {
    // The curve shapes the progress along the path, not each coordinate.
    Vector point = GetBezierPoint(m_begin, m_control, m_given, Ease(0.0f, 1.0f));
    // The path is flat: depth from the three points is dropped.
    point.z = 0.0f;
    return point;
}

}  // namespace QVX::stratum::helpers
