#pragma once
#include <string>

// The three ways to play; each keeps its own progress in a profile.
enum GameModeType : int {
    E_GAME_MODE_NORMAL = 0,
    E_GAME_MODE_MULTICLICK = 1,
    E_GAME_MODE_RELAXED = 2,
};

constexpr int kGameModeCount = 3;

// "normal", "multiclick", "relaxed"; anything else "undefined mode".
std::string GetGameModeName(int mode);
