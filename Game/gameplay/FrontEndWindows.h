#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace QVX::stratum::ui {
class CBaseWidget;
}

// The front end's shared windows and players as the in-game parts reach them: the front end
// lives above gameplay, so it installs these at start-up. An empty slot means "not available
// here" (a test without the front end): callers log it and go on.
struct SFrontEndWindows {
    using Widget = QVX::stratum::ui::CBaseWidget;

    // The shared options window, added to the parent and shown.
    std::function<void(Widget* parent)> openOptions;
    // The strategy guide on the level's pages, added to the parent and shown.
    std::function<void(Widget* parent, int32_t level, bool lux)> openGuide;
    // A comic widget made and playing the named comic, not yet added anywhere; null on failure.
    std::function<Widget*(const std::string& name)> createComics;
    // The in-game music: a random track other than `avoid` (-1: any), and silence.
    std::function<void(int32_t avoid)> playMusic;
    std::function<void()> stopMusic;
    // The frame check: when the current track has ended, another one (nothing after stopMusic).
    std::function<void()> keepMusic;
    // The credits after the last level of a set; `onClose` runs once when they are closed.
    std::function<void(bool finalMessage, std::function<void()> onClose)> showCredits;

    // ---- map ----
    // Turns a map scene made by name into the lux set's map (the way back from a lux level).
    std::function<void(Widget* map)> makeLuxMap;
    // ---- end map ----

    static SFrontEndWindows& Get();
    // Every slot empty again (tests).
    static void Clear();
};
