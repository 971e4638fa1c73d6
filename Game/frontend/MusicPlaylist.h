#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The background music of the map and the levels: named music sounds, one at a time, drawn at
// random and never the same twice in a row when the scenes ask for the next one.
class CMusicPlaylist {
public:
    // The configuration string naming the track list (no default: empty means no music).
    static constexpr const char* kConfigKey = "in_game_music_xml";

    // The program's playlist, read on first use.
    static CMusicPlaylist& GetInstance();
    // The in-game scene's way to the program's playlist (SFrontEndWindows' music slots).
    static void InstallFrontEndSlots();

    // Reads the track list once: the root's first child and its "object" siblings, by "name".
    // Later calls keep what was read, so a playing track is never forgotten.
    void Init();
    // Forgets the list and what played, then reads the configured list anew (a test's own
    // configuration, the program's playlist having been read by an earlier one).
    void Reload();
    // A random track other than `avoid`; with -1, nothing changes while the current one plays.
    // A list of one track plays it again; an empty list plays nothing.
    void Play(int32_t avoid);
    // Silence until the next Play.
    void Stop();
    // The scenes' frame check: the current track has ended, so another one starts.
    void KeepPlaying();

    bool IsPlaying() const { return m_playing; }
    int32_t GetCurrent() const { return m_current; }
    int32_t GetCount() const { return m_count; }
    const std::vector<std::string>& GetTracks() const { return m_tracks; }
    bool IsInitialised() const { return m_initialised; }

private:
    void Load(const std::string& path);
    static bool IsTrackPlaying(const std::string& id);

    int32_t m_count = 0;
    bool m_playing = false;
    std::vector<std::string> m_tracks;
    int32_t m_current = -1;
    bool m_initialised = false;
    bool m_reportedEmpty = false;
};
