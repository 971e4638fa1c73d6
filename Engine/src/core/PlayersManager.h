#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BasePlayer.h"
#include "core/ValuesStore.h"

namespace QVX {

// The steps of writing one profile, in order; a test may stop a save after any of them.
enum class ESaveStep { CompanionWritten, ProfileWritten, ProfileRenamed, CompanionRenamed };

// Where the current profile's choices go when it is applied: the application wires these to
// the window, the cursor and the sound groups; tests record them. An empty one is skipped.
struct SPlayerSettingsOutput {
    // True hides the system cursor (the game draws its own), false shows the standard arrow.
    std::function<void(bool custom)> setCustomCursor;
    std::function<void(bool fullscreen)> setWindowMode;
    std::function<void(float volume, const std::string& group)> setGroupVolume;
};

// The player profiles and their save folder. Each profile is "player_<slot>.dat" (scrambled
// XML) with a ".size" companion holding the profile file's length, so a damaged or edited
// file is noticed; "players.dat" names the current profile. Every file is replaced
// atomically, and a profile with its companion in an order that a crash at any moment
// leaves the old profile or the new one, never a "corrupted" one.
class CPlayersManager {
public:
    CPlayersManager() = default;
    CPlayersManager(const CPlayersManager&) = delete;
    CPlayersManager& operator=(const CPlayersManager&) = delete;

    // The game's profiles, numbered 0 upward (the slot count is their number), and the
    // default profile (slot -1) used while none is current.
    void SetPlayers(std::vector<std::unique_ptr<CBasePlayer>> players, std::unique_ptr<CBasePlayer> defaultPlayer);
    // The configuration's "use_default_player": a first start makes slot 0 current.
    void SetUseDefaultPlayer(bool use) { m_useDefaultPlayer = use; }
    void SetSettingsOutput(SPlayerSettingsOutput output) { m_output = std::move(output); }
    // Lets a test stop a save after a step, as a crash would; returning false stops it.
    void SetSaveStepHook(std::function<bool(ESaveStep)> hook) { m_saveStepHook = std::move(hook); }

    // Builds and creates the user's data folder [/publisher]/company/product/ (an empty name
    // adds no level; both empty give a folder named after the program).
    void SetSaveFolder(const std::string& company, const std::string& product, const std::string& publisher);
    // Reads every profile, then applies the current one.
    void LoadAll();
    // "players.dat", every created profile; the files of slots not created are deleted.
    void SaveAll();
    // "players.dat" and the current profile (slot 0 made current when none is). A slot that
    // is not created gets only "players.dat".
    void SaveCurrentPlayer();
    bool SavePlayersFile();
    // Sets the current index from "players.dat"; a missing file leaves it unchanged.
    void LoadPlayersFile();
    // The current profile, or the default one when none is current; null only before SetPlayers.
    CBasePlayer* GetCurrentPlayer();
    // Takes the first free slot, names it, copies the current profile's window, volumes and
    // cursor, makes it current and saves all. False (with a message) when every slot is taken.
    bool AddPlayer(const std::u16string& name);
    // Deletes a created profile and moves its slot to the end; other slots do nothing.
    void DeletePlayer(int slot);
    // A created profile (other than the current one when asked) with the same name, folded
    // to lower case in Latin and Cyrillic letters whatever the user's locale.
    bool IsNameUsed(bool skipCurrent, const std::u16string& name);
    // A values file in the save folder, scrambled; a missing or broken one gives an empty store.
    bool SaveValues(const CValuesStore& values, const std::string& fileName);
    CValuesStore LoadValues(const std::string& fileName);
    // Sets the cursor, window mode and sound groups from the current profile.
    void ApplyCurrentPlayer();

    int GetSlotCount() const { return static_cast<int>(m_players.size()); }
    // Null outside 0 .. slot count - 1.
    CBasePlayer* GetPlayer(int slot);
    CBasePlayer* GetDefaultPlayer() { return m_defaultPlayer.get(); }
    int GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    int GetCreatedCount() const;
    const std::u16string& GetSaveFolder() const { return m_saveFolder; }
    const std::u16string& GetPlayersFilePath() const { return m_playersFilePath; }
    std::string GetProfilePath(int slot) const;

    // The load steps that need no disk, for the loader and the fuzzer: unscrambles unless the
    // bytes are plain XML, compares the stored length, then loads the profile, or resets it,
    // marks it corrupted and keeps the name it can read. False when corrupted.
    static bool ReadProfile(std::vector<uint8_t> bytes, uint32_t storedLength, CBasePlayer& player,
                            const std::string& path);
    // A values document in the save folder's own rules ("0x" ints, the truth test for bools).
    static CValuesStore ReadValues(std::vector<uint8_t> bytes, const std::string& path);
    // The same fixed byte scrambles and unscrambles.
    static void Scramble(uint8_t* bytes, size_t size);
    // Lower case in the C locale's way (A to Z only), then the Cyrillic capitals.
    static std::u16string FoldName(const std::u16string& name);

private:
    bool WriteProfile(int slot);
    bool Continue(ESaveStep step);
    void LoadProfile(int slot);
    void RemoveProfileFiles(int slot);
    std::string FolderUtf8() const;

    std::vector<std::unique_ptr<CBasePlayer>> m_players;
    int m_currentIndex = -1;
    std::u16string m_saveFolder;
    std::u16string m_playersFilePath;
    bool m_useDefaultPlayer = false;
    std::unique_ptr<CBasePlayer> m_defaultPlayer;
    SPlayerSettingsOutput m_output;
    std::function<bool(ESaveStep)> m_saveStepHook;
};

// The Cyrillic capitals U+0410 to U+042F to their small letters; anything else unchanged.
char16_t LowerCyrillic(char16_t c);

}  // namespace QVX
