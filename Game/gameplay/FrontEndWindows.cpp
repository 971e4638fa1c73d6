/*
 * Keeps one shared set of window callbacks, built on first use.
 */
#include "gameplay/FrontEndWindows.h"

SFrontEndWindows& SFrontEndWindows::Get() {
    static SFrontEndWindows windows;
    return windows;
}

void SFrontEndWindows::Clear() { Get() = SFrontEndWindows{}; }
