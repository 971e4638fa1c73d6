#pragma once

// One bonus kind of the bonuses file's "config" list; its index is its id.
struct SGameBonus {
    // Seconds the effect lasts.
    float work = 0.0f;
    float effect = 0.0f;
};
