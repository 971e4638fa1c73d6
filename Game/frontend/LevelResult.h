#pragma once

// One level's result in a profile.
struct SLevelResult {
    // -1 while the level has no result (locked), else 0 to 3, the best reached.
    int stars = -1;
};
