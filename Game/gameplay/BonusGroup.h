#pragma once
#include <cstdint>
#include <vector>

// One "bonus_group" of the bonuses file: where its bonuses sit on the bar and how long the bar
// takes to fill. A level's bonus type is the group's index.
struct SBonusGroup {
    struct SEntry {
        // The place on the bar, 0 to 1.
        float percent = 0.0f;
        float effect = 0.0f;
        float work = 0.0f;
        // The slot and the effect, 0 to 2; kept as read, a bad one is never placed.
        int32_t id = 0;
    };
    std::vector<SEntry> entries;
    // Seconds for a full bar.
    float time = 0.0f;
    // Half the width, as a share of the bar, over which a bonus charges.
    float radius = 0.0f;
};
