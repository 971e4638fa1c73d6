/*
 * Feeds small XML texts through the fixture's in-memory files into the one shared CObjectsConfig,
 * then checks the records, aliases and printed reports that Reload leaves. LoadObjects sets the
 * version, wraps the objects in their root and returns what the load printed, so an empty string
 * means a quiet load. The version must be set before the reload, since it decides whether aliases
 * are read. The last test swaps in the real resource files instead. As the config outlives the
 * tests, TearDown reloads it from nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ConfigTestSupport.h"
#include "core/FileSystem.h"
#include "core/ValuesStore.h"
#include "gameplay/ObjectsConfig.h"

using config_test::CaptureStdout;
using QVX::Vector;

namespace {

const char* const kObjects = "xml/config/objects.xml";
const char* const kAliases = "xml/config/aliases.xml";

// Turns a polygon into plain pairs that compare directly with a brace list, and checks on the way
// that z stayed 0.
std::vector<std::pair<float, float>> Points(const std::vector<Vector>& polygon) {
    std::vector<std::pair<float, float>> points;
    for (const Vector& p : polygon) {
        EXPECT_EQ(p.z, 0.0f);
        points.emplace_back(p.x, p.y);
    }
    return points;
}

std::vector<std::pair<std::string, int32_t>> Items(const std::vector<SItemCount>& items) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const SItemCount& item : items) out.emplace_back(item.id, item.count);
    return out;
}

// The config is a singleton, so records left by one test would be seen by the next unless they are
// cleared here.
class ObjectsConfigTest : public config_test::ConfigTest {
protected:
    void TearDown() override {
        // With no files left the reload empties the config. It has to come before the base
        // TearDown, while the fixture's file system and application are still in place.
        fs.files.clear();
        Load([&] { config.Reload(); });
        ConfigTest::TearDown();
    }
    // The default version of 1 leaves aliases unread, so tests that are not about them need no
    // aliases file.
    std::string LoadObjects(const std::string& objects, int version = 1) {
        app.GetConfigStore().SetInt("morvane_version", version);
        fs.files[kObjects] = "<objects>" + objects + "</objects>";
        return Load([&] { config.Reload(); });
    }
    // The first GetInstance constructs the config and may print while doing so; the capture keeps
    // that out of the test output. The pointer travels through a local because CaptureStdout
    // returns the text.
    static CObjectsConfig& Instance() {
        CObjectsConfig* made = nullptr;
        CaptureStdout([&] { made = CObjectsConfig::GetInstance(); });
        return *made;
    }

    CObjectsConfig& config = Instance();
};

TEST_F(ObjectsConfigTest, ObjectElementFillsTheRecord) {
    const std::string out = LoadObjects(
        "<object id='resource_wood' take_time='2.5' big_selector='yes'>"
        "<size x='72' y='48'/><bounds left='-30' top='-20.5' right='31' bottom='22'/>"
        "<selection x='1' y='12'/><arrow x='-3' y='-40'/><progress_bar x='0' y='-36'/>"
        "<quest_mark x='4' y='-52'/><info id='info_wood'/>"
        "<gives><give id='wood' count='5'/><give id='inventory:key' count='1'/></gives>"
        "<needs><need id='food' count='2'/></needs>"
        "<stock><item id='stone' count='3'/></stock>"
        "</object>"
        "<object id='plain'/>");
    EXPECT_EQ(out, "");
    ASSERT_TRUE(config.HasConfig("resource_wood"));
    const SObjectConfig& wood = config.GetConfig("resource_wood");
    EXPECT_EQ(wood.takeTime, 2.5f);
    EXPECT_TRUE(wood.bigSelector);
    EXPECT_EQ(wood.size, Vector(72, 48, 0));
    EXPECT_EQ(wood.boundsLeft, -30.0f);
    EXPECT_EQ(wood.boundsTop, -20.5f);
    EXPECT_EQ(wood.boundsRight, 31.0f);
    EXPECT_EQ(wood.boundsBottom, 22.0f);
    EXPECT_EQ(wood.selection, Vector(1, 12, 0));
    EXPECT_EQ(wood.arrow, Vector(-3, -40, 0));
    EXPECT_EQ(wood.progressBar, Vector(0, -36, 0));
    EXPECT_EQ(wood.questMark, Vector(4, -52, 0));
    EXPECT_TRUE(wood.hasQuestMark);
    EXPECT_EQ(wood.infoId, "info_wood");
    // The extra parentheses keep the commas of the template arguments and the brace list from
    // being split into macro arguments.
    EXPECT_EQ(Items(wood.gives), (std::vector<std::pair<std::string, int32_t>>{{"wood", 5}, {"inventory:key", 1}}));
    EXPECT_EQ(Items(wood.needs), (std::vector<std::pair<std::string, int32_t>>{{"food", 2}}));
    EXPECT_EQ(Items(wood.stock), (std::vector<std::pair<std::string, int32_t>>{{"stone", 3}}));
    EXPECT_TRUE(wood.polygon.empty());

    // An object with nothing but an id keeps the defaults. hasQuestMark tells a missing quest_mark
    // child from one placed at 0, 0.
    const SObjectConfig& plain = config.GetConfig("plain");
    EXPECT_FALSE(plain.hasQuestMark);
    EXPECT_FALSE(plain.bigSelector);
    EXPECT_EQ(plain.arrow, Vector(0, 0, 0));
    EXPECT_EQ(plain.boundsRight, 0.0f);
}

// The size is centred on the origin: 40 by 20 gives -20 to 20 across and -10 to 10 down.
TEST_F(ObjectsConfigTest, BoundsWithoutTheChildComeFromTheSize) {
    LoadObjects("<object id='a'><size x='40' y='20'/></object>");
    const SObjectConfig& a = config.GetConfig("a");
    EXPECT_EQ(a.boundsLeft, -20.0f);
    EXPECT_EQ(a.boundsTop, -10.0f);
    EXPECT_EQ(a.boundsRight, 20.0f);
    EXPECT_EQ(a.boundsBottom, 10.0f);
}

TEST_F(ObjectsConfigTest, UnknownTypeGetsAnEmptyRecordThatStays) {
    LoadObjects("<object id='a' take_time='3'/>");
    EXPECT_FALSE(config.HasConfig("b"));
    // GetConfig creates a record for an unknown id and hands out a reference to the stored one, so
    // HasConfig has to be asked before it. The 9 written through the reference is read back by the
    // later GetConfig.
    SObjectConfig& b = config.GetConfig("b");
    EXPECT_EQ(b.takeTime, 0.0f);
    EXPECT_TRUE(b.gives.empty());
    EXPECT_TRUE(b.infoId.empty());
    b.takeTime = 9.0f;
    EXPECT_TRUE(config.HasConfig("b"));
    EXPECT_EQ(config.GetConfig("b").takeTime, 9.0f);
    EXPECT_EQ(config.GetRecords().size(), 2u);
}

// Mended: a number that is none and a point with one number are reported and left out.
TEST_F(ObjectsConfigTest, PolygonAndItsMirror) {
    using Pts = std::vector<std::pair<float, float>>;
    // A null report means the load must stay silent. Blank pieces between semicolons are skipped
    // quietly, while a bad point is dropped and its neighbours stay: "0,0;7;10,10" keeps the first
    // and last. Reports count points from 0, so the "7" there is point 1, and in "0,0;7,;,8" the
    // ",8" is point 2.
    const struct {
        const char* data;
        Pts expected;
        const char* report;
    } cases[] = {{"0,0;10,0;10,10", {{0, 0}, {10, 0}, {10, 10}}, nullptr},
                 {" 0, 0 ;; 10,0;10 ,10; ", {{0, 0}, {10, 0}, {10, 10}}, nullptr},
                 {"-1.5,2e1", {{-1.5f, 20}}, nullptr},
                 {"0,0;x,5;10,10", {{0, 0}, {10, 10}}, "\"x\" is no number"},
                 {"0,0;4,5y;10,10", {{0, 0}, {10, 10}}, "\"5y\" is no number"},
                 {"0,0;nan,1", {{0, 0}}, "\"nan\" is no number"},
                 {"0,0;7;10,10", {{0, 0}, {10, 10}}, "point 1 \"7\" needs two numbers"},
                 {"0,0;7,;,8", {{0, 0}}, "point 2 \",8\" needs two numbers"},
                 {"", {}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const std::string out = LoadObjects(std::string("<object id='p'><polygon data='") + c.data + "'/></object>");
        const SObjectConfig& p = config.GetConfig("p");
        EXPECT_EQ(Points(p.polygon), c.expected);
        Pts mirrored = c.expected;
        // The mirror negates x and keeps y and the order, so 10,0 becomes -10,0. A zero turns into
        // negative zero, which still compares equal.
        for (auto& point : mirrored) point.first = -point.first;
        EXPECT_EQ(Points(p.mirroredPolygon), mirrored);
        if (!c.report) {
            EXPECT_EQ(out, "");
            continue;
        }
        // A report has to name the file, the object and the faulty piece, so that a mistake in a
        // large file can be found.
        EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
        EXPECT_NE(out.find(kObjects), std::string::npos) << out;
        EXPECT_NE(out.find("object \"p\""), std::string::npos) << out;
        EXPECT_NE(out.find(c.report), std::string::npos) << out;
    }
}

TEST_F(ObjectsConfigTest, AliasesAreReadAboveVersionTwo) {
    // The alias x is given twice and the later base wins, so it resolves to inventory:z and not to
    // y.
    fs.files[kAliases] =
        "<aliases><alias alias='wood_2' base='wood'/><alias alias='x' base='y'/><alias alias='x' base='inventory:z'/></aliases>";
    const std::string object =
        "<object id='o'><needs><need id='wood_2' count='4'/><need id='stone' count='1'/></needs>"
        "<gives><give id='x' count='2'/></gives><stock><item id='wood_2' count='1'/></stock></object>";

    // At version 3 the ids in needs, gives and stock are all replaced while loading, and an id
    // without an alias, such as stone, stays as written.
    EXPECT_EQ(LoadObjects(object, 3), "");
    EXPECT_EQ(Items(config.GetConfig("o").needs),
              (std::vector<std::pair<std::string, int32_t>>{{"wood", 4}, {"stone", 1}}));
    EXPECT_EQ(config.GetConfig("o").gives[0].id, "inventory:z");
    EXPECT_EQ(config.GetConfig("o").stock[0].id, "wood");
    std::string id = "wood_2";
    // Rewrites the string in place, so the argument must be a variable that may change.
    config.ResolveAlias(id);
    EXPECT_EQ(id, "wood");

    // Unresolved, the alias ids name nothing the game counts.
    const std::string unresolved = LoadObjects(object, 2);
    EXPECT_NE(unresolved.find("need \"wood_2\" is neither"), std::string::npos) << unresolved;
    EXPECT_NE(unresolved.find("give \"x\" is neither"), std::string::npos) << unresolved;
    EXPECT_EQ(config.GetConfig("o").needs[0].id, "wood_2");
    EXPECT_TRUE(config.GetAliases().empty());
    // The aliases file is not even opened, as opposed to being read and then ignored.
    EXPECT_EQ(std::count(fs.reads.begin(), fs.reads.end(), kAliases), 0);
}

TEST_F(ObjectsConfigTest, WithoutAnApplicationTheVersionIsOne) {
    fs.files[kAliases] = "<aliases><alias alias='wood_2' base='wood'/></aliases>";
    fs.files[kObjects] = "<objects/>";
    // The version comes from the application's config store. Without an application it falls back
    // to 1, so the aliases file present here has no effect.
    QVX::g_pApplication = nullptr;
    EXPECT_EQ(Load([&] { config.Reload(); }), "");
    EXPECT_TRUE(config.GetAliases().empty());
}

TEST_F(ObjectsConfigTest, WrongRootIsReportedAndFilesAreReleased) {
    // Version 3 is needed for the aliases file to be read at all, and so for its wrong root to be
    // reported.
    app.GetConfigStore().SetInt("morvane_version", 3);
    fs.files[kAliases] = "<alias alias='a' base='b'/>";
    fs.files[kObjects] = "<object id='a'/>";
    const std::string out = Load([&] { config.Reload(); });
    EXPECT_NE(out.find(std::string(kObjects) + ": document: no <objects>"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(kAliases) + ": document: no <aliases>"), std::string::npos) << out;
    EXPECT_TRUE(config.GetRecords().empty());
    // ReleaseUnused can drop only what nobody holds, so a count of 0 proves that both files were
    // let go even though their content was refused.
    resources.cache.ReleaseUnused();
    EXPECT_EQ(resources.cache.GetCount(), 0u);
}

TEST_F(ObjectsConfigTest, SampleFilesLoadWithoutAnError) {
    // Both objects live on this test's stack, so the services may point at the cache only until it
    // is put back below.
    QVX::CFileSystem files{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources"};
    QVX::CResourceManager cache{files};
    resources.services.cache = &cache;
    const std::string out = CaptureStdout([&] {
        // The store has to be filled before Reload, which takes morvane_version from it to decide
        // about the aliases checked further down.
        app.GetConfigStore().LoadFromFile("xml/config.xml", cache);
        config.Reload();
    });
    // Put back before the local cache dies; TearDown reloads the config again and would otherwise
    // go through a dangling pointer.
    resources.services.cache = &resources.cache;
    EXPECT_EQ(out, "");
    std::string id = "wood_2";
    config.ResolveAlias(id);
    EXPECT_EQ(id, "wood");
    // Only these piles cost something, so the levels show a cost or two.
    const std::map<std::string, std::vector<std::pair<std::string, int32_t>>> costs = {
        {"resource_stone", {{"food", 2}}}, {"resource_gold", {{"wood", 3}, {"food", 2}}}};
    for (const char* pile : {"berry", "feather", "food", "gold", "iron", "lightning", "mushroom", "sand",
                             "scarecrow_suit", "spring", "stone", "wood"}) {
        const std::string type = std::string("resource_") + pile;
        SCOPED_TRACE(type);
        ASSERT_TRUE(config.HasConfig(type));
        const SObjectConfig& record = config.GetConfig(type);
        EXPECT_GT(record.takeTime, 0.0f);
        EXPECT_GT(record.size.x, 0.0f);
        EXPECT_LT(record.boundsLeft, record.boundsRight);
        EXPECT_LT(record.boundsTop, record.boundsBottom);
        EXPECT_TRUE(record.hasQuestMark);
        EXPECT_FALSE(record.infoId.empty());
        // Fatal, because the checks below index the first give.
        ASSERT_EQ(record.gives.size(), 1u);
        // The id has to contain the pile's name, not equal it, which leaves room for a prefix such
        // as "inventory:".
        EXPECT_NE(record.gives[0].id.find(pile), std::string::npos);
        EXPECT_GT(record.gives[0].count, 0);
        const auto cost = costs.find(type);
        // A pile absent from the costs must need nothing; decltype supplies an empty list of the
        // right type for it.
        EXPECT_EQ(Items(record.needs), cost == costs.end() ? decltype(cost->second){} : cost->second);
    }
    EXPECT_EQ(config.GetConfig("resource_wood").gives[0].id, "wood");
    EXPECT_EQ(config.GetConfig("resource_wood").polygon.size(), 6u);
}

}  // namespace
