#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/BasePlayer.h"
#include "frontend/GameMode.h"
#include "frontend/LevelResult.h"
#include "frontend/TrophyState.h"
#include "gameplay/GameProfile.h"

class ITrophyDisplay;

// The game's player profile. The engine keeps the "system" part; the game's own progress
// goes in the "runner" element after it, in the same file. Every game mode has its own level
// results, trophies, potions and finds; the booster slots and the flags are shared. Every
// operation acts on the current mode, and saves only through the players manager.
class CRunnerPlayer : public QVX::CBasePlayer, public IGameProfile {
public:
    static constexpr int kBoosterSlots = 5;
    static constexpr const char* kTrophiesFile = "xml/config/trophies.xml";
    // The sizes of the game's two level sets: the three-star recount walks no further.
    static constexpr int kStandardLevels = 45;
    static constexpr int kLuxLevels = 15;

    using Trophies = std::map<std::string, STrophyState>;
    using IdList = std::vector<std::string>;

    // Relaxed mode, every level without a result, no potion complete, free booster slots; the
    // level and potion counts come from the configuration.
    CRunnerPlayer();

    // A new profile: created, fullscreen, both volumes 50, the game's cursor, the string
    // table's default player name (kept when no string table is loaded), voices and first
    // start on, in each mode exactly the trophies of the trophy list, at 0. Level results,
    // potions, found lists, booster slots and the pending trophies are cleared; the mode is kept.
    void Reset() override;
    // The engine's "system" element, then "runner".
    void Save(pugi::xml_node& document) override;
    // "system", then "runner": the profile holds exactly what the file lists. Level and potion
    // ids outside their arrays and boosters beyond the fifth are left out, with a log line.
    void Load(const pugi::xml_node& document) override;

    int GetMode() override;
    // A mode outside 0 to 2 is refused with a log line.
    virtual void SetMode(int mode);
    virtual bool IsFirstComicsShowed();
    virtual void SetFirstComicsShowed(bool showed);
    virtual bool IsFirstLuxComicsShowed();
    virtual void SetFirstLuxComicsShowed(bool showed);
    // True until the player has confirmed a game mode.
    virtual bool IsFirstStart();
    virtual void SetFirstStart(bool firstStart);
    bool IsVoicesOn() override;
    virtual void SetVoicesOn(bool on);

    // Keeps the better result of a level, recounts "trophy_30", saves. A level outside the
    // array changes nothing.
    void SetLevelStars(int level, int stars) override;
    void SetLuxLevelStars(int level, int stars) override;
    // The last level of the unbroken run of levels with a result (0 when level 1 has none);
    // the level count when the last level has one.
    int GetLastOpenLevel();
    int GetLastOpenLuxLevel();
    // Some mode has a result for the last standard level.
    bool IsAnyModeCompleted();

    // Only while the configuration's "lux" is on: raises the trophy's count; reaching the
    // need completes it, adds one to "trophy_29" and shows it; saves. An id the table lacks,
    // or a done trophy, changes nothing.
    void AddTrophyProgress(const std::string& id, int amount) override;
    // Count back to 0 unless the trophy is done; no save.
    void ResetTrophyProgress(const std::string& id) override;
    // The current mode's record of the trophy; one the table lacks is added at need 0, count 0,
    // not done (no save), as the trophy list does for a listed trophy the profile never had.
    const STrophyState& TakeTrophyRecord(const std::string& id);
    // Shows a completed trophy now, or queues it while the trophy window is busy (or absent).
    void ShowTrophy(const STrophyState& state);
    // Shows the oldest queued trophy.
    void ShowNextPendingTrophy();

    // Marks a potion of the mode complete and saves; all complete raises "trophy_22".
    void SetCraftPotionComplete(int index) override;

    // A new find is recorded, raises its trophy, is saved, and while its trophy is not
    // complete tells the player how many of how many are found.
    void AddFoundCat(const std::string& id) override;
    void AddFoundPrincessPicture(const std::string& id) override;
    void AddFoundShoe(const std::string& id) override;
    // A new sticker or collection item is recorded and saved.
    void AddFoundSticker(const std::string& id) override;
    void AddFoundCollectionItem(const std::string& id) override;
    bool IsStickerFound(const std::string& id) override;
    bool IsCollectionItemFound(const std::string& id) override;

    // The tables of one mode, for the screens that show them; empty outside 0 to 2.
    const std::vector<SLevelResult>& GetLevelResults(int mode) const;
    const std::vector<SLevelResult>& GetLuxLevelResults(int mode) const;
    const Trophies& GetTrophies(int mode) const;
    const std::vector<bool>& GetCraftPotions(int mode) const;
    const IdList& GetFoundCats(int mode) const;
    const IdList& GetFoundPrincessPictures(int mode) const;
    const IdList& GetFoundShoes(int mode) const;
    const IdList& GetFoundStickers(int mode) const;
    const IdList& GetFoundCollectionItems(int mode) const;
    const std::deque<STrophyState>& GetPendingTrophies() const { return m_pendingTrophies; }

    // Slots 0 to 4; empty is a free slot. The booster manager saves after a change.
    const std::array<std::string, kBoosterSlots>& GetBoosterSlots() const { return m_boosterSlots; }
    void SetBoosterSlot(int slot, const std::string& id) override;
    std::string GetBoosterSlot(int slot) override;
    // Through the players manager, which writes the current profile.
    void SaveProfile() override { SaveCurrent(); }

    int GetLevelsCount() const { return m_levelsCount; }
    int GetLevelsCountLux() const { return m_levelsCountLux; }
    int GetMaxTrophies() const { return m_maxTrophies; }

    // Two when the configuration's "morvane_version" is 3, else three; settled by each construction.
    static int GetPotionCount() { return s_potionCount; }

    // The one trophy window, not owned; null until it exists (trophies then wait in the queue).
    static void SetTrophyDisplay(ITrophyDisplay* display);
    static ITrophyDisplay* GetTrophyDisplay() { return s_trophyDisplay; }
    static bool IsTrophyWindowBusy() { return s_trophyWindowBusy; }
    // The trophy window's hide has ended: the current profile shows its next queued trophy.
    static void OnTrophyWindowHidden();

    // The sticker and collection windows: told the find, the count now found and the configured
    // total; empty slots (no front end) show nothing.
    using StickerNotice = std::function<void(const std::string& id, int found, int total)>;
    using CollectionNotice = std::function<void(int found, int total)>;
    static void SetFindNotices(StickerNotice sticker, CollectionNotice collection);

    // The text with its first "%s" replaced by the count and its first "%v" by the need.
    static std::u16string FillCountAndNeed(std::u16string text, int count, int need);

private:
    struct SModeProgress {
        std::vector<SLevelResult> levels;
        std::vector<SLevelResult> luxLevels;
        Trophies trophies;
        std::vector<bool> potions;
        IdList cats;
        IdList princessPictures;
        IdList shoes;
        IdList stickers;
        IdList collectionItems;
    };

    SModeProgress& Current() { return m_progress[static_cast<size_t>(m_mode)]; }
    const SModeProgress* Progress(int mode) const;
    void ClearProgress();
    void SetStars(std::vector<SLevelResult>& levels, int level, int stars, const char* set);
    void RecountThreeStarLevels();
    // The trophy step without the save, so a caller that goes on saves once at its end.
    bool StepTrophy(const std::string& id, int amount);
    void PresentTrophy(const STrophyState& state);
    void AddFound(IdList SModeProgress::*list, const std::string& id, const char* trophy, const char* titleId,
                  const char* textId);
    // True for a new find, recorded (the caller tells and saves).
    bool RecordFoundItem(IdList SModeProgress::*list, const std::string& id);
    void ReadTrophyList();
    void LoadRunner(const pugi::xml_node& runner);
    static void SaveCurrent();
    static bool IsLux();

    int m_mode = E_GAME_MODE_RELAXED;
    bool m_firstComicsShowed = false;
    bool m_firstLuxComicsShowed = false;
    bool m_firstStart = false;
    bool m_voicesOn = false;
    int m_levelsCount = kStandardLevels;
    int m_levelsCountLux = kLuxLevels;
    int m_maxTrophies = 0;
    int m_potionCount = 3;
    std::array<SModeProgress, kGameModeCount> m_progress;
    std::array<std::string, kBoosterSlots> m_boosterSlots;
    std::deque<STrophyState> m_pendingTrophies;

    static int s_potionCount;
    static ITrophyDisplay* s_trophyDisplay;
    static bool s_trophyWindowBusy;
    static StickerNotice s_stickerNotice;
    static CollectionNotice s_collectionNotice;
};
