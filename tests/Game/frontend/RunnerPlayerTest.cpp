/*
 * Checks how profile slots are made and how a runner's progress is stored, recounted, saved and
 * announced. The first tests build small managers or profiles by hand; most others share a fixture
 * with an application, files in memory, a cache and a temporary save folder. A typical case loads
 * profile text or takes the new profile, calls a progress method, then reads back the state of the
 * current mode, the number of saves counted by a hook, and the trophies shown or still queued. The
 * application pointer, the installed services and the trophy display are process-wide, so whoever
 * sets them clears them before the objects behind them go.
 */
#include "frontend/RunnerPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MemoryFileSystem.h"
#include "RecordingSounds.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "frontend/SetupPlayers.h"
#include "frontend/TrophyDisplay.h"

namespace {

// A fresh manager has no slot selected, so its current player is the default profile. That one
// lies outside the slots (slot -1) and counts as created, while the numbered slots wait for
// AddPlayer.
TEST(SetupPlayers, SlotsNotCreatedAndAResetDefaultWithoutAName) {
    QVX::CPlayersManager m;
    SetupPlayers(m, 3);
    ASSERT_EQ(m.GetSlotCount(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(m.GetPlayer(slot)->IsCreated()) << slot;
        EXPECT_EQ(m.GetPlayer(slot)->GetSlot(), slot);
        EXPECT_NE(dynamic_cast<CRunnerPlayer*>(m.GetPlayer(slot)), nullptr);
    }
    EXPECT_EQ(m.GetCurrentIndex(), -1);
    const QVX::CBasePlayer* d = m.GetCurrentPlayer();
    ASSERT_EQ(d, m.GetDefaultPlayer());
    EXPECT_EQ(d->GetSlot(), -1);
    EXPECT_TRUE(d->IsCreated());
    // The name is empty because this test loads no string table;
    // ResetNamesTheProfileFromTheStringTable covers the case with one.
    EXPECT_EQ(d->GetName(), u"");
    EXPECT_TRUE(d->IsFullscreen());
    EXPECT_TRUE(d->IsCustomCursor());
    EXPECT_FLOAT_EQ(d->GetSoundVolume(), 50.0f);
    EXPECT_FLOAT_EQ(d->GetMusicVolume(), 50.0f);
}

// The count is clamped to 0..100: -4 makes no slots and 5000 makes 100. The default profile exists
// even with no slots, so there is still a player to fall back on.
TEST(SetupPlayers, CountFromTheConfigurationIsKeptInRange) {
    for (auto [asked, made] : {std::pair {-4, 0}, std::pair {0, 0}, std::pair {100, 100}, std::pair {5000, 100}}) {
        QVX::CPlayersManager m;
        SetupPlayers(m, asked);
        EXPECT_EQ(m.GetSlotCount(), made) << asked;
        EXPECT_NE(m.GetDefaultPlayer(), nullptr);
    }
}

// Reset finds the default name through the global application's strings, so the application is
// installed and its table loaded before the call. It also marks the profile created and clears the
// corrupted flag.
TEST(RunnerPlayer, ResetNamesTheProfileFromTheStringTable) {
    QVX::CGameApplication app;
    QVX::g_pApplication = &app;
    pugi::xml_document doc;
    doc.load_string(R"(<strings_table version="KVT"><languages><language name="en"/></languages><strings>
        <s key="common_default_player_name" en="Игрок"/></strings></strings_table>)");
    app.GetStrings().SetLanguage("en");
    app.GetStrings().LoadDocument(doc.document_element());
    CRunnerPlayer p;
    p.SetName(u"old");
    p.SetCorrupted(true);
    p.Reset();
    // Cleared before the checks, since the application is a local and the pointer must not outlive
    // it.
    QVX::g_pApplication = nullptr;
    EXPECT_EQ(p.GetName(), u"Игрок");
    EXPECT_TRUE(p.IsCreated());
    EXPECT_FALSE(p.IsCorrupted());
}

// The first half checks the order of elements in the saved document; the second sends a profile
// through real files, written by one manager and read by another.
TEST(RunnerPlayer, RunnerElementFollowsSystemAndTheProfileRoundTrips) {
    CRunnerPlayer p;
    p.Reset();
    p.SetName(u"Runner");
    p.SetSoundVolume(37.5f);
    pugi::xml_document doc;
    p.Save(doc);
    const pugi::xml_node first = doc.first_child();
    EXPECT_STREQ(first.name(), "system");
    EXPECT_STREQ(first.next_sibling().name(), "runner");

    TempDir dir;
    // Set before either manager saves or loads, so that the files land in the temporary folder and
    // not in the user's own data.
    ScopedEnv data("XDG_DATA_HOME", dir.Path().string());
    QVX::CPlayersManager saving;
    SetupPlayers(saving, 2);
    saving.SetSaveFolder("Co", "Prod", "");
    ASSERT_TRUE(saving.AddPlayer(u"Runner"));
    saving.GetCurrentPlayer()->SetSoundVolume(37.5f);
    saving.SaveCurrentPlayer();
    // A second manager starts with empty slots, so what it answers can only come from the files.
    // After LoadAll the saved profile is also the current one, without a call to select it.
    QVX::CPlayersManager loading;
    SetupPlayers(loading, 2);
    loading.SetSaveFolder("Co", "Prod", "");
    loading.LoadAll();
    const QVX::CBasePlayer* back = loading.GetCurrentPlayer();
    EXPECT_EQ(back->GetName(), u"Runner");
    EXPECT_FALSE(back->IsCorrupted());
    EXPECT_FLOAT_EQ(back->GetSoundVolume(), 37.5f);
    EXPECT_TRUE(back->IsFullscreen());
}

TEST(GameMode, Names) {
    for (auto [mode, name] : {std::pair {0, "normal"}, std::pair {1, "multiclick"}, std::pair {2, "relaxed"},
                              std::pair {3, "undefined mode"}, std::pair {-1, "undefined mode"}})
        EXPECT_EQ(GetGameModeName(mode), name) << mode;
}

// Each mark is replaced once at most: "%s %s %v %v" with 3 and 15 gives "3 %s 15 %v". The order of
// the marks in the text is free, which lets a translation put the need before the count.
TEST(RunnerPlayer, FoundMessageFillsTheFirstCountAndNeedMarks) {
    struct Case {
        std::u16string text;
        std::u16string filled;
    };
    for (const Case& c : {Case {u"%s of %v found", u"3 of 15 found"}, Case {u"%v before %s", u"15 before 3"},
                          Case {u"%s %s %v %v", u"3 %s 15 %v"}, Case {u"no marks", u"no marks"}}) {
        EXPECT_EQ(CRunnerPlayer::FillCountAndNeed(c.text, 3, 15), c.filled);
    }
}

// Version 3 gives two potions; an absent version or version 2 gives three.
TEST(RunnerPlayer, PotionCountFollowsTheVersion) {
    struct Case {
        bool present;
        int version;
        int potions;
    };
    for (const Case& c : {Case {false, 0, 3}, Case {true, 3, 2}, Case {true, 2, 3}}) {
        QVX::CGameApplication app;
        QVX::g_pApplication = &app;
        if (c.present) app.GetConfigStore().SetInt("morvane_version", c.version);
        // The profile is built while the application is installed. GetPotionCount is asked only
        // after the pointer is cleared, so the count has to be kept from this construction.
        const CRunnerPlayer p;
        QVX::g_pApplication = nullptr;
        EXPECT_EQ(CRunnerPlayer::GetPotionCount(), c.potions) << c.version;
        EXPECT_EQ(p.GetCraftPotions(0).size(), static_cast<size_t>(c.potions)) << c.version;
    }
}

// A shown trophy keeps the window busy until the test ends its hide.
class RecordingTrophyDisplay : public ITrophyDisplay {
public:
    // Ids in the order they were presented. A trophy still waiting in the profile's queue is not
    // here yet.
    std::vector<std::string> shown;
    void Present(const STrophyState& state) override { shown.push_back(state.id); }
};

// The needs are picked to be reached in a step or two. trophy_29 counts completions of other
// trophies, so with need 2 the second completed trophy completes it as well; several tests below
// depend on that.
constexpr const char* kTrophyList = R"(<trophies>
    <trophy id="trophy_30" need="5"/>
    <trophy id="trophy_19" need="3"/>
    <trophy id="trophy_22" need="1"/>
    <trophy id="trophy_29" need="2"/>
    <trophy id="trophy_5" need="10"/>
</trophies>)";

// The application's configuration and players manager, a cache over memory files and a
// save folder of its own; the current profile is a new one in slot 0 with 5 standard and
// 2 lux levels, trophies counting.
class ProfileTest : public ::testing::Test {
protected:
    // The order matters: the level counts, the trophy list and the services must be in place
    // before AddPlayer, because the new profile sizes its results and fills its trophy table from
    // them.
    void SetUp() override {
        QVX::g_pApplication = &m_app;
        Config().SetInt("levels_count", 5);
        Config().SetInt("levels_count_lux", 2);
        Config().SetBool("lux", true);
        m_files.files[CRunnerPlayer::kTrophiesFile] = kTrophyList;
        m_cache = std::make_unique<QVX::CResourceManager>(m_files);
        m_services.cache = m_cache.get();
        m_services.sounds = &m_sounds;
        QVX::SEngineServices::Install(&m_services);
        QVX::CPlayersManager& players = m_app.GetPlayers();
        SetupPlayers(players, 2);
        players.SetSaveFolder("Co", "Prod", "");
        // A save passes through several steps; counting just the rename makes one finished profile
        // write add one to m_saves.
        players.SetSaveStepHook([this](QVX::ESaveStep step) {
            if (step == QVX::ESaveStep::ProfileRenamed) ++m_saves;
            return true;
        });
        ASSERT_TRUE(players.AddPlayer(u"Runner"));
        m_player = dynamic_cast<CRunnerPlayer*>(players.GetCurrentPlayer());
        ASSERT_NE(m_player, nullptr);
        // Creating the profile may have saved already, so the count starts again for the test
        // body.
        m_saves = 0;
    }

    // A display set by a test is a local of its body and is gone by now, and the services and the
    // application are members about to be destroyed. The globals drop them all here.
    void TearDown() override {
        CRunnerPlayer::SetTrophyDisplay(nullptr);
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
    }

    QVX::CValuesStore& Config() { return m_app.GetConfigStore(); }
    // The state in the current mode, so the same id answers differently after SetMode. An id
    // missing from the table throws; tests with an empty table check the table itself instead.
    const STrophyState& Trophy(const std::string& id) { return m_player->GetTrophies(m_player->GetMode()).at(id); }
    // The waiting trophies from the front of the queue, the next to be shown, to its back.
    std::vector<std::string> PendingIds() const {
        std::vector<std::string> ids;
        for (const STrophyState& s : m_player->GetPendingTrophies()) ids.push_back(s.id);
        return ids;
    }
    // Replaces the whole state of the profile, its mode and trophy table included. A failed parse
    // ends just this helper, not the test that called it.
    void LoadText(const std::string& text) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str()));
        m_player->Load(doc);
    }

    // Declared before m_dataHome, whose initialiser reads its path; members go in reverse order,
    // so the folder is destroyed after the variable's guard.
    TempDir m_dir;
    ScopedEnv m_dataHome {"XDG_DATA_HOME", m_dir.Path().string()};
    QVX::CGameApplication m_app;
    MemoryFileSystem m_files;
    // Made in SetUp once the trophy list is in m_files. It is declared after the files it reads,
    // so it is destroyed before them.
    std::unique_ptr<QVX::CResourceManager> m_cache;
    RecordingSounds m_sounds;
    QVX::SEngineServices m_services;
    // Borrowed from the players manager inside m_app. The object is reused when its slot is freed
    // and filled again, so the pointer stays good across DeletePlayer.
    CRunnerPlayer* m_player = nullptr;
    // Finished profile writes since SetUp, or since a test last set it to zero.
    int m_saves = 0;
};

// A created profile whose file holds nothing of the game.
constexpr const char* kBlankProfile = R"(<system><created value="true"/></system>)";

std::string ReadData(const std::string& name) {
    return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/profile/" + name);
}

// Uses pugixml's default layout, with tabs and an XML declaration, so a golden file must be laid
// out in the same way to compare equal.
std::string Serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// The starting state that Reset gives. Compare it with a loaded profile that lacks these elements,
// which gets normal mode, voices off and no trophies.
TEST_F(ProfileTest, ANewProfileStartsRelaxedWithNothingDoneAndEveryTrophyAtZero) {
    EXPECT_EQ(m_player->GetMode(), E_GAME_MODE_RELAXED);
    EXPECT_TRUE(m_player->IsVoicesOn());
    EXPECT_TRUE(m_player->IsFirstStart());
    EXPECT_FALSE(m_player->IsFirstComicsShowed());
    EXPECT_FALSE(m_player->IsFirstLuxComicsShowed());
    EXPECT_EQ(m_player->GetLastOpenLevel(), 0);
    EXPECT_EQ(m_player->GetLastOpenLuxLevel(), 0);
    EXPECT_FALSE(m_player->IsAnyModeCompleted());
    EXPECT_EQ(m_player->GetMaxTrophies(), 5);
    for (int mode = 0; mode < kGameModeCount; ++mode) {
        // One more than the configured count, 5 and 2, so a level's number, starting at 1, is also
        // its index. A result of -1 means not played, which differs from 0 stars.
        ASSERT_EQ(m_player->GetLevelResults(mode).size(), 6u);
        ASSERT_EQ(m_player->GetLuxLevelResults(mode).size(), 3u);
        for (const SLevelResult& r : m_player->GetLevelResults(mode)) EXPECT_EQ(r.stars, -1);
        for (const SLevelResult& r : m_player->GetLuxLevelResults(mode)) EXPECT_EQ(r.stars, -1);
        ASSERT_EQ(m_player->GetTrophies(mode).size(), 5u);
        for (const auto& [id, t] : m_player->GetTrophies(mode)) {
            EXPECT_EQ(t.id, id);
            EXPECT_EQ(t.count, 0) << id;
            EXPECT_FALSE(t.done) << id;
        }
        EXPECT_EQ(m_player->GetTrophies(mode).at("trophy_5").need, 10);
    }
    for (const std::string& slot : m_player->GetBoosterSlots()) EXPECT_EQ(slot, "");
}

// Compared as text, so a change in element order, attribute form or indentation fails here as well
// as lost data.
TEST_F(ProfileTest, AHandWrittenProfileIsReadAndWrittenBackUnchanged) {
    const std::string golden = ReadData("golden.xml");
    LoadText(golden);
    EXPECT_EQ(m_player->GetMode(), E_GAME_MODE_MULTICLICK);
    // Loading keeps a repeated id as it stands in the file; it is AddFoundCat that refuses a
    // second copy.
    EXPECT_EQ(m_player->GetFoundCats(E_GAME_MODE_RELAXED), (CRunnerPlayer::IdList {"cat_2", "cat_2"}));
    EXPECT_EQ(m_player->GetBoosterSlots()[2], "boots");
    pugi::xml_document back;
    m_player->Save(back);
    EXPECT_EQ(Serialise(back), golden);
}

// The valid entries around the bad ones must still be read: levels 1 and 4, lux level 2 and potion
// 2 keep their values, and the first five boosters fill the slots. Each entry left out is named in
// the log with its mode.
TEST_F(ProfileTest, IdsOutsideTheArraysAndBoostersBeyondFiveAreLeftOutWithALogLine) {
    testing::internal::CaptureStdout();
    LoadText(ReadData("out_of_range.xml"));
    const std::string log = testing::internal::GetCapturedStdout();
    const std::vector<SLevelResult>& levels = m_player->GetLevelResults(0);
    std::vector<int> stars;
    for (const SLevelResult& r : levels) stars.push_back(r.stars);
    EXPECT_EQ(stars, (std::vector<int> {-1, 3, -1, -1, 1, -1}));
    EXPECT_EQ(m_player->GetLuxLevelResults(0).size(), 3u);
    EXPECT_EQ(m_player->GetLuxLevelResults(0)[2].stars, 2);
    EXPECT_EQ(m_player->GetCraftPotions(0), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(m_player->GetBoosterSlots(), (std::array<std::string, 5> {"b0", "b1", "b2", "b3", "b4"}));
    for (const char* said : {"level 6 of normal_mode", "level -1 of normal_mode", "level 3 of normal_mode_lux",
                             "potion 3 of normal_mode", "potion -2 of normal_mode", "booster 'b5'", "booster 'b6'"})
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
}

TEST_F(ProfileTest, AnUnknownModeNameOrNoRunnerElementLoadsAsNormalWithFlagsOff) {
    for (const char* text : {R"(<system/><runner first_comics_showed="yes"><current_mode value="hard"/></runner>)",
                             "<system/>"}) {
        SCOPED_TRACE(text);
        // Gives the profile another mode and a result first, so that the checks below show that
        // Load clears old state, even in a mode the text doesn't mention.
        m_player->SetMode(E_GAME_MODE_RELAXED);
        m_player->SetLevelStars(1, 3);
        LoadText(text);
        EXPECT_EQ(m_player->GetMode(), E_GAME_MODE_NORMAL);
        EXPECT_FALSE(m_player->IsVoicesOn());
        EXPECT_FALSE(m_player->IsFirstStart());
        EXPECT_FALSE(m_player->IsFirstLuxComicsShowed());
        // The table comes from the profile text alone. Load doesn't fall back to the trophy list
        // that Reset reads.
        EXPECT_TRUE(m_player->GetTrophies(0).empty());
        EXPECT_EQ(m_player->GetLevelResults(E_GAME_MODE_RELAXED)[1].stars, -1);
    }
}

// Both level sets follow the same rule. Since "no result" is -1, even 0 stars is an improvement on
// it and is kept.
TEST_F(ProfileTest, ABetterResultReplacesAWorseOneNeverTheOtherWay) {
    struct Case {
        const char* name;
        std::vector<int> results;
        int kept;
    };
    for (const Case& c : {Case {"2 then 1", {2, 1}, 2}, Case {"1 then 3", {1, 3}, 3}, Case {"0 replaces none", {0}, 0}}) {
        SCOPED_TRACE(c.name);
        // The blank profile puts the mode back to normal, index 0, and has no trophies, so each
        // case starts without results.
        LoadText(kBlankProfile);
        for (int stars : c.results) m_player->SetLevelStars(2, stars);
        for (int stars : c.results) m_player->SetLuxLevelStars(1, stars);
        EXPECT_EQ(m_player->GetLevelResults(0)[2].stars, c.kept);
        EXPECT_EQ(m_player->GetLuxLevelResults(0)[1].stars, c.kept);
    }
    // The cases hold 2, 2 and 1 results, each given to both sets: 5 times 2 is 10. A worse result
    // therefore saves too, though it changes no stars.
    EXPECT_EQ(m_saves, 10);
}

// Levels are counted from 1 until one has no result: with 1, 2 and 4 done the answer is 2. The
// last level is a case apart: a result there gives 5 even when levels 1 to 4 have none, and it
// alone completes the mode.
TEST_F(ProfileTest, TheLastOpenLevelEndsTheUnbrokenRunOfResults) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> results;
        int lastOpen;
    };
    for (const Case& c : {Case {"none", {}, 0}, Case {"0 stars opens the next", {{1, 0}}, 1},
                          Case {"1, 2 and 4 done", {{1, 3}, {2, 1}, {4, 2}}, 2},
                          Case {"the last done", {{5, 1}}, 5}}) {
        SCOPED_TRACE(c.name);
        LoadText(kBlankProfile);
        for (auto [level, stars] : c.results) m_player->SetLevelStars(level, stars);
        EXPECT_EQ(m_player->GetLastOpenLevel(), c.lastOpen);
        EXPECT_EQ(m_player->GetLastOpenLuxLevel(), 0);
        EXPECT_EQ(m_player->IsAnyModeCompleted(), c.lastOpen == 5);
    }
    // The lux set has its own run and its own last level, 2, and still stands at 0 after the
    // standard levels of the cases above.
    m_player->SetLuxLevelStars(1, 0);
    EXPECT_EQ(m_player->GetLastOpenLuxLevel(), 1);
    m_player->SetLuxLevelStars(2, 0);
    EXPECT_EQ(m_player->GetLastOpenLuxLevel(), 2);
}

// With 5 and 2 levels the highest indexes are 5 and 2, so 6 and 3 are the first ones past the end.
// The call stops before the trophy recount and the save.
TEST_F(ProfileTest, ALevelOutsideTheArrayChangesNothingAndSavesNothing) {
    testing::internal::CaptureStdout();
    m_player->SetLevelStars(6, 3);
    m_player->SetLevelStars(-1, 3);
    m_player->SetLuxLevelStars(3, 3);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_saves, 0);
    EXPECT_EQ(Trophy("trophy_30").count, 0);
    EXPECT_NE(log.find("standard level 6"), std::string::npos) << log;
    EXPECT_NE(log.find("lux level 3"), std::string::npos) << log;
}

// trophy_30 counts the levels of both sets that hold exactly three stars: levels 1 and 4 and lux
// level 2 make 3 of the 5 needed.
TEST_F(ProfileTest, ThreeStarLevelsOfBothSetsAreRecountedAndSavedOnce) {
    m_player->SetLevelStars(1, 3);
    m_player->SetLevelStars(4, 3);
    m_player->SetLuxLevelStars(2, 3);
    EXPECT_EQ(Trophy("trophy_30").count, 3);
    m_saves = 0;
    // A recount, not a sum: the same level again adds nothing.
    m_player->SetLevelStars(1, 3);
    EXPECT_EQ(Trophy("trophy_30").count, 3);
    // The result and the recount change the profile in one call, but they share a single save.
    EXPECT_EQ(m_saves, 1);
    m_player->SetLevelStars(2, 1);
    EXPECT_EQ(Trophy("trophy_30").count, 3);
}

// The file says 0, but the recount finds level 1 and the new lux level 1, which is 2 of 2. That
// completion lifts trophy_29 from 1 to 2, which completes it too, and all of it goes out in one
// save.
TEST_F(ProfileTest, TheRecountThatCompletesTrophiesStillSavesOnce) {
    LoadText(R"(<system><created value="true"/></system><runner><current_mode value="normal"/>
        <trophies><normal_mode>
            <trophy id="trophy_30" count="0" need="2" done="false"/>
            <trophy id="trophy_29" count="1" need="2" done="false"/>
        </normal_mode></trophies>
        <normal_mode><level id="1" stars="3"/></normal_mode></runner>)");
    m_player->SetLuxLevelStars(1, 3);
    EXPECT_TRUE(Trophy("trophy_30").done);
    EXPECT_TRUE(Trophy("trophy_29").done);
    EXPECT_EQ(m_saves, 1);
}

TEST_F(ProfileTest, WithLuxOffNoTrophyMovesAndTheThreeStarCountStays) {
    LoadText(R"(<system><created value="true"/></system><runner><current_mode value="normal"/>
        <trophies><normal_mode>
            <trophy id="trophy_30" count="4" need="5" done="false"/>
            <trophy id="trophy_19" count="1" need="3" done="false"/>
            <trophy id="trophy_5" count="9" need="10" done="false"/>
        </normal_mode></trophies></runner>)");
    Config().SetBool("lux", false);
    // No level has three stars here, so a recount would bring the 4 down to 0. The count staying
    // at 4 shows that the recount is skipped, while the level result itself is still saved.
    m_player->SetLevelStars(1, 2);
    EXPECT_EQ(Trophy("trophy_30").count, 4);
    EXPECT_EQ(m_saves, 1);
    m_saves = 0;
    // One more would complete the trophy at 10. With lux off the step is dropped whole, so there
    // is nothing to save.
    m_player->AddTrophyProgress("trophy_5", 1);
    EXPECT_EQ(Trophy("trophy_5").count, 9);
    EXPECT_EQ(m_saves, 0);
    // The find is kept, and its message tells the unchanged count.
    m_player->AddFoundCat("cat_1");
    EXPECT_EQ(m_player->GetFoundCats(0), (CRunnerPlayer::IdList {"cat_1"}));
    EXPECT_EQ(Trophy("trophy_19").count, 1);
    EXPECT_EQ(m_saves, 1);
    // The dialog's own open sound joins it when an earlier test of the binary made the scenes root.
    EXPECT_EQ(std::count(m_sounds.played.begin(), m_sounds.played.end(), "game_build_complete"), 1);
    EXPECT_TRUE(m_player->GetPendingTrophies().empty());
}

// The loaded text has no trophies element, so the table is empty. That makes trophy_30, which the
// level result recounts, and trophy_19, which the cat raises, just as unknown as trophy_99.
TEST_F(ProfileTest, AnIdTheTrophyTableLacksChangesNothing) {
    LoadText(R"(<system><created value="true"/></system><runner><current_mode value="normal"/>
        <normal_mode><level id="1" stars="3"/></normal_mode></runner>)");
    m_player->AddTrophyProgress("trophy_99", 1);
    m_player->ResetTrophyProgress("trophy_99");
    m_player->SetLevelStars(2, 3);
    m_player->AddFoundCat("cat_1");
    EXPECT_TRUE(m_player->GetTrophies(0).empty());
    EXPECT_EQ(m_player->GetFoundCats(0).size(), 1u);
    // The level and the find were saved; the unknown trophy saved nothing.
    EXPECT_EQ(m_saves, 2);
}

// Progress adds up, 4 and 6 reaching the need of 10, and the completion gives trophy_29 1 of its
// 2. From then on neither adding nor resetting touches the finished trophy, and neither saves.
TEST_F(ProfileTest, CompletingATrophyRaisesTrophy29AndADoneTrophyStaysPut) {
    m_player->AddTrophyProgress("trophy_5", 4);
    EXPECT_EQ(Trophy("trophy_5").count, 4);
    EXPECT_EQ(m_saves, 1);
    m_player->AddTrophyProgress("trophy_5", 6);
    EXPECT_TRUE(Trophy("trophy_5").done);
    EXPECT_EQ(Trophy("trophy_29").count, 1);
    m_saves = 0;
    m_player->AddTrophyProgress("trophy_5", 1);
    m_player->ResetTrophyProgress("trophy_5");
    EXPECT_EQ(Trophy("trophy_5").count, 10);
    EXPECT_EQ(Trophy("trophy_29").count, 1);
    EXPECT_EQ(m_saves, 0);
    // The counterpart: at 2 of 3 this trophy is unfinished, so the reset takes it back to 0.
    m_player->AddTrophyProgress("trophy_19", 2);
    m_player->ResetTrophyProgress("trophy_19");
    EXPECT_EQ(Trophy("trophy_19").count, 0);
}

// With no display set, each completed trophy stays in the profile's queue. The first completion
// brings trophy_29 to 1 of 2 and queues only trophy_22.
TEST_F(ProfileTest, WithoutATrophyWindowCompletedTrophiesWaitInOrder) {
    m_player->AddTrophyProgress("trophy_22", 1);
    m_player->AddTrophyProgress("trophy_5", 10);
    // The second completion also completes "trophy_29", whose step runs first.
    EXPECT_EQ(PendingIds(), (std::vector<std::string> {"trophy_22", "trophy_29", "trophy_5"}));
    EXPECT_TRUE(m_player->GetPendingTrophies().back().done);
}

// An idle display gets a completed trophy at once. Completing trophy_5 then finishes trophy_29,
// which takes the display, so trophy_5 waits until OnTrophyWindowHidden asks for the next in the
// queue.
TEST_F(ProfileTest, Trophy29IsShownFirstAndTheTrophyThatRaisedItFollowsFromTheQueue) {
    RecordingTrophyDisplay window;
    CRunnerPlayer::SetTrophyDisplay(&window);
    m_player->AddTrophyProgress("trophy_22", 1);
    EXPECT_EQ(window.shown, (std::vector<std::string> {"trophy_22"}));
    CRunnerPlayer::OnTrophyWindowHidden();
    m_player->AddTrophyProgress("trophy_5", 10);
    EXPECT_EQ(window.shown, (std::vector<std::string> {"trophy_22", "trophy_29"}));
    EXPECT_EQ(PendingIds(), (std::vector<std::string> {"trophy_5"}));
    CRunnerPlayer::OnTrophyWindowHidden();
    EXPECT_EQ(window.shown, (std::vector<std::string> {"trophy_22", "trophy_29", "trophy_5"}));
    EXPECT_TRUE(m_player->GetPendingTrophies().empty());
}

// Busy lasts from Present until OnTrophyWindowHidden, not until the window stops being visible. A
// trophy completed in between must queue, or it would be presented to a window still closing.
TEST_F(ProfileTest, ATrophyCompletedWhileTheWindowHidesWaitsForTheHideToEnd) {
    RecordingTrophyDisplay window;
    CRunnerPlayer::SetTrophyDisplay(&window);
    m_player->AddTrophyProgress("trophy_22", 1);
    // The window has begun to hide (no longer shown) but has not finished.
    m_player->AddTrophyProgress("trophy_19", 3);
    EXPECT_EQ(window.shown, (std::vector<std::string> {"trophy_22"}));
    EXPECT_TRUE(CRunnerPlayer::IsTrophyWindowBusy());
    // trophy_19 also completed trophy_29 (its second completion), which came first.
    CRunnerPlayer::OnTrophyWindowHidden();
    EXPECT_EQ(window.shown, (std::vector<std::string> {"trophy_22", "trophy_29"}));
    CRunnerPlayer::OnTrophyWindowHidden();
    EXPECT_EQ(window.shown, (std::vector<std::string> {"trophy_22", "trophy_29", "trophy_19"}));
    CRunnerPlayer::OnTrophyWindowHidden();
    EXPECT_FALSE(CRunnerPlayer::IsTrophyWindowBusy());
    // The third call found the queue empty and ended the busy state, so this trophy goes straight
    // to the display.
    m_player->AddTrophyProgress("trophy_5", 10);
    EXPECT_EQ(window.shown.back(), "trophy_5");
}

// Without a configured version there are three potions, 0 to 2, so 3 and -1 are ignored and save
// nothing. They are finished in the order 0, 2, 1 to show that trophy_22 waits for all of them and
// not for the highest index.
TEST_F(ProfileTest, APotionCompletionSavesAndTheLastOneRaisesTrophy22) {
    m_player->SetCraftPotionComplete(3);
    m_player->SetCraftPotionComplete(-1);
    EXPECT_EQ(m_saves, 0);
    m_player->SetCraftPotionComplete(0);
    m_player->SetCraftPotionComplete(2);
    EXPECT_FALSE(Trophy("trophy_22").done);
    m_player->SetCraftPotionComplete(1);
    EXPECT_TRUE(Trophy("trophy_22").done);
    EXPECT_EQ(m_player->GetCraftPotions(m_player->GetMode()), (std::vector<bool> {true, true, true}));
}

// Cats, princess pictures and shoes follow the same rules, so one table of calls runs all three:
// how to add a find, where it is listed and which trophy it raises.
TEST_F(ProfileTest, AFindIsRecordedOnceRaisesItsTrophyAndTellsThePlayerUntilComplete) {
    using Add = void (*)(CRunnerPlayer&, const std::string&);
    using List = const CRunnerPlayer::IdList& (*)(const CRunnerPlayer&, int);
    struct Case {
        Add add;
        List list;
        const char* trophy;
    };
    // Each need is 2, so the second new find completes its trophy. The list leaves out trophy_29,
    // so the completions here raise nothing else.
    m_files.files[CRunnerPlayer::kTrophiesFile] = R"(<trophies><trophy id="trophy_19" need="2"/>
        <trophy id="trophy_20" need="2"/><trophy id="trophy_21" need="2"/></trophies>)";
    // The cache still holds the list from SetUp. It has to forget that before Reset, which then
    // builds the trophy table from the new text.
    m_cache->ForgetAll();
    m_player->Reset();
    const Case cases[] = {
        {[](CRunnerPlayer& p, const std::string& id) { p.AddFoundCat(id); },
         [](const CRunnerPlayer& p, int mode) -> const CRunnerPlayer::IdList& { return p.GetFoundCats(mode); },
         "trophy_19"},
        {[](CRunnerPlayer& p, const std::string& id) { p.AddFoundPrincessPicture(id); },
         [](const CRunnerPlayer& p, int mode) -> const CRunnerPlayer::IdList& {
             return p.GetFoundPrincessPictures(mode);
         },
         "trophy_20"},
        {[](CRunnerPlayer& p, const std::string& id) { p.AddFoundShoe(id); },
         [](const CRunnerPlayer& p, int mode) -> const CRunnerPlayer::IdList& { return p.GetFoundShoes(mode); },
         "trophy_21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trophy);
        m_sounds.played.clear();
        m_saves = 0;
        c.add(*m_player, "a");
        // The repeated id stops early: no second entry, count, save or message sound.
        c.add(*m_player, "a");
        EXPECT_EQ(Trophy(c.trophy).count, 1);
        EXPECT_EQ(m_saves, 1);
        EXPECT_EQ(m_sounds.played, (std::vector<std::string> {"game_build_complete"}));
        // The completing find shows the trophy instead of the message.
        c.add(*m_player, "b");
        EXPECT_TRUE(Trophy(c.trophy).done);
        EXPECT_EQ(m_sounds.played.size(), 1u);
        EXPECT_EQ(c.list(*m_player, m_player->GetMode()), (CRunnerPlayer::IdList {"a", "b"}));
        // A find belongs to the mode it was made in, relaxed here after the Reset.
        EXPECT_TRUE(c.list(*m_player, E_GAME_MODE_NORMAL).empty());
    }
}

// These finds raise no trophy, so the lux switch doesn't matter to them. Two different ids added
// twice each make two saves, one per first find.
TEST_F(ProfileTest, StickersAndCollectionItemsAreRecordedOnceAndSavedWhateverLux) {
    Config().SetBool("lux", false);
    m_player->AddFoundSticker("s1");
    m_player->AddFoundSticker("s1");
    m_player->AddFoundCollectionItem("c1");
    m_player->AddFoundCollectionItem("c1");
    EXPECT_TRUE(m_player->IsStickerFound("s1"));
    EXPECT_FALSE(m_player->IsStickerFound("c1"));
    EXPECT_TRUE(m_player->IsCollectionItemFound("c1"));
    EXPECT_EQ(m_player->GetFoundStickers(m_player->GetMode()).size(), 1u);
    EXPECT_EQ(m_saves, 2);
    m_player->SetMode(E_GAME_MODE_NORMAL);
    EXPECT_FALSE(m_player->IsStickerFound("s1"));
}

// Results, potions, trophies and finds are kept by mode, so switching away shows a blank state and
// switching back brings the old one out again. Booster slots belong to the profile as a whole.
TEST_F(ProfileTest, EachModeKeepsItsOwnProgressAndSharesTheBoosterSlots) {
    m_player->SetMode(E_GAME_MODE_NORMAL);
    m_player->SetLevelStars(1, 3);
    m_player->SetCraftPotionComplete(0);
    m_player->AddTrophyProgress("trophy_5", 2);
    m_player->AddFoundShoe("shoe");
    m_player->SetBoosterSlot(1, "gloves");
    m_player->SetMode(E_GAME_MODE_MULTICLICK);
    EXPECT_EQ(m_player->GetLastOpenLevel(), 0);
    EXPECT_EQ(Trophy("trophy_5").count, 0);
    EXPECT_EQ(Trophy("trophy_30").count, 0);
    EXPECT_FALSE(m_player->GetCraftPotions(E_GAME_MODE_MULTICLICK)[0]);
    EXPECT_TRUE(m_player->GetFoundShoes(E_GAME_MODE_MULTICLICK).empty());
    EXPECT_EQ(m_player->GetBoosterSlots()[1], "gloves");
    m_player->SetMode(E_GAME_MODE_NORMAL);
    EXPECT_EQ(m_player->GetLastOpenLevel(), 1);
    EXPECT_EQ(Trophy("trophy_30").count, 1);
    // A mode outside the known range is ignored and the current one stays.
    m_player->SetMode(7);
    EXPECT_EQ(m_player->GetMode(), E_GAME_MODE_NORMAL);
}

// Slots reuse their profile objects, so the progress of a deleted profile would show up in the
// next one if creating a profile did not clear it.
TEST_F(ProfileTest, ANewProfileInAFreedSlotInheritsNothing) {
    m_player->SetLevelStars(1, 3);
    m_player->SetLuxLevelStars(1, 2);
    m_player->SetCraftPotionComplete(0);
    m_player->AddFoundCat("cat");
    m_player->AddFoundSticker("sticker");
    m_player->AddTrophyProgress("trophy_5", 3);
    m_player->SetBoosterSlot(0, "hat");
    // The trophy is not done, but ShowTrophy queues what it is given. This leaves an entry in the
    // queue that the new profile must not inherit.
    m_player->ShowTrophy(Trophy("trophy_5"));
    ASSERT_FALSE(m_player->GetPendingTrophies().empty());
    const int mode = m_player->GetMode();
    QVX::CPlayersManager& players = m_app.GetPlayers();
    // The deleted profile's slot moves to the end, where the second new profile lands.
    players.DeletePlayer(0);
    ASSERT_TRUE(players.AddPlayer(u"Other"));
    ASSERT_TRUE(players.AddPlayer(u"Next"));
    // Confirms that the second new profile really uses the old object; otherwise the checks below
    // would pass without proving anything.
    ASSERT_EQ(players.GetCurrentPlayer(), m_player);
    EXPECT_EQ(m_player->GetLevelResults(mode)[1].stars, -1);
    EXPECT_EQ(m_player->GetLuxLevelResults(mode)[1].stars, -1);
    EXPECT_FALSE(m_player->GetCraftPotions(mode)[0]);
    EXPECT_TRUE(m_player->GetFoundCats(mode).empty());
    EXPECT_TRUE(m_player->GetFoundStickers(mode).empty());
    EXPECT_EQ(Trophy("trophy_5").count, 0);
    EXPECT_EQ(m_player->GetBoosterSlots()[0], "");
    EXPECT_TRUE(m_player->GetPendingTrophies().empty());
}

// The profile stays usable without the list: the tables are empty and the maximum is 0. The file's
// name in the log is the only sign of the cause.
TEST_F(ProfileTest, AMissingTrophyListLeavesAnEmptyTableAndTheCacheSaysSo) {
    m_files.files.clear();
    m_cache->ForgetAll();
    testing::internal::CaptureStdout();
    m_player->Reset();
    const std::string log = testing::internal::GetCapturedStdout();
    for (int mode = 0; mode < kGameModeCount; ++mode) EXPECT_TRUE(m_player->GetTrophies(mode).empty()) << mode;
    EXPECT_EQ(m_player->GetMaxTrophies(), 0);
    EXPECT_NE(log.find(CRunnerPlayer::kTrophiesFile), std::string::npos) << log;
}

}  // namespace

namespace {

// Holds the shipped data against what the code expects, so an edit to the trophy list or the
// string table can fail here without any change to the code.
TEST_F(ProfileTest, TheSampleTrophyListAndFoundTextsFitTheProfile) {
    const std::string resources = std::string(MORVANE_SOURCE_DIR) + "/Resources/";
    m_files.files[CRunnerPlayer::kTrophiesFile] = ReadWholeFile(resources + CRunnerPlayer::kTrophiesFile);
    m_cache->ForgetAll();
    m_player->Reset();
    const CRunnerPlayer::Trophies& trophies = m_player->GetTrophies(0);
    // The ids run from trophy_4 to trophy_30, which makes 27. The loop checks each of them, so a
    // renamed id fails even when the total is right.
    EXPECT_EQ(m_player->GetMaxTrophies(), 27);
    for (int n = 4; n <= 30; ++n) {
        const std::string id = "trophy_" + std::to_string(n);
        ASSERT_EQ(trophies.count(id), 1u) << id;
        EXPECT_GT(trophies.at(id).need, 0) << id;
    }
    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_file((resources + "xml/strings.xml").c_str()));
    m_app.GetStrings().SetLanguage("en");
    m_app.GetStrings().LoadDocument(strings.document_element());
    // FillCountAndNeed needs both marks in each found text: without "%s" the count would be
    // missing from the message, and without "%v" the need.
    for (const char* kind : {"cat", "princess", "shoe"}) {
        const std::string id = std::string("dialog_new_trophy_") + kind;
        EXPECT_FALSE(m_app.GetStrings().GetText(id + "_title").empty()) << id;
        const std::u16string text = m_app.GetStrings().GetText(id + "_text");
        EXPECT_NE(text.find(u"%s"), std::u16string::npos) << id;
        EXPECT_NE(text.find(u"%v"), std::u16string::npos) << id;
    }
}

}  // namespace
