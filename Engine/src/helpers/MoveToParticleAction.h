#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Moves an emitter's emission offset to a point, always on the linear curve.
class CMoveToParticleAction : public CTweenAction<SEmitterOffset, STo> {
public:
    // The modifier is taken for the common signature and ignored.
    CMoveToParticleAction(float duration, particles::CEmmiterWidget* emitter, const Vector& end, int32_t modifier,
                          float delay);
};

}  // namespace QVX::stratum::helpers
