#pragma once
#include <cstdint>
#include <functional>

namespace QVX::stratum::helpers {

// A curve of (t elapsed, b begin, c change, d duration); d is never 0 when a tween calls it.
using EasingFunction = std::function<float(float t, float b, float c, float d)>;

// The modifiers an action takes. The sine family runs in, out, out-in, in-out, unlike the others.
enum EEasingModifier : int32_t {
    Easing_Linear = 0,
    Easing_QuadIn = 1,
    Easing_QuadOut = 2,
    Easing_QuadInOut = 3,
    Easing_QuadOutIn = 4,
    Easing_CubicIn = 5,
    Easing_CubicOut = 6,
    Easing_CubicInOut = 7,
    Easing_CubicOutIn = 8,
    Easing_ElasticIn = 9,
    Easing_ElasticOut = 10,
    Easing_ElasticInOut = 11,
    Easing_None = 12,
    Easing_CircIn = 13,
    Easing_CircOut = 14,
    Easing_CircInOut = 15,
    Easing_CircOutIn = 16,
    Easing_SineIn = 17,
    Easing_SineOut = 18,
    Easing_SineOutIn = 19,
    Easing_SineInOut = 20,
};

// The curve a modifier names; empty for 12 and for anything outside 0..20.
EasingFunction SelectEasing(int32_t modifier);

}  // namespace QVX::stratum::helpers
