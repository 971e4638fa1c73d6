#pragma once
#include <string>

// What the game's rules ask of the player profile. The profile class lives above the objects
// and implements this; the objects reach the current one through GetCurrent.
class IGameProfile {
public:
    virtual void AddTrophyProgress(const std::string& id, int amount) = 0;
    // Profiles that keep no trophies, modes or results ignore what follows.
    // Count back to 0 unless the trophy is done.
    virtual void ResetTrophyProgress(const std::string& id) { (void)id; }
    // 0 normal, 1 multiclick, 2 relaxed.
    virtual int GetMode() { return kNormalMode; }
    // Whether persons speak when given an order; on for a new profile.
    virtual bool IsVoicesOn() { return true; }
    // Keep the better result of a standard or a lux level.
    virtual void SetLevelStars(int level, int stars) { (void)level, (void)stars; }
    virtual void SetLuxLevelStars(int level, int stars) { (void)level, (void)stars; }
    // The lux edition's collection items and stickers found in the current mode.
    virtual bool IsCollectionItemFound(const std::string& id) { (void)id; return false; }
    virtual void AddFoundCollectionItem(const std::string& id) { (void)id; }
    virtual bool IsStickerFound(const std::string& id) { (void)id; return false; }
    virtual void AddFoundSticker(const std::string& id) { (void)id; }
    // The booster worn on body slot 0 to 4 ("head", "left_hand", "leg", "body", "right_hand");
    // empty for a free slot.
    virtual std::string GetBoosterSlot(int slot) { (void)slot; return std::string(); }
    virtual void SetBoosterSlot(int slot, const std::string& id) { (void)slot, (void)id; }
    // A potion of the crafting panel's potion profession was made; an index outside the
    // profile's potions is ignored.
    virtual void SetCraftPotionComplete(int index) { (void)index; }
    // A collectible found in the level (a cat, a princess picture, a shoe) by its id.
    virtual void AddFoundCat(const std::string& id) { (void)id; }
    virtual void AddFoundPrincessPicture(const std::string& id) { (void)id; }
    virtual void AddFoundShoe(const std::string& id) { (void)id; }
    // Writes the profile to its save file now.
    virtual void SaveProfile() {}

    static constexpr int kNormalMode = 0;
    static constexpr int kRelaxedMode = 2;

    // The profile in use: the players manager's current player, or its default profile while no
    // player is current; null when that is no game profile.
    static IGameProfile* GetCurrent();

protected:
    // Profiles are owned by the players manager, never deleted through this.
    ~IGameProfile() = default;
};
