#pragma once
#include <cstdint>

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// A tween drives one property of one target from a begin value towards a given value on the
// action's curve. What it reads and writes is a property accessor; how the given value makes
// the end is a policy (STo: the given value is the end; SBy: it is added to the begin value).
//
// Adding a property takes one accessor struct (like those in TweenProperties.h):
//     struct SWidgetAngle {
//         using Value = float;                   // float, Vector or SColorChannels
//         ui::CBaseWidget* target = nullptr;     // anything that tests false when missing
//         Value Read() const;                    // the begin value, taken at Start
//         void Write(const Value& value) const;  // each eased value, and the end
//     };
// and a thin class that names itself for the missing-target message:
//     class CTurnToAction : public CTweenAction<SWidgetAngle, STo> { ... constructor ... };
//     CTurnToAction::CTurnToAction(float duration, ui::CBaseWidget* widget, float end, int32_t modifier, float delay)
//         : CTweenAction("CTurnToAction", {widget}, end, duration, modifier, delay) {}
// A new value type also needs + and - and a TweenValue overload in its own namespace.

// The given value is the end.
struct STo {
    template <class V>
    static V Change(const V& begin, const V& end) {
        return end - begin;
    }
    template <class V>
    static V End(const V& /*begin*/, const V& end) {
        return end;
    }
};

// The given value is an offset from where the property is when the tween starts.
struct SBy {
    template <class V>
    static V Change(const V& /*begin*/, const V& offset) {
        return offset;
    }
    template <class V>
    static V End(const V& begin, const V& offset) {
        return begin + offset;
    }
};

// The value now: each component on the curve, `ease(begin, change)`.
template <class Ease>
float TweenValue(float begin, float change, const Ease& ease) {
    return ease(begin, change);
}

// Tweens run in the plane: the third component is not tweened and becomes 0.
template <class Ease>
Vector TweenValue(const Vector& begin, const Vector& change, const Ease& ease) {
    const float y = ease(begin.y, change.y);
    const float x = ease(begin.x, change.x);
    return Vector(x, y, 0.0f);
}

template <class Property, class Policy>
class CTweenAction : public CBaseAction {
public:
    using Value = typename Property::Value;

    void Start() override {
        CBaseAction::Start();
        if (!m_property.target) return;
        m_begin = m_property.Read();
        if (m_duration == 0.0f) {
            m_property.Write(Policy::End(m_begin, m_given));
            return;
        }
        m_change = Policy::Change(m_begin, m_given);
    }

    void Update(float seconds) override {
        if (!m_property.target || !AdvanceElapsed(seconds)) return;
        m_property.Write(EasedValue());
    }

    void Finish() override {
        if (!m_property.target) return;
        // Never started: a By tween takes its offset from where the property is now.
        if (!m_started) m_begin = m_property.Read();
        m_property.Write(Policy::End(m_begin, m_given));
    }

    void Reset() override {
        CBaseAction::Reset();
        m_change = Value{};
    }

    bool IsEnded() override { return IsTweenEnded(); }

protected:
    // className names the action in the message for a missing target.
    CTweenAction(const char* className, Property property, const Value& given, float duration, int32_t modifier,
                 float delay)
        : m_property(property), m_given(given) {
        if (!m_property.target) {
            ReportMissingTarget(className);
            return;
        }
        InitTimes(duration, delay);
        InitModifier(modifier);
    }

    // The value for the current time; a tween that follows a path of its own replaces it.
    virtual Value EasedValue() const {
        return TweenValue(m_begin, m_change, [this](float begin, float change) { return Ease(begin, change); });
    }

    Property m_property;
    Value m_begin{};
    Value m_change{};
    // The end (STo) or the offset (SBy).
    Value m_given{};
};

}  // namespace QVX::stratum::helpers
