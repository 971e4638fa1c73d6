/*
 * Hands the shared tween a fixed linear easing, so progress along the path is even in time.
 */
#include "helpers/MoveToParticleAction.h"

namespace QVX::stratum::helpers {

CMoveToParticleAction::CMoveToParticleAction(float duration, particles::CEmmiterWidget* emitter, const Vector& end,
                                             int32_t /*modifier*/, float delay)
    : CTweenAction("CMoveToParticleAction", {emitter}, end, duration, Easing_Linear, delay) {}

}  // namespace QVX::stratum::helpers
