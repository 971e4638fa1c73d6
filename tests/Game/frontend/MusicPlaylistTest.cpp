// The music playlist over a sound manager whose device plays each source until the test ends
// it: which track a Play draws, that a playing track is left alone, the frame check after a
// track ended, silence after Stop, and lists of no and of one track.
#include "frontend/MusicPlaylist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "TempDir.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/ValuesStore.h"
#include "platform/AudioDevice.h"

using QVX::platform::ESourceState;

namespace {

// Sources play from Play until Stop or until the test ends them; nothing is heard.
class FakeAudioDevice : public QVX::platform::IAudioDevice {
public:
    // The states belong to the fixture and are held here by reference, because the sound manager
    // takes ownership of the device and a test must still be able to end a source. The map has to
    // outlive the device.
    explicit FakeAudioDevice(std::map<uint32_t, ESourceState>& states) : m_states(states) {}
    bool Open() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    // Sources and buffers draw from one counter, so no two share an id, and 0 is not handed out at
    // first since the counter is raised before use.
    uint32_t CreateSource() override { return ++m_next; }
    void DeleteSource(uint32_t) override {}
    uint32_t CreateBuffer() override { return ++m_next; }
    void DeleteBuffer(uint32_t) override {}
    void SetBufferData(uint32_t, int, const void*, size_t, int) override {}
    void SetGain(uint32_t, float) override {}
    void SetPitch(uint32_t, float) override {}
    void SetLooping(uint32_t, bool) override {}
    void AttachBuffer(uint32_t, uint32_t) override {}
    void QueueBuffer(uint32_t, uint32_t) override {}
    uint32_t UnqueueBuffer(uint32_t) override { return 0; }
    // With no buffer reported as processed and one reported as queued, a source does not run out
    // by its buffers; its end comes from the state map.
    int GetProcessedBuffers(uint32_t) override { return 0; }
    int GetQueuedBuffers(uint32_t) override { return 1; }
    ESourceState GetState(uint32_t source) override {
        // A source that was never played, paused, stopped or rewound has no entry and counts as
        // Initial.
        auto it = m_states.find(source);
        return it == m_states.end() ? ESourceState::Initial : it->second;
    }
    float GetOffsetSeconds(uint32_t) override { return 0.0f; }
    void Play(uint32_t source) override { m_states[source] = ESourceState::Playing; }
    void Pause(uint32_t source) override { m_states[source] = ESourceState::Paused; }
    void Stop(uint32_t source) override { m_states[source] = ESourceState::Stopped; }
    void Rewind(uint32_t source) override { m_states[source] = ESourceState::Initial; }

private:
    std::map<uint32_t, ESourceState>& m_states;
    uint32_t m_next = 0;
};

std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/sound/" + name); }

// Joins a real sound manager to the fake device and to files held in memory. Two stores are in
// use: files serves the sound manager's reader, while fs serves the playlist's own XML.
class MusicPlaylistTest : public ::testing::Test {
protected:
    void SetUp() override {
        QVX::g_pApplication = &app;
        services.cache = &cache;
        services.files = &fs;
        services.sounds = &sounds;
        QVX::SEngineServices::Install(&services);
        // One short tone stands behind all three tracks. They differ only in name and path, which
        // is enough because the tests ask for them by id.
        const std::string tone = Fixture("tone_660_02s.ogg");
        std::string list = "<sounds>";
        for (const char* name : {"track_a", "track_b", "track_c"}) {
            files[std::string(name) + ".ogg"] = tone;
            list += std::string("<sound name='") + name + "' path='" + name + ".ogg' group='music'/>";
        }
        files["list.xml"] = list + "</sounds>";
        // The reader hands out a copy of the bytes together with the shared pointer that owns
        // them, so the data pointer stays valid for as long as the receiver keeps that owner. An
        // unknown path gives an empty SSoundFile.
        sounds.Init(
            [this](const std::string& path) -> QVX::SSoundFile {
                auto it = files.find(path);
                if (it == files.end()) return {};
                auto bytes = std::make_shared<std::string>(it->second);
                return {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), bytes};
            },
            nullptr, std::make_unique<FakeAudioDevice>(states));
        // Has to follow Init, since list.xml exists only in the map that the reader passed to Init
        // searches.
        sounds.LoadSounds("list.xml");
    }
    void TearDown() override {
        // The sound manager is shut down while the services and the application pointer are still
        // in place; the cache is emptied last.
        sounds.Shutdown();
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
        cache.ReleaseUnused();
    }

    // A playlist read from a music list of these tracks (the root's first child may have any name).
    void Load(const std::vector<std::string>& tracks) {
        // For track_a and track_b the text is a first element naming track_a, an object naming
        // track_b, and a closing other element that must not become a track. Pass at least one
        // track: with none, the other element would itself be the first child.
        std::string text = "<music>";
        for (size_t i = 0; i < tracks.size(); ++i)
            text += (i == 0 ? "<first name='" : "<object name='") + tracks[i] + "'/>";
        fs.files["xml/music.xml"] = text + "<other name='not_a_track'/></music>";
        // The path must be in the configuration before Init, which reads the list only once.
        app.GetConfigStore().SetString(CMusicPlaylist::kConfigKey, "xml/music.xml");
        playlist.Init();
    }
    bool Playing(const std::string& id) { return sounds.IsPlaying(id); }
    // The device lets every playing source run out.
    void EndAll() {
        // Changes the map the device answers from, so the sound manager finds the sources stopped
        // without anyone having called Stop.
        for (auto& [source, state] : states)
            if (state == ESourceState::Playing) state = ESourceState::Stopped;
    }

    QVX::CGameApplication app;
    MemoryFileSystem fs;
    QVX::CResourceManager cache{fs};
    std::map<std::string, std::string> files;
    // Declared before sounds and therefore destroyed after it, which keeps the device's reference
    // valid to the end.
    std::map<uint32_t, ESourceState> states;
    QVX::CSoundManager sounds;
    QVX::SEngineServices services;
    CMusicPlaylist playlist;
};

// Loading alone starts nothing: the current index stays -1 until a Play. The trailing other
// element is left out because, after the first child, only elements named object count.
TEST_F(MusicPlaylistTest, TheListIsTheFirstChildAndItsObjectSiblings) {
    Load({"track_a", "track_b", "track_c"});
    EXPECT_EQ(playlist.GetTracks(), (std::vector<std::string>{"track_a", "track_b", "track_c"}));
    EXPECT_EQ(playlist.GetCount(), 3);
    EXPECT_FALSE(playlist.IsPlaying());
    EXPECT_EQ(playlist.GetCurrent(), -1);
}

// A second Init (the lux map's set-up) must not forget the playing track nor double the list.
TEST_F(MusicPlaylistTest, InitRunsOnce) {
    Load({"track_a", "track_b"});
    playlist.Play(-1);
    const int32_t current = playlist.GetCurrent();
    // Guards the later comparison, which would prove little if no track had been drawn.
    ASSERT_NE(current, -1);
    playlist.Init();
    EXPECT_EQ(playlist.GetCount(), 2);
    EXPECT_EQ(playlist.GetTracks().size(), 2u);
    EXPECT_EQ(playlist.GetCurrent(), current);
    EXPECT_TRUE(playlist.IsPlaying());
}

// Read before its list was configured, the playlist takes the list a reload finds, once.
TEST_F(MusicPlaylistTest, AReloadReadsTheConfiguredListAfresh) {
    playlist.Init();
    EXPECT_EQ(playlist.GetCount(), 0);
    fs.files["xml/music.xml"] = "<music><first name='track_a'/><object name='track_b'/></music>";
    app.GetConfigStore().SetString(CMusicPlaylist::kConfigKey, "xml/music.xml");
    playlist.Reload();
    playlist.Play(-1);
    ASSERT_TRUE(playlist.IsPlaying());
    // This second reload comes while a track plays. It stops the track and resets the index, and
    // the list still holds two entries rather than four.
    playlist.Reload();
    EXPECT_EQ(playlist.GetTracks(), (std::vector<std::string>{"track_a", "track_b"}));
    EXPECT_FALSE(playlist.IsPlaying());
    EXPECT_EQ(playlist.GetCurrent(), -1);
}

// The argument of Play is the index of a track to avoid, and -1 avoids none. Without one, a track
// that is still sounding is kept.
TEST_F(MusicPlaylistTest, PlayWithoutAvoidLeavesAPlayingTrackAlone) {
    Load({"track_a", "track_b", "track_c"});
    playlist.Play(-1);
    const int32_t current = playlist.GetCurrent();
    ASSERT_GE(current, 0);
    EXPECT_TRUE(Playing(playlist.GetTracks()[size_t(current)]));
    // If each call drew afresh among three tracks, twenty calls would hardly leave the index
    // unchanged.
    for (int i = 0; i < 20; ++i) playlist.Play(-1);
    EXPECT_EQ(playlist.GetCurrent(), current);
    int playingCount = 0;
    for (const std::string& id : playlist.GetTracks()) playingCount += Playing(id);
    EXPECT_EQ(playingCount, 1) << "never two tracks at once";
}

// Given an index to avoid, Play changes the track even while one sounds. With two tracks, avoiding
// 0 leaves only 1 and avoiding 1 leaves only 0, so the result must not depend on the random seed.
TEST_F(MusicPlaylistTest, WithTwoTracksTheOtherOneAlwaysComes) {
    Load({"track_a", "track_b"});
    for (unsigned seed = 1; seed <= 20; ++seed) {
        QVX::SeedRand15(seed);
        playlist.Play(0);
        EXPECT_EQ(playlist.GetCurrent(), 1) << "seed " << seed;
        playlist.Play(1);
        EXPECT_EQ(playlist.GetCurrent(), 0) << "seed " << seed;
    }
}

TEST_F(MusicPlaylistTest, AnEndedTrackIsFollowedByAnotherUntilStop) {
    Load({"track_a", "track_b", "track_c"});
    playlist.Play(-1);
    playlist.KeepPlaying();
    const int32_t first = playlist.GetCurrent();
    EndAll();
    // The frame check finds the track ended and draws another with the ended one avoided, so
    // either of the two remaining tracks may come.
    playlist.KeepPlaying();
    ASSERT_NE(playlist.GetCurrent(), first) << "never the same track twice in a row";
    EXPECT_TRUE(Playing(playlist.GetTracks()[size_t(playlist.GetCurrent())]));

    playlist.Stop();
    EXPECT_FALSE(playlist.IsPlaying());
    EXPECT_EQ(playlist.GetCurrent(), -1);
    for (const std::string& id : playlist.GetTracks()) EXPECT_FALSE(Playing(id)) << id;
    // A stopped source looks to the device just like one that ran out. The playlist must tell the
    // two apart, or the frame check would start music again after Stop.
    for (int i = 0; i < 10; ++i) playlist.KeepPlaying();
    for (const std::string& id : playlist.GetTracks()) EXPECT_FALSE(Playing(id)) << id << " restarted";
}

TEST_F(MusicPlaylistTest, NoTracksPlayNothing) {
    // Configured directly instead of through Load, whose closing element would become the first
    // child and so a track.
    app.GetConfigStore().SetString(CMusicPlaylist::kConfigKey, "");
    playlist.Init();
    playlist.Play(-1);
    // Index 0 does not exist in an empty list, and Play must cope with it.
    playlist.Play(0);
    playlist.KeepPlaying();
    EXPECT_FALSE(playlist.IsPlaying());
    EXPECT_EQ(playlist.GetCurrent(), -1);
}

// Avoiding the only track would leave nothing to draw, so the wish to avoid gives way, both in a
// direct Play and in the frame check.
TEST_F(MusicPlaylistTest, OneTrackToAvoidPlaysAgain) {
    Load({"track_a"});
    playlist.Play(0);
    EXPECT_EQ(playlist.GetCurrent(), 0);
    EXPECT_TRUE(Playing("track_a"));
    EndAll();
    playlist.KeepPlaying();
    EXPECT_TRUE(Playing("track_a")) << "the only track comes again";
}

// The id "missing" is in the playlist but not among the loaded sounds. Play(1) can only draw index
// 0, which becomes current although nothing sounds. The next frame check sees silence, avoids 0
// and arrives at track_b.
TEST_F(MusicPlaylistTest, AnUnknownTrackPlaysNothingAndIsDrawnAgain) {
    Load({"missing", "track_b"});
    playlist.Play(1);
    EXPECT_EQ(playlist.GetCurrent(), 0);
    EXPECT_FALSE(Playing("missing"));
    playlist.KeepPlaying();
    EXPECT_EQ(playlist.GetCurrent(), 1);
    EXPECT_TRUE(Playing("track_b"));
}

}  // namespace
