#pragma once
#include <string>

// What the game's rules ask of the player profile. The profile class lives above the objects
// and implements this; the objects reach the current one through GetCurrent.
class IGameProfile {
public:
    virtual void AddTrophyProgress(const std::string& id, int amount) = 0;

    // The players manager's current player when it is a game profile; null when there is none
    // or it is some other kind of player.
    static IGameProfile* GetCurrent();

protected:
    // Profiles are owned by the players manager, never deleted through this.
    ~IGameProfile() = default;
};
