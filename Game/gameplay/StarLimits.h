#pragma once

// The play times that earn three, two and one stars, from the level's balance time.
struct SStarLimits {
    float three = 0.0f;
    float two = 0.0f;
    float one = 0.0f;

    // three = T, one = T / 70 * 100 (divided first, in single precision), two halfway between.
    static SStarLimits FromTime(float time);
    // A time exactly at a limit earns that limit's stars; beyond the one-star limit none.
    int StarsFor(float time) const;
    // The time bar: the share of the one-star limit still left; empty when that limit is 0.
    float TimeLeftShare(float time) const;
};
