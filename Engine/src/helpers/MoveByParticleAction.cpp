/*
 * Moves an emitter by an offset through the tween base, on the sine-out curve. The constructor
 * ignores its modifier, so a different one passed there changes nothing; Create takes none and
 * passes the same curve.
 */
#include "helpers/MoveByParticleAction.h"

namespace QVX::stratum::helpers {

CMoveByParticleAction::CMoveByParticleAction(float duration, particles::CEmmiterWidget* emitter, const Vector& offset,
                                             int32_t /*modifier*/, float delay)
    : CTweenAction("CMoveByParticleAction", {emitter}, offset, duration, Easing_SineOut, delay) {}

CMoveByParticleAction* CMoveByParticleAction::Create(particles::CEmmiterWidget* emitter, float duration,
                                                     const Vector& offset, float delay) {
    return new CMoveByParticleAction(duration, emitter, offset, Easing_SineOut, delay);
}

}  // namespace QVX::stratum::helpers
