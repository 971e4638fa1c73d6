#include "helpers/TweenProperties.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

namespace {

// Curves overshoot (elastic ones well beyond the ends): clamp before truncating to a byte.
int ToByte(float value) {
    if (value >= 255.0f) return 255;
    if (value > 0.0f) return static_cast<int>(value);
    return 0;  // also NaN
}

}  // namespace

Vector SWidgetPosition::Read() const { return target->GetPosition(); }
void SWidgetPosition::Write(const Value& value) const { target->SetPosition(value); }

Vector SWidgetScale::Read() const { return target->GetScale(); }
void SWidgetScale::Write(const Value& value) const { target->SetScale(value); }

float SWidgetRotation::Read() const { return target->GetRotation(); }
void SWidgetRotation::Write(const Value& value) const { target->SetRotation(value); }

float SWidgetOpacity::Read() const { return static_cast<float>(target->GetOwnColor().GetA()); }

void SWidgetOpacity::Write(const Value& value) const {
    Color own = target->GetOwnColor();
    own.SetA(ToByte(value));
    // The first call stores the own colour; the second shows it without the parent's cascade.
    target->SetColor(own, true);
    target->SetColor(own, false);
}

SColorChannels SColorChannels::Of(Color c) {
    return {static_cast<float>(c.GetR()), static_cast<float>(c.GetG()), static_cast<float>(c.GetB()),
            static_cast<float>(c.GetA())};
}

SColorChannels SWidgetColor::Read() const { return SColorChannels::Of(target->GetColor()); }

void SWidgetColor::Write(const Value& value) const {
    target->SetColor(Color(ToByte(value.a), ToByte(value.r), ToByte(value.g), ToByte(value.b)), true);
}

}  // namespace QVX::stratum::helpers
