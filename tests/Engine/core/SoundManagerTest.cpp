#include "core/SoundManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/OpenALAudioDevice.h"

using QVX::CSoundManager;
using QVX::platform::ESourceState;
using QVX::platform::IAudioDevice;
using Clock = std::chrono::steady_clock;

namespace {

std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/sound/" + name); }

// ctest's ENVIRONMENT property as given by gtest_discover_tests keeps only its first
// variable, so a bare ctest run would reach for a real card; a child's choice stays.
void UseNullBackendUnlessChosen() { setenv("ALSOFT_DRIVERS", "null", 0); }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The real OpenAL device, with a record of what was asked of each source.
class CRecordingDevice : public IAudioDevice {
public:
    explicit CRecordingDevice(bool openable = true) : m_real(QVX::platform::CreateOpenALAudioDevice()), m_openable(openable) {}

    bool Open() override {
        ++opens;
        return m_openable && m_real->Open();
    }
    void Close() override {
        if (m_real->IsOpen()) ++closes;
        m_real->Close();
    }
    bool IsOpen() const override { return m_real->IsOpen(); }
    uint32_t CreateSource() override { return m_real->CreateSource(); }
    void DeleteSource(uint32_t s) override { m_real->DeleteSource(s); }
    uint32_t CreateBuffer() override { return m_real->CreateBuffer(); }
    void DeleteBuffer(uint32_t b) override { m_real->DeleteBuffer(b); }
    void SetBufferData(uint32_t b, int ch, const void* d, size_t n, int f) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            blocks.push_back(std::hash<std::string_view>()(std::string_view(static_cast<const char*>(d), n)));
        }
        m_real->SetBufferData(b, ch, d, n, f);
    }
    void SetGain(uint32_t s, float g) override {
        Note(s, "gain");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_gain[s] = g;
        }
        m_real->SetGain(s, g);
    }
    void SetPitch(uint32_t s, float p) override { m_real->SetPitch(s, p); }
    void SetLooping(uint32_t s, bool l) override { m_real->SetLooping(s, l); }
    void AttachBuffer(uint32_t s, uint32_t b) override { m_real->AttachBuffer(s, b); }
    void QueueBuffer(uint32_t s, uint32_t b) override { m_real->QueueBuffer(s, b); }
    uint32_t UnqueueBuffer(uint32_t s) override { return m_real->UnqueueBuffer(s); }
    int GetProcessedBuffers(uint32_t s) override { return m_real->GetProcessedBuffers(s); }
    int GetQueuedBuffers(uint32_t s) override { return m_real->GetQueuedBuffers(s); }
    ESourceState GetState(uint32_t s) override { return m_real->GetState(s); }
    float GetOffsetSeconds(uint32_t s) override { return m_real->GetOffsetSeconds(s); }
    void Play(uint32_t s) override { Note(s, "play"), m_real->Play(s); }
    void Pause(uint32_t s) override { Note(s, "pause"), m_real->Pause(s); }
    void Stop(uint32_t s) override { Note(s, "stop"), m_real->Stop(s); }
    void Rewind(uint32_t s) override { Note(s, "rewind"), m_real->Rewind(s); }

    // The sources that received the call since the last Clear.
    std::set<uint32_t> Calls(const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls[what];
    }
    float Gain(uint32_t s) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gain[s];
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

    std::atomic<int> opens{0}, closes{0};
    // What each buffer was given, in turn, as hashes of the samples.
    std::vector<size_t> blocks;

private:
    void Note(uint32_t s, const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls[what].insert(s);
    }

    std::unique_ptr<IAudioDevice> m_real;
    bool m_openable;
    std::mutex m_mutex;
    std::map<std::string, std::set<uint32_t>> m_calls;
    std::map<uint32_t, float> m_gain;
};

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        UseNullBackendUnlessChosen();
        files["tone.ogg"] = Fixture("tone_440_05s.ogg");
        files["short.ogg"] = Fixture("tone_660_02s.ogg");
        files["stereo.ogg"] = Fixture("stereo_03s.ogg");
        files["long.ogg"] = Fixture("long_7s.ogg");
    }

    void Start(bool focusThread = false, bool openable = true) {
        auto dev = std::make_unique<CRecordingDevice>(openable);
        device = dev.get();
        CSoundManager::ForegroundTest test;
        if (focusThread) test = [this] { return front.load(); };
        manager.Init([this](const std::string& path) { return Load(path); }, test, std::move(dev));
    }

    QVX::SSoundFile Load(const std::string& path) {
        // Also called on the manager's reading thread.
        std::lock_guard<std::mutex> lock(loadMutex);
        auto it = files.find(path);
        if (it == files.end()) return {};
        auto bytes = std::make_shared<std::string>(it->second);
        loaded[path] = bytes;
        return {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), bytes};
    }

    // Loads a list made of the given sound elements.
    void List(const std::string& sounds, const std::string& path = "xml/sounds.xml") {
        files[path] = "<sounds>" + sounds + "</sounds>";
        manager.LoadSounds(path);
    }

    // Runs the frame update until the sound stops or the time is up; the seconds it took.
    double PlayOut(const std::string& name, double limit) {
        const auto start = Clock::now();
        while (manager.IsPlaying(name)) {
            if (std::chrono::duration<double>(Clock::now() - start).count() > limit) break;
            manager.Update();
            SleepMs(10);
        }
        manager.Update();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    uint32_t SourceOf(const std::string& name) { return manager.GetSound(name)->GetSource(); }

    std::map<std::string, std::string> files;
    // The bytes handed out per path, seen without holding them.
    std::map<std::string, std::weak_ptr<std::string>> loaded;
    std::mutex loadMutex;
    std::atomic<bool> front{true};
    CSoundManager manager;
    CRecordingDevice* device = nullptr;
};

TEST_F(SoundManagerTest, WholeSoundRestartsOnItsSource) {
    Start();
    ASSERT_EQ(manager.GetSourceCount(), CSoundManager::kMaxSources);
    List(R"(<sound name="tone" path="tone.ogg"/>)");
    manager.Play("tone");
    const uint32_t source = SourceOf("tone");
    ASSERT_NE(source, 0u);
    SleepMs(300);
    manager.Play("tone");
    EXPECT_EQ(SourceOf("tone"), source);
    EXPECT_EQ(manager.GetFreeSourceCount(), CSoundManager::kMaxSources - 1);
    // Past the end of the first start: only a restart can still be playing.
    SleepMs(350);
    manager.Update();
    EXPECT_TRUE(manager.IsPlaying("tone"));
    // Once it has played out, Update gives the source back.
    PlayOut("tone", 3.0);
    EXPECT_EQ(SourceOf("tone"), 0u);
    EXPECT_EQ(manager.GetFreeSourceCount(), CSoundManager::kMaxSources);
}

// A whole sound plays from its buffer, so it keeps neither the file nor an open decoder; a stream
// decodes from its file while it plays.
TEST_F(SoundManagerTest, WholeSoundLetsGoOfItsFileWhileAStreamKeepsIt) {
    Start();
    List(R"(<sound name="tone" path="tone.ogg"/><sound name="long" path="long.ogg" streamed="1"/>)");
    EXPECT_TRUE(loaded["tone.ogg"].expired());
    EXPECT_FALSE(loaded["long.ogg"].expired());
    manager.Play("tone");
    EXPECT_NE(SourceOf("tone"), 0u);
    EXPECT_TRUE(manager.IsPlaying("tone"));
}

TEST_F(SoundManagerTest, PlayingStreamIsLeftAlone) {
    Start();
    List(R"(<sound name="music" path="tone.ogg" streamed="1"/>)");
    manager.Play("music");
    const uint32_t source = SourceOf("music");
    ASSERT_NE(source, 0u);
    EXPECT_TRUE(manager.IsPlaying("music"));
    device->Clear();
    manager.Play("music");
    EXPECT_EQ(SourceOf("music"), source);
    EXPECT_TRUE(device->Calls("stop").empty());
    EXPECT_TRUE(device->Calls("rewind").empty());
    EXPECT_TRUE(device->Calls("play").empty());
}

TEST_F(SoundManagerTest, SeventeenthSoundWaitsForAFreeSource) {
    Start();
    std::string list;
    for (int i = 0; i <= CSoundManager::kMaxSources; ++i)
        list += "<sound name=\"s" + std::to_string(i) + "\" path=\"tone.ogg\" looped=\"1\"/>";
    List(list);
    for (int i = 0; i <= CSoundManager::kMaxSources; ++i) manager.Play("s" + std::to_string(i));
    for (int i = 0; i < CSoundManager::kMaxSources; ++i) EXPECT_TRUE(manager.IsPlaying("s" + std::to_string(i))) << i;
    const std::string last = "s" + std::to_string(CSoundManager::kMaxSources);
    EXPECT_FALSE(manager.IsPlaying(last));
    EXPECT_EQ(manager.GetFreeSourceCount(), 0);
    manager.Stop("s3");
    manager.Play(last);
    EXPECT_TRUE(manager.IsPlaying(last));
    EXPECT_FALSE(manager.IsPlaying("s3"));
    // No two sounds share a source.
    std::set<uint32_t> used;
    for (int i = 0; i <= CSoundManager::kMaxSources; ++i) {
        const uint32_t s = SourceOf("s" + std::to_string(i));
        if (s != 0) {
            EXPECT_TRUE(used.insert(s).second) << i;
        }
    }
    EXPECT_EQ(used.size(), static_cast<size_t>(CSoundManager::kMaxSources));
}

TEST_F(SoundManagerTest, LoopedStreamWrapsWhilePlainStreamFreesItsSource) {
    Start();
    List(R"(<sound name="loop" path="short.ogg" streamed="1" looped="1"/>
            <sound name="once" path="short.ogg" streamed="1"/>
            <sound name="stereo" path="stereo.ogg" streamed="1" looped="y"/>)");
    manager.Play("loop");
    manager.Play("once");
    manager.Play("stereo");
    const double took = PlayOut("once", 3.0);
    EXPECT_GE(took, 0.1);  // the mixer may run a period ahead of the clock
    EXPECT_LT(took, 3.0);
    EXPECT_FALSE(manager.IsPlaying("once"));
    EXPECT_EQ(SourceOf("once"), 0u);
    EXPECT_EQ(manager.GetFreeSourceCount(), CSoundManager::kMaxSources - 2);
    // Three times the file's length later the loops still play.
    for (int i = 0; i < 40; ++i) {
        manager.Update();
        SleepMs(10);
    }
    EXPECT_TRUE(manager.IsPlaying("loop"));
    EXPECT_TRUE(manager.IsPlaying("stereo"));
    manager.Stop("loop");
    EXPECT_FALSE(manager.IsPlaying("loop"));
    // A stopped stream starts again from its beginning.
    manager.Play("once");
    EXPECT_TRUE(manager.IsPlaying("once"));
}

// A stream starts on one filled buffer and queues one more each update up to ten, so a start
// does not decode seven seconds of sound at once.
TEST_F(SoundManagerTest, StreamStartsOnOneBufferAndFillsTheRestOneAnUpdate) {
    Start();
    List(R"(<sound name="music" path="long.ogg" streamed="1"/>)");
    manager.Play("music");
    const uint32_t source = SourceOf("music");
    ASSERT_NE(source, 0u);
    EXPECT_EQ(device->GetQueuedBuffers(source), QVX::CSound::kStreamStartBuffers);
    manager.Update();
    EXPECT_EQ(device->GetQueuedBuffers(source) + device->GetProcessedBuffers(source),
              QVX::CSound::kStreamStartBuffers + 1);
    for (int i = 0; i < 2 * QVX::CSound::kStreamBuffers; ++i) manager.Update();
    EXPECT_EQ(device->GetQueuedBuffers(source), QVX::CSound::kStreamBuffers);
    EXPECT_TRUE(manager.IsPlaying("music"));
}

// The block decoded between two updates belongs to where the stream was: a stop drops it, so a
// new start plays from the first sample, and a sound let go while one is decoded waits for it.
TEST_F(SoundManagerTest, StreamStoppedWhileItsNextBlockIsDecodedStartsAgainFromItsStart) {
    Start();
    List(R"(<sound name="music" path="long.ogg" streamed="1"/><sound name="other" path="long.ogg" streamed="1"/>)");
    manager.Play("music");
    manager.Update();
    const std::vector<size_t> first = device->blocks;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    for (int stopAfterUpdates : {0, 1, 3}) {
        manager.Stop("music");
        device->blocks.clear();
        manager.Play("music");
        for (int i = 0; i < stopAfterUpdates; ++i) manager.Update();
        manager.Stop("music");
        device->blocks.clear();
        manager.Play("music");
        manager.Update();
        EXPECT_EQ(device->blocks, first) << "stopped after " << stopAfterUpdates << " updates";
        EXPECT_EQ(device->GetQueuedBuffers(SourceOf("music")), 2);
    }
    manager.Play("other");  // its next block is on its way when the manager goes
}

// Longer than the ten queued blocks, so its end only plays if the frame update refills them.
TEST_F(SoundManagerTest, LongStreamIsRefilledToItsEnd) {
    Start();
    List(R"(<sound name="long" path="long.ogg" streamed="1"/>)");
    manager.Play("long");
    const double took = PlayOut("long", 20.0);
    EXPECT_GE(took, 6.8);
    EXPECT_LT(took, 20.0);
    EXPECT_EQ(SourceOf("long"), 0u);
}

TEST_F(SoundManagerTest, FirstDefinitionOfANameWins) {
    Start();
    List(R"(<sound name="click" path="tone.ogg" volume="0.5" group="sounds"/>
            <sound name="click" path="short.ogg" streamed="1"/>)");
    List(R"(<sound name="click" path="stereo.ogg" streamed="1" volume="0.9"/>
            <sound name="door" path="short.ogg"/>)",
         "levels/1/sounds.xml");
    QVX::CSound* click = manager.GetSound("click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->GetVolume(), 0.5f);
    EXPECT_FALSE(click->IsStreamed());
    EXPECT_EQ(click->GetGroup(), "sounds");
    ASSERT_NE(manager.GetSound("door"), nullptr);
    EXPECT_FLOAT_EQ(manager.GetSound("door")->GetVolume(), 1.0f);
}

// A name no list has is told to the listener, but only once lists are loaded (before, every
// name is unknown); known names are not.
TEST_F(SoundManagerTest, UnknownNamesAreToldToTheListenerOnceListsAreLoaded) {
    Start();
    std::vector<std::string> told;
    manager.SetUnknownSoundListener([&told](const std::string& name) { told.push_back(name); });
    manager.Play("early");
    List(R"(<sound name="tone" path="tone.ogg"/>)");
    manager.Play("tone");
    manager.Play("missing");
    EXPECT_EQ(told, std::vector<std::string>{"missing"});
}

// Decoded sounds wait outside the manager until they are added; a group volume set meanwhile
// reaches them when they arrive.
TEST_F(SoundManagerTest, DecodedSoundsArriveOnlyWhenAddedWithTheGroupVolumeSetMeanwhile) {
    Start();
    files["xml/sounds.xml"] = R"(<sounds><sound name="theme" path="tone.ogg" group="music"/></sounds>)";
    CSoundManager::SoundBatch batch = manager.DecodeSounds("xml/sounds.xml");
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(manager.GetSound("theme"), nullptr);
    manager.SetGroupVolume(0.3f, "music");
    manager.AddSounds(std::move(batch));
    ASSERT_NE(manager.GetSound("theme"), nullptr);
    manager.Play("theme");
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("theme")), 0.3f);
}

// A listed sound is known at once: unknown names are told at once too, and a sound played before
// it is read is read there and then, whole or streamed; the reading thread reads the rest.
TEST_F(SoundManagerTest, ListedSoundsAreKnownAtOnceAndPlayBeforeTheirTurn) {
    Start();
    std::string list = "<sounds>";
    for (int i = 0; i < 12; ++i) list += "<sound name=\"filler" + std::to_string(i) + "\" path=\"long.ogg\"/>";
    list += R"(<sound name="tone" path="tone.ogg" group="sounds"/><sound name="music" path="music.ogg" streamed="1"/>
               <sound name="broken" path="missing.ogg"/></sounds>)";
    files["xml/sounds.xml"] = list;
    files["music.ogg"] = files["long.ogg"];
    std::vector<std::string> told;
    manager.SetUnknownSoundListener([&told](const std::string& name) { told.push_back(name); });
    manager.ListSounds("xml/sounds.xml");
    manager.SetGroupVolume(0.4f, "sounds");
    for (const std::string name : {"tone", "music", "broken", "filler0", "filler11"})
        EXPECT_NE(manager.GetSound(name), nullptr) << name;
    manager.Play("tone");
    manager.Play("music");
    manager.Play("missing");
    EXPECT_EQ(told, std::vector<std::string>{"missing"});
    EXPECT_TRUE(manager.IsPlaying("tone"));
    EXPECT_TRUE(manager.IsPlaying("music"));
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("tone")), 0.4f);

    EXPECT_TRUE(manager.GetSound("filler0")->IsPending());
    manager.ReadListedSounds();
    manager.FinishReading();
    for (const std::string name : {"tone", "music", "filler0", "filler11"}) {
        EXPECT_TRUE(manager.GetSound(name)->IsLoaded()) << name;
        EXPECT_FALSE(manager.GetSound(name)->IsPending()) << name;
    }
    EXPECT_FALSE(manager.GetSound("broken")->IsLoaded());
    EXPECT_FALSE(manager.GetSound("broken")->IsPending());
    manager.Play("broken");
    EXPECT_FALSE(manager.IsPlaying("broken"));
    EXPECT_FALSE(loaded["music.ogg"].expired()) << "the stream keeps its file";
}

// A second list while the first is still being read: both end up read; a shut-down meanwhile
// stops the reading before the sounds go.
TEST_F(SoundManagerTest, ListsReadInTurnAndShutdownStopsTheReading) {
    Start();
    std::string first = "<sounds>", second = "<sounds>";
    for (int i = 0; i < 8; ++i) {
        first += "<sound name=\"a" + std::to_string(i) + "\" path=\"long.ogg\"/>";
        second += "<sound name=\"b" + std::to_string(i) + "\" path=\"stereo.ogg\"/>";
    }
    files["first.xml"] = first + "</sounds>";
    files["second.xml"] = second + "</sounds>";
    manager.ListSounds("first.xml");
    manager.ReadListedSounds();
    manager.ListSounds("second.xml");
    manager.ReadListedSounds();
    manager.FinishReading();
    for (const std::string name : {"a0", "a7", "b0", "b7"}) EXPECT_TRUE(manager.GetSound(name)->IsLoaded()) << name;

    manager.Shutdown();
    Start();
    manager.ListSounds("first.xml");
    manager.ReadListedSounds();
    manager.Shutdown();
    EXPECT_EQ(manager.GetSound("a0"), nullptr);
}

TEST_F(SoundManagerTest, GroupVolumeScalesAndIsRemembered) {
    Start();
    List(R"(<sound name="theme" path="tone.ogg" volume="0.5" group="music" looped="1"/>
            <sound name="wind" path="short.ogg" group="ambience" looped="1"/>)");
    manager.Play("theme");
    manager.Play("wind");
    // A group nobody set plays at the sound's own volume.
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("theme")), 0.5f);
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("wind")), 1.0f);
    manager.SetGroupVolume(0.4f, "music");
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("theme")), 0.2f);
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("wind")), 1.0f);
    manager.SetGroupVolume(0.1f, "nobody");
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("theme")), 0.2f);
    // A level's music loaded later takes the volume already set for its group.
    List(R"(<sound name="level_theme" path="short.ogg" group="music"/>)", "levels/1/sounds.xml");
    manager.Play("level_theme");
    EXPECT_FLOAT_EQ(device->Gain(SourceOf("level_theme")), 0.4f);
    manager.StopGroup("music");
    EXPECT_FALSE(manager.IsPlaying("theme"));
    EXPECT_FALSE(manager.IsPlaying("level_theme"));
    EXPECT_TRUE(manager.IsPlaying("wind"));
}

TEST_F(SoundManagerTest, FocusPausesAndResumesExactlyThePlayingSounds) {
    Start(true);
    List(R"(<sound name="music" path="short.ogg" streamed="1" looped="1"/>
            <sound name="hum" path="tone.ogg" looped="1"/>
            <sound name="click" path="short.ogg"/>
            <sound name="idle" path="tone.ogg"/>)");
    manager.Play("music");
    manager.Play("hum");
    manager.Play("click");
    // The click plays out but keeps its source until the next update: stopped, not playing.
    for (int i = 0; i < 300 && device->GetState(SourceOf("click")) != ESourceState::Stopped; ++i) SleepMs(10);
    ASSERT_EQ(device->GetState(SourceOf("click")), ESourceState::Stopped);
    const std::set<uint32_t> playing = {SourceOf("music"), SourceOf("hum")};
    device->Clear();
    front = false;
    for (int i = 0; i < 200 && manager.IsActive(); ++i) SleepMs(5);
    ASSERT_FALSE(manager.IsActive());
    EXPECT_EQ(device->Calls("pause"), playing);
    EXPECT_EQ(device->GetState(SourceOf("hum")), ESourceState::Paused);
    // A paused whole sound keeps its source through the frame update.
    manager.Update();
    EXPECT_NE(SourceOf("hum"), 0u);
    EXPECT_TRUE(manager.IsPlaying("hum"));
    device->Clear();
    front = true;
    for (int i = 0; i < 200 && !manager.IsActive(); ++i) SleepMs(5);
    ASSERT_TRUE(manager.IsActive());
    EXPECT_EQ(device->Calls("play"), playing);
    EXPECT_EQ(device->GetState(SourceOf("hum")), ESourceState::Playing);
    EXPECT_EQ(device->GetState(SourceOf("music")), ESourceState::Playing);
    EXPECT_FALSE(manager.IsPlaying("idle"));
    manager.Shutdown();  // joins the focus thread while it runs
}

TEST_F(SoundManagerTest, BadFilesGiveSilentSounds) {
    Start();
    const std::string ogg = files["tone.ogg"];
    struct Case {
        const char* name;
        std::string path;
        std::string bytes;
        bool message;
    } cases[] = {
        {"text", "text.ogg", "not a sound at all", true},
        {"empty", "empty.ogg", "", false},
        {"head_only", "head.ogg", ogg.substr(0, 60), true},
        {"wrong_extension", "tone.wav", ogg, false},
        {"missing", "nowhere.ogg", "", false},
    };
    std::string list;
    for (const Case& c : cases) {
        if (std::string(c.name) != "missing") files[c.path] = c.bytes;
        list += std::string("<sound name=\"") + c.name + "\" path=\"" + c.path + "\"/>";
    }
    testing::internal::CaptureStdout();
    List(list + R"(<sound name="cut" path="cut.ogg"/>)");
    const std::string out = testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(out.find("Error: this is not OGG file! " + c.path) != std::string::npos, c.message);
        ASSERT_NE(manager.GetSound(c.name), nullptr);
        manager.Play(c.name);
        EXPECT_FALSE(manager.IsPlaying(c.name));
    }
    EXPECT_EQ(manager.GetFreeSourceCount(), CSoundManager::kMaxSources);
}

TEST_F(SoundManagerTest, TruncatedStreamPlaysWhatIsThere) {
    Start();
    files["cut.ogg"] = files["long.ogg"].substr(0, files["long.ogg"].size() * 9 / 10);
    List(R"(<sound name="cut" path="cut.ogg" streamed="1"/><sound name="cut_whole" path="cut.ogg"/>)");
    manager.Play("cut");
    manager.Play("cut_whole");
    EXPECT_TRUE(manager.IsPlaying("cut"));
    EXPECT_TRUE(manager.IsPlaying("cut_whole"));
}

TEST_F(SoundManagerTest, MalformedListAddsNothingButStillLoads) {
    Start();
    testing::internal::CaptureStdout();
    List(R"(<sound name="a" path="tone.ogg"/><sound name=)");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("xml/sounds.xml"), std::string::npos);
    EXPECT_EQ(manager.GetSound("a"), nullptr);
    manager.Play("a");  // unknown: nothing
    EXPECT_FALSE(manager.IsPlaying("a"));
    manager.LoadSounds("xml/missing.xml");
    manager.Update();
}

TEST_F(SoundManagerTest, NoDeviceRunsSilentAndSaysSoOnce) {
    testing::internal::CaptureStdout();
    Start(true, false);
    List(R"(<sound name="tone" path="tone.ogg"/>)");
    manager.Play("tone");
    manager.Update();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Default sound device not present\n");
    EXPECT_EQ(manager.GetSourceCount(), 0);
    EXPECT_FALSE(manager.IsPlaying("tone"));
}

// The application opens the device on a thread of its own while the window is made; Init then
// keeps that device instead of closing and opening it again.
TEST_F(SoundManagerTest, DeviceOpenedEarlyOnAnotherThreadIsKeptByInit) {
    auto dev = std::make_unique<CRecordingDevice>();
    CRecordingDevice* early = dev.get();
    CSoundManager own(std::move(dev));
    std::thread opener([&own] { own.OpenDeviceEarly(); });
    opener.join();
    EXPECT_EQ(early->opens.load(), 1);
    own.Init([this](const std::string& path) { return Load(path); }, nullptr);
    EXPECT_EQ(early->opens.load(), 1);
    EXPECT_EQ(early->closes.load(), 0);
    ASSERT_EQ(own.GetSourceCount(), CSoundManager::kMaxSources);
    files["xml/sounds.xml"] = R"(<sounds><sound name="tone" path="tone.ogg"/></sounds>)";
    own.LoadSounds("xml/sounds.xml");
    own.Play("tone");
    EXPECT_TRUE(own.IsPlaying("tone"));
    // A second Init starts over on the same device.
    own.Init([this](const std::string& path) { return Load(path); }, nullptr);
    EXPECT_EQ(early->opens.load(), 2);
    EXPECT_EQ(early->closes.load(), 1);
    EXPECT_EQ(own.GetSourceCount(), CSoundManager::kMaxSources);
    own.Shutdown();
}

// The wave backend writes what was mixed to a file. Its configuration is read once per
// process, so the playing runs in a child process of this test program.
TEST(SoundOutput, DISABLED_PlayToneTwice) {
    UseNullBackendUnlessChosen();
    std::map<std::string, std::string> files = {
        {"list.xml", R"(<sounds><sound name="tone" path="tone.ogg" group="sounds"/></sounds>)"},
        {"tone.ogg", Fixture("tone_440_05s.ogg")}};
    CSoundManager manager;
    manager.Init(
        [&](const std::string& path) -> QVX::SSoundFile {
            auto it = files.find(path);
            if (it == files.end()) return {};
            return {reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size(), nullptr};
        },
        nullptr);
    manager.LoadSounds("list.xml");
    for (float gain : {1.0f, 0.5f}) {
        manager.SetGroupVolume(gain, "sounds");
        manager.Play("tone");
        ASSERT_TRUE(manager.IsPlaying("tone"));
        while (manager.IsPlaying("tone")) {
            manager.Update();
            SleepMs(5);
        }
        manager.Update();
        SleepMs(200);
    }
    manager.Shutdown();
}

struct SToneSpan {
    double seconds;
    int peak;
};

// The spans of audible output, split at silences of 50 ms or more.
std::vector<SToneSpan> AudibleSpans(const std::vector<int16_t>& samples, int rate) {
    std::vector<SToneSpan> spans;
    const int threshold = 500, gap = rate / 20;
    size_t start = 0, lastLoud = 0;
    int peak = 0;
    bool in = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const int a = std::abs(static_cast<int>(samples[i]));
        if (a < threshold) {
            if (in && i - lastLoud > static_cast<size_t>(gap)) {
                spans.push_back({double(lastLoud + 1 - start) / rate, peak});
                in = false;
            }
            continue;
        }
        if (!in) {
            in = true;
            start = i;
            peak = 0;
        }
        lastLoud = i;
        peak = std::max(peak, a);
    }
    if (in) spans.push_back({double(lastLoud + 1 - start) / rate, peak});
    return spans;
}

TEST(SoundOutput, ToneReachesTheOutputScaledByGroupVolume) {
    TempDir dir;
    const auto wav = dir.Path() / "out.wav";
    const auto conf = dir.Path() / "alsoft.conf";
    dir.Write("alsoft.conf",
              "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
              "[wave]\nfile = " + wav.string() + "\n");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + conf.string() + "' '" + self +
                                "' --gtest_also_run_disabled_tests --gtest_filter=SoundOutput.DISABLED_PlayToneTwice"
                                " > '" + (dir.Path() / "child.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(dir.Path() / "child.txt");

    const std::string bytes = ReadWholeFile(wav);
    ASSERT_GT(bytes.size(), 44u);
    // A RIFF file: walk the chunks to "fmt " and "data".
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        const std::string id = bytes.substr(at, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            uint16_t ch = 0, bps = 0;
            uint32_t r = 0;
            std::memcpy(&ch, &bytes[body + 2], 2);
            std::memcpy(&r, &bytes[body + 4], 4);
            std::memcpy(&bps, &bytes[body + 14], 2);
            channels = ch, rate = static_cast<int>(r), bits = bps;
        } else if (id == "data") {
            const size_t n = std::min<size_t>(size, bytes.size() - body) / 2;
            samples.resize(n);
            std::memcpy(samples.data(), &bytes[body], n * 2);
        }
        at = body + size + (size & 1);
    }
    ASSERT_EQ(channels, 1);
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(bits, 16);
    const std::vector<SToneSpan> spans = AudibleSpans(samples, rate);
    ASSERT_EQ(spans.size(), 2u);
    for (const SToneSpan& s : spans) EXPECT_NEAR(s.seconds, 0.5, 0.02);
    // The file's tone peaks at half of full scale; the second start plays at half of that.
    EXPECT_NEAR(spans[0].peak, 16384, 1200);
    EXPECT_NEAR(double(spans[1].peak) / spans[0].peak, 0.5, 0.04);
}

}  // namespace
