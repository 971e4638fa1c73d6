#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One level of the balance table.
struct SLevelBallance {
    // Seconds; the file writes a whole number.
    float time = 0.0f;
    int32_t bonusType = 0;
    bool onlyHeroFinish = false;
    std::string skin;
    std::string ambience;
    std::string ambience2;
    // The starting stock in the order food, wood, stone, iron, gold.
    std::vector<int32_t> startResources;
};
