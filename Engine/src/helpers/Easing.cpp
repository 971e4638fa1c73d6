/*
 * Evaluates tween curves that lead from b at t = 0 to b + c at t = d. SelectEasing is the way in:
 * it maps a modifier to a table entry and wraps it in a std::function. The curves hold no state
 * and do not clamp t, so the caller passes a time within 0..d and a d other than 0. Apart from
 * SineInOut, the in-out and out-in curves join two halves at b + c / 2.
 */
#include "helpers/Easing.h"

#include <algorithm>
#include <cmath>

#include "core/SineTable.h"

namespace QVX::stratum::helpers {

namespace {

// The float constants the curves were tuned with.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Trigonometry goes through the shared table: it runs for every component of every tween each frame.
float Sin(float x) { return FastSin(x); }
float Cos(float x) { return FastCos(x); }

// Rounding may push the argument a hair below 0 at the ends of a circular curve.
float Root(float x) { return static_cast<float>(std::sqrt(std::max(0.0, static_cast<double>(x)))); }
float Pow2(float x) { return static_cast<float>(std::pow(2.0, static_cast<double>(x))); }

float Linear(float t, float b, float c, float d) { return c * t / d + b; }

float QuadIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u + b;
}

float QuadOut(float t, float b, float c, float d) {
    const float u = t / d;
    return -c * u * (u - 2.0f) + b;
}

float QuadInOut(float t, float b, float c, float d) {
    // u runs 0..2 over the duration; both formulas give b + c / 2 at u = 1.
    const float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u + b;
    return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
}

float QuadOutIn(float t, float b, float c, float d) {
    if (t < d / 2.0f) {
        const float u = 2.0f * t / d;
        return -c / 2.0f * u * (u - 2.0f) + b;
    }
    const float u = (2.0f * t - d) / d;
    return c / 2.0f * u * u + c / 2.0f + b;
}

float CubicIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u + b;
}

float CubicOut(float t, float b, float c, float d) {
    const float u = t / d - 1.0f;
    return c * (u * u * u + 1.0f) + b;
}

float CubicInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u + b;
    u -= 2.0f;
    return c / 2.0f * (u * u * u + 2.0f) + b;
}

float CubicOutIn(float t, float b, float c, float d) {
    if (t < d / 2.0f) {
        // The first half shifts u to -1..0 so that the cube flattens toward the middle; the second
        // restarts at 0.
        const float u = 2.0f * t / d - 1.0f;
        return c / 2.0f * (u * u * u + 1.0f) + b;
    }
    const float u = (2.0f * t - d) / d;
    return c / 2.0f * u * u * u + c / 2.0f + b;
}

float ElasticIn(float t, float b, float c, float d) {
    // Returns the exact start: at t = 0 the formula would leave a remainder of up to c / 1024.
    if (t == 0.0f) return b;
    if (t / d == 1.0f) return b + c;
    if (!(std::fabs(c) > 0.0f)) return b;
    const float p = d * 0.3f;
    // A quarter period of shift puts the sine at -1 when u = 0, so the curve arrives at b + c.
    const float s = p * 0.25f;
    const float u = t / d - 1.0f;
    return b - c * Pow2(10.0f * u) * Sin((u * d - s) * kTwoPi / p);
}

float ElasticOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t / d == 1.0f) return b + c;
    if (!(std::fabs(c) > 0.0f)) return b;
    const float p = d * 0.3f;
    const float s = p * 0.25f;
    const float u = t / d;
    // Overshoots on the way: t = 0.1 * d with b = 0 and c = 100 gives 100 * 0.5 * 0.5 + 100 = 125.
    return c * Pow2(-10.0f * u) * Sin((u * d - s) * kTwoPi / p) + c + b;
}

float ElasticInOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    const float u = t / (d / 2.0f);
    if (u == 2.0f) return b + c;
    // The period is fixed, not scaled by the duration, and the amplitude is at least 1.5.
    constexpr float p = 0.7f;
    float a = c;
    float s = 0.175f;
    if (!(std::fabs(c) > 1.5f)) {
        a = 1.5f;
        // The factor is p / kTwoPi, so a * Sin(s * kTwoPi / p) comes back to c and both halves
        // meet at b + c / 2. For c = 0.75 the asin is 0.5236 and s about 0.0583.
        s = static_cast<float>(std::asin(static_cast<double>(c / 1.5f))) * 0.11140846f;
    }
    const float v = u - 1.0f;
    if (u < 1.0f) return b - 0.5f * a * Pow2(10.0f * v) * Sin((v * d - s) * kTwoPi / p);
    return 0.5f * a * Pow2(-10.0f * v) * Sin((v * d - s) * kTwoPi / p) + c + b;
}

float CircIn(float t, float b, float c, float d) {
    const float u = t / d;
    // u = 0.6 gives Root(0.64) = 0.8, a fifth of the way.
    return -c * (Root(1.0f - u * u) - 1.0f) + b;
}

float CircOut(float t, float b, float c, float d) {
    const float u = t / d - 1.0f;
    return c * Root(1.0f - u * u) + b;
}

float CircInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return -c / 2.0f * (Root(1.0f - u * u) - 1.0f) + b;
    u -= 2.0f;
    return c / 2.0f * (Root(1.0f - u * u) + 1.0f) + b;
}

float CircOutIn(float t, float b, float c, float d) {
    if (t < d / 2.0f) {
        const float w = 2.0f * t / d - 1.0f;
        return c / 2.0f * Root(1.0f - w * w) + b;
    }
    const float w = (2.0f * t - d) / d;
    return c / 2.0f + b - c / 2.0f * (Root(1.0f - w * w) - 1.0f);
}

float SineIn(float t, float b, float c, float d) { return -c * Cos(t / d * kHalfPi) + c + b; }

float SineOut(float t, float b, float c, float d) { return c * Sin(t / d * kHalfPi) + b; }

float SineOutIn(float t, float b, float c, float d) {
    if (t < d / 2.0f) return c / 2.0f * Sin(2.0f * t / d * kHalfPi) + b;
    return c / 2.0f - c / 2.0f * Cos((2.0f * t - d) / d * kHalfPi) + c / 2.0f + b;
}

float SineInOut(float t, float b, float c, float d) { return -c / 2.0f * (Cos(kPi * t / d) - 1.0f) + b; }

using Curve = float (*)(float, float, float, float);

// Indexed by the modifier, so the order must follow EEasingModifier; slot 12 stays null for
// Easing_None.
constexpr Curve kCurves[21] = {
    Linear,     QuadIn,       QuadOut,   QuadInOut, QuadOutIn, CubicIn,  CubicOut,
    CubicInOut, CubicOutIn,   ElasticIn, ElasticOut, ElasticInOut, nullptr, CircIn,
    CircOut,    CircInOut,    CircOutIn, SineIn,    SineOut,   SineOutIn, SineInOut,
};

}  // namespace

EasingFunction SelectEasing(int32_t modifier) {
    // The range test comes first, as it guards the array index. Calling the empty result throws
    // std::bad_function_call, so it needs a test before use unless the modifier is known to name a
    // curve.
    if (modifier < 0 || modifier > 20 || !kCurves[modifier]) return {};
    return EasingFunction(kCurves[modifier]);
}

}  // namespace QVX::stratum::helpers
