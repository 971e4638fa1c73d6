#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Moves an emitter's emission offset by an offset from where it is at the start, always on the
// sine-out curve.
class CMoveByParticleAction : public CTweenAction<SEmitterOffset, SBy> {
public:
    // The modifier is taken for the common signature and ignored.
    CMoveByParticleAction(float duration, particles::CEmmiterWidget* emitter, const Vector& offset, int32_t modifier,
                          float delay);
    static CMoveByParticleAction* Create(particles::CEmmiterWidget* emitter, float duration, const Vector& offset,
                                         float delay);
};

}  // namespace QVX::stratum::helpers
