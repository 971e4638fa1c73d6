// The sample game's sound list read through the resource cache, as the game reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"

namespace {

class SampleSounds : public ::testing::Test {
protected:
    void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 0); }

    QVX::CFileSystem fs{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CResourceManager cache{fs};
};

}  // namespace

TEST_F(SampleSounds, WidgetSoundsAndLoopsAreListed) {
    QVX::CSoundManager sounds;
    sounds.Init(&cache, nullptr);
    sounds.LoadSounds("xml/sounds.xml");
    struct Case {
        const char* name;
        const char* group;
        bool streamed;
    } cases[] = {
        {"button_click", "sounds", false}, {"checkbox_click", "sounds", false}, {"open_window", "sounds", false},
        {"close_window", "sounds", false}, {"music_menu", "music", true},       {"ambience_wind", "ambience", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVX::CSound* s = sounds.GetSound(c.name);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->IsLoaded()) << "not synthesised: build the sample_data target";
        EXPECT_EQ(s->GetGroup(), c.group);
        EXPECT_EQ(s->IsStreamed(), c.streamed);
        EXPECT_EQ(s->IsLooped(), c.streamed);
        sounds.Play(c.name);
        EXPECT_TRUE(sounds.IsPlaying(c.name));
    }
    // Every sound holds its file in the cache; the list itself is given back.
    sounds.Shutdown();
    cache.ReleaseUnused();
    EXPECT_EQ(cache.GetCount(), 0u);
}

// The sounds the persons and the level ambiences name: every voice a person picks at random and
// every ambience a balance record may give is listed and decodes, the ambiences as looped streams
// in their own group.
TEST_F(SampleSounds, VoicesAndAmbiencesAreListedAndDecode) {
    QVX::CSoundManager sounds;
    sounds.Init(&cache, nullptr);
    sounds.LoadSounds("xml/sounds.xml");
    std::vector<std::string> names = {"game_2_shoot", "game_carry_tree"};
    for (const auto& [person, count] : {std::pair<const char*, int>{"zombie", 5}, {"morvane", 5}, {"prince", 2},
                                        {"frenky", 2}, {"guard", 2}}) {
        for (int i = 1; i <= count; ++i) names.push_back(std::string("person_") + person + "_" + std::to_string(i));
    }
    for (const char* place : {"wind", "night", "forest", "cave", "swamp", "rain", "lux"})
        names.push_back(std::string("ambience_") + place);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        QVX::CSound* s = sounds.GetSound(name);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsLoaded()) << "not synthesised: build the sample_data target";
        const bool ambience = name.rfind("ambience_", 0) == 0;
        EXPECT_EQ(s->GetGroup(), ambience ? "ambience" : "sounds");
        EXPECT_EQ(s->IsStreamed(), ambience);
        EXPECT_EQ(s->IsLooped(), ambience);
    }
    sounds.Shutdown();
}
