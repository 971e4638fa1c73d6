#pragma once
#include <string>

namespace pugi {
class xml_node;
}

namespace QVX {

// The engine's part of a player profile: name, window mode, volumes, cursor choice. The game
// derives its own profile from it and adds its own element after "system" in the same file;
// the players manager only calls the virtual operations below.
class CBasePlayer {
public:
    CBasePlayer() = default;
    virtual ~CBasePlayer() = default;

    // Created, not corrupted, windowed, both volumes 50, system cursor; the name is kept.
    virtual void Reset();
    // Appends the "system" element at the document level.
    virtual void Save(pugi::xml_node& document);
    // Reads the "system" element; a missing value reads as false, 0 or an empty name.
    virtual void Load(const pugi::xml_node& document);
    // Called once on every profile after the engine has loaded them all.
    virtual void AfterLoad() {}
    virtual int GetFixedValue() { return 35; }

    bool IsCreated() const { return m_created; }
    void SetCreated(bool created) { m_created = created; }
    // Set when the profile's file failed its length check at load.
    bool IsCorrupted() const { return m_corrupted; }
    void SetCorrupted(bool corrupted) { m_corrupted = corrupted; }
    std::u16string GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }
    // Position in the manager's list; -1 for the default player.
    int GetSlot() const { return m_slot; }
    void SetSlot(int slot) { m_slot = slot; }
    bool IsFullscreen() const { return m_fullscreen; }
    void SetFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    // Volumes are percent, 0 to 100.
    float GetSoundVolume() const { return m_soundVolume; }
    void SetSoundVolume(float volume) { m_soundVolume = volume; }
    float GetMusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(float volume) { m_musicVolume = volume; }
    // The game draws its own cursor and the system one is hidden.
    bool IsCustomCursor() const { return m_customCursor; }
    void SetCustomCursor(bool custom) { m_customCursor = custom; }

    // The truth test of saved booleans: the text begins with "1", "t", "T", "y" or "Y".
    static bool ParseTruth(const char* text);

private:
    bool m_created = false;
    bool m_corrupted = false;
    std::u16string m_name = u"Player";
    int m_slot = 0;
    bool m_fullscreen = false;
    float m_soundVolume = 0.0f;
    float m_musicVolume = 0.0f;
    bool m_customCursor = false;
};

}  // namespace QVX
