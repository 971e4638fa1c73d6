#pragma once
#include "core/BasePlayer.h"

// The game's player profile. The engine keeps the "system" part; the game's own progress
// goes in the "runner" element after it, in the same file.
class CRunnerPlayer : public QVX::CBasePlayer {
public:
    // Created, fullscreen, both volumes 50, the game's cursor, the string table's default
    // player name (kept when no string table is loaded).
    void Reset() override;
    // The engine's "system" element, then "runner".
    void Save(pugi::xml_node& document) override;
    void Load(const pugi::xml_node& document) override;
};
