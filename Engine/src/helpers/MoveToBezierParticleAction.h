#pragma once
#include "helpers/TweenAction.h"
#include "helpers/TweenProperties.h"

namespace QVX::stratum::helpers {

// Moves an emitter's emission offset to a point along a quadratic curve bent towards a control
// point, always on the sine-out curve.
class CMoveToBezierParticleAction : public CTweenAction<SEmitterOffset, STo> {
public:
    // The modifier is taken for the common signature and ignored.
    CMoveToBezierParticleAction(float duration, particles::CEmmiterWidget* emitter, const Vector& end,
                                const Vector& control, int32_t modifier, float delay);

protected:
    Vector EasedValue() const override;

private:
    Vector m_control;
};

}  // namespace QVX::stratum::helpers
