/*
 * Connects the tween template to real widgets and emitters: Read supplies the begin value when a
 * tween starts, and Write receives each eased value and the end. No accessor here tests its
 * target, because CTweenAction does so before it calls either one. Colour values travel as floats
 * and become bytes only when written.
 */
#include "helpers/TweenProperties.h"

#include "particles/EmmiterWidget.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

namespace {

// Curves overshoot (elastic ones well beyond the ends): clamp before truncating to a byte.
int ToByte(float value) {
    // The cast drops the fraction: 254.9 gives 254, while 300 gives 255 and -20 gives 0.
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
    // The own colour is fetched afresh on each write, so red, green and blue set by someone else
    // during the fade survive.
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
    // Color takes alpha first, unlike the r, g, b, a order of SColorChannels.
    target->SetColor(Color(ToByte(value.a), ToByte(value.r), ToByte(value.g), ToByte(value.b)), true);
}

Vector SEmitterOffset::Read() const {
    const Vector& stored = target->GetEmissionOffset();
    const Vector scale = target->GetScale();
    // With a scale of 2, a stored 5 reads as 10, and writing 10 stores 5 again.
    auto unscale = [](float value, float s) { return s != 0.0f ? value * s : value; };
    return Vector(unscale(stored.x, scale.x), unscale(stored.y, scale.y), unscale(stored.z, scale.z));
}

void SEmitterOffset::Write(const Value& value) const {
    // Starting from the stored offset leaves an axis of scale 0 unchanged and avoids dividing by
    // it.
    Vector stored = target->GetEmissionOffset();
    const Vector scale = target->GetScale();
    if (scale.x != 0.0f) stored.x = value.x / scale.x;
    if (scale.y != 0.0f) stored.y = value.y / scale.y;
    if (scale.z != 0.0f) stored.z = value.z / scale.z;
    target->SetEmissionOffset(stored);
}

}  // namespace QVX::stratum::helpers
