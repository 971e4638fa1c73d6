#pragma once
#include "core/Color.h"
#include "core/Vector.h"

namespace QVX::stratum::ui {
class CBaseWidget;
}
namespace QVX::stratum::particles {
class CEmmiterWidget;
}

namespace QVX::stratum::helpers {

// The properties the tweens drive (see TweenAction.h for how to add one).

struct SWidgetPosition {
    using Value = Vector;
    ui::CBaseWidget* target = nullptr;
    Value Read() const;
    void Write(const Value& value) const;
};

struct SWidgetScale {
    using Value = Vector;
    ui::CBaseWidget* target = nullptr;
    Value Read() const;
    void Write(const Value& value) const;
};

// Degrees; the widget folds the angle into a full turn.
struct SWidgetRotation {
    using Value = float;
    ui::CBaseWidget* target = nullptr;
    Value Read() const;
    void Write(const Value& value) const;
};

// Alpha (0..255) of both the own and the displayed colour, cascaded to the children.
struct SWidgetOpacity {
    using Value = float;
    ui::CBaseWidget* target = nullptr;
    Value Read() const;
    void Write(const Value& value) const;
};

// Channels of a colour as floats, so a tween can run between and beyond 0..255.
struct SColorChannels {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static SColorChannels Of(Color c);

    SColorChannels operator+(const SColorChannels& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    SColorChannels operator-(const SColorChannels& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
};

template <class Ease>
SColorChannels TweenValue(const SColorChannels& begin, const SColorChannels& change, const Ease& ease) {
    return {ease(begin.r, change.r), ease(begin.g, change.g), ease(begin.b, change.b), ease(begin.a, change.a)};
}

// Begins at the displayed colour and writes the own colour.
struct SWidgetColor {
    using Value = SColorChannels;
    ui::CBaseWidget* target = nullptr;
    Value Read() const;
    void Write(const Value& value) const;
};

// A float the caller owns; it must outlive the tween.
struct SFloatVariable {
    using Value = float;
    float* target = nullptr;
    Value Read() const { return *target; }
    void Write(const Value& value) const { *target = value; }
};

// An emitter's emission offset, in the units of its parent: stored divided by the emitter's
// scale and read back multiplied by it, so a tween begins where the offset is. An axis of
// scale 0 is read as stored and never written.
struct SEmitterOffset {
    using Value = Vector;
    particles::CEmmiterWidget* target = nullptr;
    Value Read() const;
    void Write(const Value& value) const;
};

}  // namespace QVX::stratum::helpers
