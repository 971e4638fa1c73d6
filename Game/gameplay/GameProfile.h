#pragma once
#include <string>

// What the game's rules ask of the player profile. The profile class lives above the objects
// and implements this; the objects reach the current one through GetCurrent.
class IGameProfile {
public:
    virtual void AddTrophyProgress(const std::string& id, int amount) = 0;
    // 0 normal, 1 multiclick, 2 relaxed; a profile that keeps no mode plays as the default
    // profile does: relaxed.
    virtual int GetGameMode() { return kRelaxedMode; }
    // Whether persons speak when given an order; on for a new profile.
    virtual bool IsVoicesOn() { return true; }

    static constexpr int kNormalMode = 0;
    static constexpr int kRelaxedMode = 2;

    // The players manager's current player when it is a game profile; null when there is none
    // or it is some other kind of player.
    static IGameProfile* GetCurrent();

protected:
    // Profiles are owned by the players manager, never deleted through this.
    ~IGameProfile() = default;
};
