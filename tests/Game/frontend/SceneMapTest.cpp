// The level map on the sample layouts: which markers open, where the pointer stands, the stars
// a profile earned, a level started once however often the player clicks, the developer key,
// the locked lux map and the way back from a lux level.
#include "frontend/SceneMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../scripting/ScriptedLevelTest.h"
#include "FrontEndWindowTestSupport.h"
#include "frontend/MapMarker.h"
#include "frontend/MusicPlaylist.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/CraftWindow.h"
#include "gameplay/LevelPreloader.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

namespace front_end_test {
namespace {

namespace ui = QVX::stratum::ui;

// The key is the path of the real lux layout, so a load of that path through CMapTestFiles gets
// the small screen below. The last test reads the same path through a plain file system instead.
constexpr const char* kFixtureLux = "xml/screens/map/map_lux.xml";

// The sample game's files, with lux level 1 played from the sample's level 1 and a small lux map
// whose first marker stands after a decoration (child index and level differ there) and that has
// no layer for the numbers.
class CMapTestFiles : public QVX::CFileSystem {
public:
    // The base class reads the sample's real resources; only the lux layout is held in memory.
    CMapTestFiles() : CFileSystem(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR) {
        // Child order and layers matter here. The backdrop is child 0 and the decoration child 1,
        // so the marker of level 1 is child 2 and that of level 2 is child 3. The lock (tag 600,
        // layer 5, touch on) lies above the play button (tag 400, layer 4) and below the back
        // button (tag 401, layer 6). No child has tag 300, which the test for missing tags needs.
        m_files[kFixtureLux] = R"(<screen name="map_lux" width="1024" height="768" touch="1">
  <object type="image" name="backdrop" texture="images/map/backdrop_lux.jpg" anchor="HS_UL" hot_spot="HS_UL"/>
  <object type="image" name="decoration" texture="images/map/stone.png" anchor="HS_UL" hot_spot="HS_MID" x="40" y="40"/>
  <object type="map_marker" tag="100" text="1" texture="images/map/marker/" stars_xml="xml/screens/map/stars.xml"
          anchor="HS_UL" hot_spot="HS_MID" x="200" y="200" _layer="2"/>
  <object type="map_marker" tag="100" text="2" texture="images/map/marker/" stars_xml="xml/screens/map/stars.xml"
          anchor="HS_UL" hot_spot="HS_MID" x="400" y="200" _layer="2"/>
  <object type="image" name="pointer" tag="500" texture="images/map/pointer.png" anchor="HS_UL" hot_spot="HS_MID" layer="1"/>
  <object type="button" tag="400" texture="images/buttons/blue/" anchor="HS_UL" hot_spot="HS_MID" x="600" y="600" layer="4"/>
  <object type="button" tag="401" texture="images/buttons/blue/" anchor="HS_UL" hot_spot="HS_MID" x="100" y="600" layer="6"/>
  <object type="image" tag="600" texture="images/hud/fade_cover.png" touch="1" anchor="HS_UL" hot_spot="HS_UL"
          width="1024" height="768" layer="5">
    <object type="image" tag="314" texture="images/map/star.png"/>
    <object type="image" tag="315" texture="images/map/star.png"/>
  </object>
  <object type="image" tag="200" texture="images/hud/fade_cover.png" anchor="HS_UL" hot_spot="HS_UL" width="1024"
          height="768" layer="100"/>
</screen>)";
    }
    // Memory is looked up first under the path as asked for; any other path goes through Map and
    // then to the disk.
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode) override {
        auto it = m_files.find(path);
        if (it == m_files.end()) return CFileSystem::ReadFile(Map(path), mode);
        QVX::SFileData data;
        data.notFound = false;
        data.size = static_cast<int32_t>(it->second.size());
        // One byte more than the text, set to zero below, lets the content be read as a C string.
        // The size leaves that byte out.
        data.bytes.reset(new uint8_t[it->second.size() + 1]);
        std::copy(it->second.begin(), it->second.end(), data.bytes.get());
        data.bytes[it->second.size()] = 0;
        return data;
    }
    // Has to agree with ReadFile, or code that asks before it reads would miss a file that exists
    // only in memory.
    bool FileExists(const std::string& path) override {
        return m_files.count(path) != 0 || CFileSystem::FileExists(Map(path));
    }
    bool DirectoryExists(const std::string& path) override { return CFileSystem::DirectoryExists(Map(path)); }
    std::vector<std::string> ListDirectory(const std::string& path) override {
        return CFileSystem::ListDirectory(Map(path));
    }

private:
    // Swaps the prefix and keeps the rest: "xml/levels_lux/1/a.xml" becomes "xml/levels/1/a.xml".
    // It is a plain prefix match, so "xml/levels_lux/12" becomes "xml/levels/12". Other paths come
    // back as they are.
    static std::string Map(const std::string& path) {
        static const std::string from = "xml/levels_lux/1";
        if (path.compare(0, from.size(), from) == 0) return "xml/levels/1" + path.substr(from.size());
        return path;
    }
    // Layout text by its full resource path.
    std::map<std::string, std::string> m_files;
};

class SceneMapTest : public FrontEndWindowTest {
protected:
    // The parameterized suites below inherit this, so googletest runs it once for each suite, not
    // once for each process.
    static void SetUpTestSuite() { scripted_level::StartScripts(); }
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        // Made on the first SetUp and shared by the later tests of the process. The cache holds on
        // to the files and textures, so it is declared last and destroyed first.
        static QVX::CTextureManager runTextures;
        static CMapTestFiles runFiles;
        static QVX::CResourceManager runCache(runFiles, &runTextures);
        // Set after the base SetUp, so these win over whatever it installed. The fonts are then
        // tied to the same cache.
        services.cache = &runCache;
        services.files = &runFiles;
        services.textures = &runTextures;
        fonts.Init(&runCache);
        app.GetConfigStore().SetInt("max_workers", 3);
        app.GetConfigStore().SetInt("morvane_version", 4);
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterPersonTypes();
        RegisterObjectTypes();
        CMapMarker::RegisterType();
        // These instances outlive a single test, so they are reloaded each time, once the file
        // services above are in place.
        CBallance::GetInstance()->Reload();
        CObjectsConfig::GetInstance()->Reload();
        InstallFrontEndWindows();
        RegisterTestScene(CSceneMap::kSceneName, [] { return CSceneMap::Create(); });
        // Stands in for the title screen; counting the scenes made here shows how often the way
        // back was taken.
        RegisterTestScene("title", [this] {
            ++titles;
            return CBaseWidget::Create();
        });
    }
    // The order counts: the scene goes first and gets some frames to wind down, then the shared
    // craft objects are released, and the base fixture, which owns the scenes manager and
    // services, comes last.
    void TearDown() override {
        // A test may have installed a callback that refers to one of its local variables, which is
        // gone by now.
        CSceneDuskmoor::SetSceneSwitch(nullptr);
        scenes->SetScene(nullptr);
        Run(0.1f);
        CGameCraftManager::ReleaseShared();
        CCraftWindow::ReleaseShared();
        FrontEndWindowTest::TearDown();
    }
    // Levels 1 to `last` won with the given stars (3 when none given).
    void Win(int last, const std::vector<int>& stars = {}) {
        // Level 1 is at index 0: Win(2, {3, 1}) gives level 1 three stars and level 2 one star.
        // Levels past the end of the list get 3, and Win(0) leaves the profile untouched.
        for (int level = 1; level <= last; ++level)
            profile->SetLevelStars(level, level <= int(stars.size()) ? stars[size_t(level - 1)] : 3);
    }
    // The lux choice has to be made before the scenes manager gets the map. The 0.4 seconds let
    // the map finish opening before a test looks at it or clicks.
    CSceneMap* Open(bool lux = false) {
        map = CSceneMap::Create();
        if (lux) map->InitLux();
        scenes->SetScene(map);
        Run(0.4f);
        return map;
    }
    // Which markers are open, by level: "1 2 3".
    std::string OpenLevels() const {
        // Levels come in the order of GetMarkers, with no space at either end; the result is empty
        // when all are shut.
        std::string out;
        for (CMapMarker* marker : map->GetMarkers())
            if (!marker->IsDisabled()) out += (out.empty() ? "" : " ") + std::to_string(marker->GetLevel());
        return out;
    }
    // Clicks the button inside the marker. A failed assertion here ends only this helper, so the
    // calling test goes on.
    void ClickMarker(int level) {
        CMapMarker* marker = map->GetMarker(level);
        ASSERT_NE(marker, nullptr) << level;
        Click(marker->GetButton());
    }
    // Null as long as the map or some other scene is the current one, which tests use to show that
    // no level has started.
    CSceneDuskmoor* GameScene() const { return dynamic_cast<CSceneDuskmoor*>(scenes->GetScene()); }

    // The map from the latest Open. It is handed to the scenes manager, so don't use it once the
    // map has been left.
    CSceneMap* map = nullptr;
    // How many title scenes were made; the leave test sets it back to 0 for each round.
    int titles = 0;
};

// Every marker of the standard map open, in child order.
constexpr const char* kAllLevels =
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 "
    "24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45";

// One profile state and the map expected from it: levels 1 to lastOpen are won, expectedLevel has
// the pointer, and open is the text OpenLevels should give.
struct SPointerCase {
    // Also the googletest name of the case, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int lastOpen;
    bool survey;
    int expectedLevel;
    const char* open;
};
// Without this, googletest would print a failing case as raw bytes.
std::ostream& operator<<(std::ostream& out, const SPointerCase& c) { return out << c.name; }

class SceneMapPointerTest : public SceneMapTest, public ::testing::WithParamInterface<SPointerCase> {};

TEST_P(SceneMapPointerTest, TheNextLevelHasThePointerAndTheMarkersUpToItsIndexOpen) {
    const SPointerCase& c = GetParam();
    Win(c.lastOpen);
    if (c.survey) {
        app.GetConfigStore().SetBool("survey", true);
        // The survey limit beats the profile: with 12 levels won the next would be 13, but a
        // survey level of 10 stops the map at 9.
        app.GetConfigStore().SetInt("survey_level", 10);
    }
    Open();
    EXPECT_EQ(map->GetCurrentLevel(), c.expectedLevel);
    EXPECT_EQ(OpenLevels(), c.open);
    if (CMapMarker* marker = map->GetMarker(c.expectedLevel)) {
        EXPECT_EQ(map->GetPointer()->GetPosition(), marker->GetPosition());
    }
}

// The next level is the last one won plus one, so 5 won gives 6, but 45 won stays at 45 as there
// is no marker 46. On the standard map a marker's child index equals its level, so opening by
// index gives the same list as opening by level.
INSTANTIATE_TEST_SUITE_P(
    Sample, SceneMapPointerTest,
    ::testing::Values(SPointerCase {"new_profile", 0, false, 1, "1"},
                      SPointerCase {"five_won", 5, false, 6, "1 2 3 4 5 6"},
                      SPointerCase {"twelve_won", 12, false, 13, "1 2 3 4 5 6 7 8 9 10 11 12 13"},
                      SPointerCase {"fourteen_won", 14, false, 15, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"},
                      SPointerCase {"all_won_stays_at_the_cap", 45, false, 45, kAllLevels},
                      SPointerCase {"survey_before_level_10", 12, true, 9, "1 2 3 4 5 6 7 8 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneMapTest, MarkersShowTheStarsOfTheProfilesModeAndTheNextLevelNone) {
    Win(2, {3, 1});
    Open();
    EXPECT_EQ(map->GetMarker(1)->GetShownStars(), 3);
    EXPECT_EQ(map->GetMarker(2)->GetShownStars(), 1);
    EXPECT_FALSE(map->GetMarker(3)->IsDisabled());
    EXPECT_EQ(map->GetMarker(3)->GetShownStars(), 0) << "stars -1: not won yet";
    // Another mode has its own results.
    profile->SetMode(profile->GetMode() == E_GAME_MODE_NORMAL ? E_GAME_MODE_RELAXED : E_GAME_MODE_NORMAL);
    // Opened anew to take in the other mode. That mode has no wins, so only level 1 is open, as
    // for a new profile.
    Open();
    EXPECT_EQ(map->GetMarker(1)->GetShownStars(), 0);
    EXPECT_EQ(OpenLevels(), "1");
}

TEST_F(SceneMapTest, AClickMovesThePointerAndASecondOneStartsTheLevel) {
    Win(3);
    Open();
    // With three levels won the pointer starts on level 4, so this click only moves it to 2, with
    // no play sound and no new scene.
    ClickMarker(2);
    Run(0.5f);
    EXPECT_EQ(map->GetCurrentLevel(), 2);
    EXPECT_EQ(map->GetPointer()->GetPosition(), map->GetMarker(2)->GetPosition());
    EXPECT_EQ(Played(CSceneMap::kPlaySound), 0);
    EXPECT_EQ(GameScene(), nullptr);

    ClickMarker(2);
    // The sound is counted right at the click, while the game scene is checked only after the
    // leave fade has had time to run.
    EXPECT_EQ(Played(CSceneMap::kPlaySound), 1);
    Run(0.6f);
    ASSERT_NE(GameScene(), nullptr);
    EXPECT_EQ(GameScene()->GetLevelId(), 2);
    EXPECT_FALSE(GameScene()->IsLuxLevel());
}

// A second click while the cover fades in: one level start (one in-game scene that stays the
// current one) or one way back.
struct SLeaveCase {
    const char* name;
    bool back;
    // A function, because the widget doesn't exist when the cases are built; it is called on each
    // newly opened map.
    std::function<CBaseWidget*(CSceneMap*)> target;
};
std::ostream& operator<<(std::ostream& out, const SLeaveCase& c) { return out << c.name; }

class SceneMapLeaveTest : public SceneMapTest, public ::testing::WithParamInterface<SLeaveCase> {};

TEST_P(SceneMapLeaveTest, ASecondClickDuringTheLeaveFadeDoesNothing) {
    const SLeaveCase& c = GetParam();
    // One win puts the pointer on level 2, so a single click on marker 2 starts that level, just
    // as the play button does. Both cases can then expect level 2.
    Win(1);
    Open();
    // The second click comes straight after the first, then 0.2 seconds into the fade. Each round
    // opens a new map and clears the counters, so the rounds don't add up.
    for (float gap : {0.0f, 0.2f}) {
        SCOPED_TRACE(gap);
        Open();
        sounds.played.clear();
        titles = 0;
        CBaseWidget* target = c.target(map);
        ASSERT_NE(target, nullptr);
        Click(target);
        Run(gap);
        Click(target);
        Run(0.8f);
        if (c.back) {
            EXPECT_EQ(titles, 1);
            continue;
        }
        EXPECT_EQ(Played(CSceneMap::kPlaySound), 1);
        ASSERT_NE(GameScene(), nullptr);
        EXPECT_EQ(CSceneDuskmoor::GetCurrent(), GameScene()) << "a second scene lost the current-scene pointer";
        EXPECT_EQ(GameScene()->GetLevelId(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sample, SceneMapLeaveTest,
    ::testing::Values(
        SLeaveCase {"marker", false, [](CSceneMap* m) -> CBaseWidget* { return m->GetMarker(2)->GetButton(); }},
        SLeaveCase {"play", false, [](CSceneMap* m) { return m->GetChildByTag(CSceneMap::kPlayTag, false); }},
        SLeaveCase {"back", true, [](CSceneMap* m) { return m->GetChildByTag(CSceneMap::kBackTag, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneMapTest, TheSKeyOpensEveryMarkerWithThreeStarsButLeavesTheProfile) {
    app.GetConfigStore().SetBool("cheats", true);
    Open();
    // Another key must change nothing, even with the developer switch on.
    scenes->OnKeyUp(84);
    EXPECT_EQ(OpenLevels(), "1");
    scenes->OnKeyUp(CSceneMap::kCheatKey);
    EXPECT_EQ(OpenLevels(), kAllLevels);
    for (CMapMarker* marker : map->GetMarkers()) EXPECT_EQ(marker->GetShownStars(), 3) << marker->GetLevel();
    // Nothing was won, so the profile still says 0: the key changes only what the map shows.
    EXPECT_EQ(profile->GetLastOpenLevel(), 0);

    app.GetConfigStore().SetBool("cheats", false);
    // A new map starts again from the profile; on the old one the markers would still be open from
    // the key.
    Open();
    scenes->OnKeyUp(CSceneMap::kCheatKey);
    EXPECT_EQ(OpenLevels(), "1") << "without the developer switch";
}

TEST_F(SceneMapTest, TheLuxMapStaysLockedUntilAModeIsCompleted) {
    profile->SetLuxLevelStars(1, 2);
    Open(true);
    ASSERT_TRUE(map->IsLuxSet());
    // Level 0 means that no level can be played, although lux level 1 already has stars in the
    // profile.
    EXPECT_EQ(map->GetCurrentLevel(), 0);
    EXPECT_EQ(OpenLevels(), "");
    CBaseWidget* lock = map->GetChildByTag(CSceneMap::kLockTag, true);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->IsVisible());
    EXPECT_TRUE(map->GetChildByTag(CSceneMap::kLockFirstTag, true)->IsVisible());
    // The lock takes the click meant for play; back stands above it.
    Click(map->GetChildByTag(CSceneMap::kPlayTag, false));
    Run(0.6f);
    EXPECT_EQ(Played(CSceneMap::kPlaySound), 0);
    EXPECT_FALSE(map->IsLeaving());

    // With the developer key the lock goes.
    app.GetConfigStore().SetBool("cheats", true);
    Open(true);
    scenes->OnKeyUp(CSceneMap::kCheatKey);
    EXPECT_FALSE(map->GetChildByTag(CSceneMap::kLockTag, true)->IsVisible());
    EXPECT_EQ(OpenLevels(), "1 2");
    // Switched off again so that the unlocking below can come only from the profile.
    app.GetConfigStore().SetBool("cheats", false);

    // One star on the last level is enough to count the mode as completed.
    profile->SetLevelStars(CSceneMap::kLastLevel, 1);
    Open(true);
    EXPECT_FALSE(map->GetChildByTag(CSceneMap::kLockTag, true)->IsVisible());
    EXPECT_FALSE(map->GetChildByTag(CSceneMap::kLockSecondTag, true)->IsVisible());
    EXPECT_EQ(map->GetCurrentLevel(), 2);
    // Opened by child index: the first marker stands third, after the decoration, so level 2's
    // marker (index 3) stays shut although level 2 is the one to play.
    EXPECT_EQ(OpenLevels(), "1");
    EXPECT_EQ(map->GetMarker(1)->GetShownStars(), 2);
}

TEST_F(SceneMapTest, WinningALuxLevelGoesBackToTheLuxMapWithItsStars) {
    profile->SetLevelStars(CSceneMap::kLastLevel, 1);
    CSceneMap* from = Open(true);
    CBaseWidget* switched = nullptr;
    // Catches the scene that the game wants to show next, so the test can look at it before the
    // scenes manager gets it.
    CSceneDuskmoor::SetSceneSwitch([&switched](CBaseWidget* next) { switched = next; });
    // Lux level 1 is the one to play; its marker stands at index 2, so play starts it.
    Click(map->GetChildByTag(CSceneMap::kPlayTag, false));
    Run(0.6f);
    CSceneDuskmoor* game = GameScene();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(scenes->GetScene(), from);
    ASSERT_TRUE(game->IsLuxLevel());
    EXPECT_EQ(game->GetLevelId(), 1);

    // Through the level's preloader and the start click, as the player goes.
    for (int i = 0; i < 50 && !(game->GetLevelPreloader() && game->GetLevelPreloader()->IsReady()); ++i) Frame();
    // The first click leaves the preloader and the second starts the level, once the preloader is
    // gone.
    Click(game);
    for (int i = 0; i < 50 && game->GetLevelPreloader(); ++i) Frame();
    Click(game);
    ASSERT_FALSE(game->IsWaitingForStart());
    game->OnAllGoalsDone();
    // Read from the profile after the win rather than fixed in the test, since the map only has to
    // show the same number.
    const int stars = profile->GetLuxLevelResults(profile->GetMode())[1].stars;
    EXPECT_GE(stars, 1);
    game->LeaveLevel();
    Run(1.0f);
    auto* back = dynamic_cast<CSceneMap*>(switched);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsLuxSet());
    ASSERT_NE(back->GetMarker(1), nullptr);
    EXPECT_EQ(back->GetMarker(1)->GetShownStars(), stars);
    // Hands the caught map to the scenes manager, so that TearDown clears it away like any other
    // scene.
    scenes->SetScene(back);
}

TEST_F(SceneMapTest, AMissingTagIsReportedOnceAndTheMapGoesOn) {
    profile->SetLevelStars(CSceneMap::kLastLevel, 1);
    // The list of reported tags outlasts a map, so an earlier test that opened the lux map could
    // have used up the one report expected here.
    CSceneMap::ForgetReportedTags();
    testing::internal::CaptureStdout();
    Open(true);
    Open(true);
    const std::string out = testing::internal::GetCapturedStdout();
    size_t reports = 0;
    // Each search starts one character past the last hit, so two reports would be counted as two.
    for (size_t at = out.find("tag 300"); at != std::string::npos; at = out.find("tag 300", at + 1)) ++reports;
    EXPECT_EQ(reports, 1u) << out;
    EXPECT_EQ(out.find("tag 500"), std::string::npos) << out;
    // The numbers stay on their markers, and the map still starts a level.
    EXPECT_EQ(map->GetMarker(1)->GetNumberText()->GetParent(), map->GetMarker(1));
    Click(map->GetChildByTag(CSceneMap::kPlayTag, false));
    EXPECT_EQ(Played(CSceneMap::kPlaySound), 1);
}

// ---- the sample maps ----

TEST_F(SceneMapTest, TheSampleMapsHoldLevelNsMarkerAsChildNAndAMarkerForEverySampleLevel) {
    struct SSet {
        const char* layout;
        const char* folder;
        int count;
    };
    for (auto [layout, folder, count] : {SSet {CSceneMap::kLayout, "levels", 45}, SSet {"xml/screens/map/map_lux.xml", "levels_lux", 15}}) {
        SCOPED_TRACE(layout);
        // Straight from the source tree: the test's files put a fixture over the lux map.
        static QVX::CTextureManager textures;
        // Made on the first pass of the loop and used again for the second layout.
        static QVX::CFileSystem plain(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR);
        static QVX::CResourceManager cache(plain, &textures);
        services.cache = &cache;
        services.files = &plain;
        services.textures = &textures;
        CBaseWidget* root = CBaseWidget::Create();
        root->LoadFromXML(layout);
        std::set<int> markers;
        const auto& children = root->GetChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->GetTag() != CSceneMap::kMarkerTag) continue;
            auto* marker = dynamic_cast<CMapMarker*>(children[i]);
            ASSERT_NE(marker, nullptr) << i;
            // The map opens markers by child index, so a decoration placed before the markers in
            // these layouts would shift which levels open.
            EXPECT_EQ(marker->GetLevel(), int(i));
            markers.insert(marker->GetLevel());
        }
        std::set<int> levels;
        const std::filesystem::path dir = std::filesystem::path(MORVANE_SOURCE_DIR) / "Resources/xml" / folder;
        // A missing folder leaves the set empty, so the comparison below reports it instead of the
        // directory iterator throwing. Folder names must begin with the level number.
        if (std::filesystem::exists(dir))
            for (const auto& entry : std::filesystem::directory_iterator(dir)) levels.insert(std::stoi(entry.path().filename().string()));
        // The set is whole: every level 1..count has its folder and its marker, and nothing else.
        std::set<int> whole;
        for (int level = 1; level <= count; ++level) whole.insert(level);
        EXPECT_EQ(levels, whole) << folder;
        EXPECT_EQ(markers, whole) << folder;
        for (int tag : {CSceneMap::kCoverTag, CSceneMap::kNumberLayerTag, CSceneMap::kPointerTag})
            EXPECT_NE(root->GetChildByTag(tag, true), nullptr) << tag;
        for (int tag : {CSceneMap::kPlayTag, CSceneMap::kBackTag})
            EXPECT_NE(root->GetChildByTag(tag, false), nullptr) << tag;
        // This root was never given to the scenes manager, so the test destroys it itself and
        // flushes the registry before the next layout is loaded.
        root->Destroy();
        CWidgetRegistry::GetInstance().Flush();
    }
}

}  // namespace
}  // namespace front_end_test
