#include "gameplay/StarLimits.h"

#include <algorithm>

SStarLimits SStarLimits::FromTime(float time) {
    SStarLimits limits;
    limits.three = time;
    limits.one = time / 70.0f * 100.0f;
    limits.two = time + (limits.one - time) * 0.5f;
    return limits;
}

int SStarLimits::StarsFor(float time) const {
    if (three >= time) return 3;
    if (two >= time) return 2;
    if (one >= time) return 1;
    return 0;
}

float SStarLimits::TimeLeftShare(float time) const {
    // A level without a balance record has no one-star limit: t / 0 would fill the bar with NaN.
    if (!(one > 0.0f)) return 0.0f;
    return 1.0f - std::min(time / one, 1.0f);
}
