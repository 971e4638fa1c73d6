/*
 * Turns a mode number into text through a switch, with a fallback for unknown values.
 */
#include "frontend/GameMode.h"

std::string GetGameModeName(int mode) {
    switch (mode) {
        case E_GAME_MODE_NORMAL: return "normal";
        case E_GAME_MODE_MULTICLICK: return "multiclick";
        case E_GAME_MODE_RELAXED: return "relaxed";
        default: return "undefined mode";
    }
}
