/*
 * Checks how the ballance singleton turns two XML files, the standard and the lux one, into level
 * and house tables. The fixture puts file text into an in-memory file system, reloads through a
 * cache and returns the console text, so a test can compare both the tables and what was reported.
 * The singleton outlives each test, so every load replaces the tables and teardown empties them.
 * House level tests also need a scene, because the answer depends on the level being played. The
 * last test swaps in a disk-backed cache to check the sample files themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "core/FileSystem.h"
#include "gameplay/Ballance.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/WidgetRegistry.h"

using config_test::CaptureStdout;

namespace {

const char* const kStandard = "xml/config/ballance.xml";
const char* const kLux = "xml/config/ballance_lux.xml";

class BallanceTest : public config_test::ConfigTest {
protected:
    // Runs before the base teardown because that clears the application pointer, which should
    // still be set during the reload. Load also swallows the text printed about the missing files.
    void TearDown() override {
        // The tables are process-wide: leave them empty for whoever comes next.
        fs.files.clear();
        Load([&] { ballance.Reload(); });
        ConfigTest::TearDown();
    }
    // The default lux text is well-formed but has no entries, so tests that expect empty output
    // hear nothing about the lux file.
    std::string LoadFiles(const std::string& standard, const std::string& lux = "<levels/>") {
        fs.files[kStandard] = standard;
        fs.files[kLux] = lux;
        return Load([&] { ballance.Reload(); });
    }
    std::string LoadLevel(const std::string& attributes) {
        return LoadFiles("<levels><level id='7' " + attributes + "/></levels>");
    }

    // Static, so it can serve as the initializer of the member below, which runs before SetUp.
    // Anything printed while the instance is obtained is captured and dropped.
    static CBallance& Instance() {
        CBallance* made = nullptr;
        CaptureStdout([&] { made = CBallance::GetInstance(); });
        return *made;
    }

    CBallance& ballance = Instance();
};

TEST_F(BallanceTest, LevelAttributesFillTheRecord) {
    const std::string out = LoadFiles(
        "<levels>"
        "<level id='3' time='120' skin='day'/>"
        "<level id='3' time='240.9' bonus_type='2' skin='night' ambience='wind' ambience_2='birds'"
        " start_resources='1,2,3,4,5'/>"
        "</levels>",
        "<levels><level id='3' time='60' skin='lux'/></levels>");
    EXPECT_EQ(out, "");
    // The later element with the same id wins; "time" is a whole number.
    const SLevelBallance& level = ballance.GetLevels().at(3);
    // The fraction is cut off, not rounded: 240.9 gives 240, not 241.
    EXPECT_EQ(level.time, 240.0f);
    EXPECT_EQ(level.bonusType, 2);
    EXPECT_FALSE(level.onlyHeroFinish);
    EXPECT_EQ(level.skin, "night");
    EXPECT_EQ(level.ambience, "wind");
    EXPECT_EQ(level.ambience2, "birds");
    EXPECT_EQ(level.startResources, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // Id 3 is in both files, yet the two records stay apart: the lux one keeps its own skin and
    // time.
    EXPECT_EQ(ballance.GetLuxLevel(3).skin, "lux");
    EXPECT_EQ(ballance.GetLuxLevel(3).time, 60.0f);
}

TEST_F(BallanceTest, OnlyHeroFinishByFirstLetter) {
    // Only the first character counts, in either case for y. That is why ' yes' is false: its
    // first character is a space.
    const struct {
        const char* attribute;
        bool expected;
    } cases[] = {{"", false},
                 {"only_hero_finish='yes'", true},
                 {"only_hero_finish='Y'", true},
                 {"only_hero_finish='true'", true},
                 {"only_hero_finish='1'", true},
                 {"only_hero_finish='no'", false},
                 {"only_hero_finish='0'", false},
                 {"only_hero_finish=' yes'", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        LoadLevel(c.attribute);
        EXPECT_EQ(ballance.GetLevel(7).onlyHeroFinish, c.expected);
    }
}

// Mended: a piece that is no number is reported with the file and level and left out.
TEST_F(BallanceTest, StartResourcesDropEmptyPiecesAndReportNonNumbers) {
    // Spaces around a number are accepted and empty pieces vanish silently, so "10, 0,,5" gives
    // 10, 0, 5. A number too large for 32 bits is clamped to 2147483647 without a report. A piece
    // with trailing characters, such as "5x", is dropped whole, not read as 5.
    const struct {
        const char* text;
        std::vector<int32_t> expected;
        const char* report;
    } cases[] = {{"10, 0,,5", {10, 0, 5}, nullptr},
                 {" , ,", {}, nullptr},
                 {"-3,99999999999", {-3, 2147483647}, nullptr},
                 {"10,wood,5", {10, 5}, "\"wood\""},
                 {"10,5x,6", {10, 6}, "\"5x\""},
                 {"1.5,2", {2}, "\"1.5\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string out = LoadLevel(std::string("start_resources='") + c.text + "'");
        EXPECT_EQ(ballance.GetLevel(7).startResources, c.expected);
        if (!c.report) {
            EXPECT_EQ(out, "");
            continue;
        }
        EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
        EXPECT_NE(out.find(kStandard), std::string::npos) << out;
        EXPECT_NE(out.find("id 7"), std::string::npos) << out;
        EXPECT_NE(out.find(c.report), std::string::npos) << out;
    }
}

TEST_F(BallanceTest, UnknownLevelGetsADefaultRecordThatStays) {
    LoadFiles("<levels><level id='1' time='100' skin='day' start_resources='1'/></levels>");
    SLevelBallance& level = ballance.GetLevel(42);
    EXPECT_EQ(level.time, 0.0f);
    EXPECT_EQ(level.bonusType, 0);
    EXPECT_FALSE(level.onlyHeroFinish);
    EXPECT_TRUE(level.skin.empty());
    EXPECT_TRUE(level.startResources.empty());
    // Written through the returned reference, so the next lookup proves that the record is stored
    // and not rebuilt.
    level.skin = "kept";
    EXPECT_EQ(ballance.GetLevel(42).skin, "kept");
    // Looking up 42 added it beside level 1, in the standard table only.
    EXPECT_EQ(ballance.GetLevels().size(), 2u);
    EXPECT_EQ(ballance.GetLuxLevels().count(42), 0u);
}

TEST_F(BallanceTest, MissingFilesLeaveEmptyTables) {
    fs.files.clear();
    const std::string out = Load([&] { ballance.Reload(); });
    EXPECT_NE(out.find(kStandard), std::string::npos) << out;
    EXPECT_NE(out.find(kLux), std::string::npos) << out;
    EXPECT_TRUE(ballance.GetLevels().empty());
    EXPECT_TRUE(ballance.GetHouses().empty());
    // Must follow the emptiness check, since looking up an unknown level adds a record.
    EXPECT_EQ(ballance.GetLevel(1).time, 0.0f);
}

TEST_F(BallanceTest, BrokenFileReadsAsNoneAndIsReleased) {
    // The first level element is complete, but the file breaks off later, so even level 1 must not
    // be kept.
    const std::string out = LoadFiles("<levels><level id='1' time='5'/><level id='2'", "<levels><level id='1'/>");
    EXPECT_NE(out.find("not valid XML"), std::string::npos) << out;
    EXPECT_TRUE(ballance.GetLevels().empty());
    // Both files were given back to the cache.
    EXPECT_EQ(CaptureStdout([&] { resources.cache.ReleaseUnused(); }), "");
    // ReleaseUnused can bring the count to zero only if the failed load holds neither file any
    // more.
    EXPECT_EQ(resources.cache.GetCount(), 0u);
}

class HouseLevelTest : public BallanceTest {
protected:
    void SetUp() override {
        BallanceTest::SetUp();
        resources.services.canvasSize = &canvas;
        // Standard house 0 has thresholds 1, 4, 9 and house 1 has none. The lux file lists a
        // single house with 1, 2.
        LoadFiles("<houses><house levels='3' level_0='1' level_1='4' level_2='9'/>"
                  "<house levels='0'/></houses>",
                  "<houses><house levels='2' level_0='1' level_1='2'/></houses>");
    }
    void TearDown() override {
        // Stays null in tests that create no scene.
        if (scene) scene->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        BallanceTest::TearDown();
    }
    CSceneDuskmoor* scene = nullptr;
    QVX::Vector canvas{800, 600};
};

TEST_F(HouseLevelTest, WithoutASceneEveryTypeGetsOne) {
    // With no scene there is no played level to compare, so even the unlisted types 5 and -1
    // answer 1.
    for (int type : {0, 1, 5, -1}) EXPECT_EQ(ballance.GetHouseLevel(type), 1) << type;
}

// Mended: a house type the file does not list answers 0 instead of reading past the table.
TEST_F(HouseLevelTest, LastReachedThresholdOfThePlayedLevel) {
    scene = CSceneDuskmoor::Create();
    // The answer is the index of the last threshold not above the level. With 1, 4, 9, level 8 has
    // reached 4 and gives 1, while level 9 gives 2. Zero means either the first threshold or none
    // reached.
    const struct {
        int type;
        int level;
        bool lux;
        int expected;
    } cases[] = {{0, 0, false, 0}, {0, 4, false, 1}, {0, 8, false, 1}, {0, 9, false, 2}, {0, 20, false, 2},
                 {1, 20, false, 0}, {2, 20, false, 0}, {-1, 20, false, 0}, {0, 1, true, 0}, {0, 4, true, 1},
                 {1, 4, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level << " lux " << c.lux);
        scene->SetLevelId(c.level);
        scene->SetLuxLevel(c.lux);
        EXPECT_EQ(ballance.GetHouseLevel(c.type), c.expected);
    }
}

TEST_F(BallanceTest, HouseThresholdsMissingOrTooManyAreReported) {
    const std::string out = LoadFiles("<houses><house levels='3' level_0='2'/>"
                                      "<house levels='2000000000' level_0='1'/>"
                                      "<house levels='-4'/></houses>");
    ASSERT_EQ(ballance.GetHouses().size(), 3u);
    // Missing thresholds are filled with 0, so the row keeps its declared length of 3.
    EXPECT_EQ(ballance.GetHouses()[0], (std::vector<int32_t>{2, 0, 0}));
    // The declared two billion is cut to 100 entries. A negative count gives an empty row that
    // still keeps its place in the table.
    EXPECT_EQ(ballance.GetHouses()[1].size(), 100u);
    EXPECT_TRUE(ballance.GetHouses()[2].empty());
    EXPECT_NE(out.find("house 0: no \"level_1\""), std::string::npos) << out;
    EXPECT_NE(out.find("house 1: \"levels\" 2000000000"), std::string::npos) << out;
}

TEST_F(BallanceTest, SampleFilesLoadWithoutAnError) {
    QVX::CFileSystem files{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources"};
    QVX::CResourceManager cache{files};
    // Points at a local object, so it must be set back before this function ends: teardown reloads
    // through the services. An ASSERT between here and the restore could return early and skip it.
    resources.services.cache = &cache;
    const std::string out = CaptureStdout([&] { ballance.Reload(); });
    resources.services.cache = &resources.cache;
    EXPECT_EQ(out, "");
    for (const auto* levels : {&ballance.GetLevels(), &ballance.GetLuxLevels()}) {
        ASSERT_TRUE(levels->count(1));
        for (const auto& [id, level] : *levels) {
            SCOPED_TRACE(id);
            EXPECT_GE(id, 1);
            EXPECT_LE(id, 45);
            EXPECT_GT(level.time, 0.0f);
            EXPECT_TRUE(level.skin == "day" || level.skin == "night") << level.skin;
            EXPECT_FALSE(level.ambience.empty());
            EXPECT_EQ(level.startResources.size(), 5u);
        }
    }
    EXPECT_TRUE(ballance.GetLevels().count(15));
    for (const auto* houses : {&ballance.GetHouses(), &ballance.GetLuxHouses()}) {
        ASSERT_EQ(houses->size(), 6u);
        for (const auto& thresholds : *houses) {
            ASSERT_FALSE(thresholds.empty());
            // Ascending order gives "last reached threshold" a clear meaning; equal neighbours
            // still pass.
            EXPECT_TRUE(std::is_sorted(thresholds.begin(), thresholds.end()));
        }
    }
}

}  // namespace
