/*
 * Bends an emitter's offset along a curve; the constructor fixes the easing and EasedValue
 * replaces the base's straight-line value.
 */
#include "helpers/MoveToBezierParticleAction.h"

#include "core/Geometry.h"

namespace QVX::stratum::helpers {

CMoveToBezierParticleAction::CMoveToBezierParticleAction(float duration, particles::CEmmiterWidget* emitter,
                                                         const Vector& end, const Vector& control,
                                                         int32_t /*modifier*/, float delay)
    : CTweenAction("CMoveToBezierParticleAction", {emitter}, end, duration, Easing_SineOut, delay),
      m_control(control) {}

// Progress 0 gives m_begin and 1 gives m_given; m_control only bends the way between.
Vector CMoveToBezierParticleAction::EasedValue() const {
    // The curve shapes the progress along the path, not each coordinate.
    Vector point = GetBezierPoint(m_begin, m_control, m_given, Ease(0.0f, 1.0f));
    // Whatever z the three points carry, the result has z 0.
    point.z = 0.0f;
    return point;
}

}  // namespace QVX::stratum::helpers
