#pragma once
#include <string>

// One trophy's progress in one game mode of a profile.
struct STrophyState {
    std::string id;
    // The count at which the trophy is complete.
    int need = 0;
    int count = 0;
    bool done = false;
};
