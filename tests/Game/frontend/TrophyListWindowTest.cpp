// The trophy list over a plain scene: rows of two built from the trophy file, the collector's
// badge, each trophy open or closed by the current profile's mode, the cheat that opens them all,
// and trophy files that are broken or odd, which must cost no profile.
#include "frontend/TrophyListWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProfileWindowsSupport.h"
#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "frontend/TrophyListElement.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"

using QVX::stratum::ui::CTextWidget;

namespace {

// The sample game's files, with some of them replaced by the test's own text (or taken away).
class OverlayFiles : public QVX::CFileSystem {
public:
    OverlayFiles() : QVX::CFileSystem(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR) {}
    // A path missing from the map is read from the sample game, a null entry is a missing file,
    // and any other entry is served from memory.
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override {
        const auto it = replaced.find(path);
        if (it == replaced.end()) return QVX::CFileSystem::ReadFile(path, mode);
        QVX::SFileData data;
        // The result is returned as constructed; notFound is set to false only below, where there
        // is text to give.
        if (!it->second) return data;
        data.notFound = false;
        data.size = static_cast<int32_t>(it->second->size());
        // One byte more than the text for a closing zero, which size doesn't count: a text of 3
        // characters gives size 3 in a buffer of 4.
        data.bytes.reset(new uint8_t[it->second->size() + 1]);
        std::copy(it->second->begin(), it->second->end(), data.bytes.get());
        data.bytes[it->second->size()] = 0;
        return data;
    }
    bool FileExists(const std::string& path) override {
        const auto it = replaced.find(path);
        // Follows the same three cases as ReadFile, so a file taken away neither exists nor can be
        // read.
        return it == replaced.end() ? QVX::CFileSystem::FileExists(path) : it->second != nullptr;
    }
    // Null: the file is missing.
    std::map<std::string, std::shared_ptr<std::string>> replaced;
};

std::string Trophies(const std::string& body) { return "<trophies>" + body + "</trophies>"; }

// An odd number of trophies on purpose: in rows of two the last row has an empty right half.
const std::string kFive = Trophies(
    R"(<trophy id="trophy_4" need="1"/><trophy id="trophy_5" need="2"/><trophy id="trophy_6" need="3"/>)"
    R"(<trophy id="trophy_7" need="4"/><trophy id="trophy_8" need="5"/>)");

class TrophyListTest : public ProfileWindowsTest {
protected:
    static constexpr const char* kOpenBack = "images/hud/trophy_list/open_back.png";
    static constexpr const char* kClosedBack = "images/hud/trophy_list/closed_back.png";
    static constexpr const char* kClosedTrophy = "images/hud/trophy_list/closed_trophy.png";

    void SetUp() override {
        ProfileWindowsTest::SetUp();
        // The windows read through this fixture's cache and files instead of the base fixture's,
        // or the replaced texts would never reach them.
        services.cache = &cache;
        services.files = &files;
    }
    void TearDown() override {
        // The window goes first, so that the cache can then let go of the pictures its rows used.
        // The cache is a member of the fixture and doesn't outlive the test.
        CTrophyListWindow::ReleaseShared();
        Frame();
        cache.ReleaseUnused();
        ProfileWindowsTest::TearDown();
    }
    // The trophy file from now on (null: none); the profile's reset reads it too.
    void UseTrophies(std::shared_ptr<std::string> text) {
        files.replaced[CTrophyListWindow::kTrophiesFile] = std::move(text);
        // Without this a copy already read could be served from the cache in place of the new
        // text.
        cache.ReleaseUnused();
    }
    void UseTrophies(const std::string& text) { UseTrophies(std::make_shared<std::string>(text)); }
    void Open() {
        window = CTrophyListWindow::GetInstance();
        scene->AddChild(window);
        window->Show();
        Run(0.4f);
    }
    void Close() {
        window->Hide();
        Run(0.4f);
    }
    CTrophyListElement* Row(size_t k) { return window->GetRows().at(k); }
    // Each listed trophy's look in list order: 'o' open, 'c' closed.
    std::string Looks() {
        std::string looks;
        for (CTrophyListElement* row : window->GetRows()) {
            looks += row->GetLeftBlock()->GetTexturePath() == kOpenBack ? 'o' : 'c';
            if (!row->GetRightId().empty()) looks += row->GetRightBlock()->GetTexturePath() == kOpenBack ? 'o' : 'c';
        }
        return looks;
    }
    std::u16string Counter() { return window->GetCounter() ? window->GetCounter()->GetText() : u"<no counter>"; }
    // The profile completes the trophy in the mode it is in.
    void Earn(CRunnerPlayer* profile, const std::string& id) {
        app.GetConfigStore().SetBool("lux", true);
        profile->AddTrophyProgress(id, 1000);
        ASSERT_TRUE(profile->GetTrophies(profile->GetMode()).at(id).done);
    }

    // Declared before the cache, which is built on it: members are made in this order and
    // destroyed in reverse, so the files outlive the cache that reads them.
    OverlayFiles files;
    QVX::CResourceManager cache {files, &Environment().gl.textures};
    CTrophyListWindow* window = nullptr;
};

TEST_F(TrophyListTest, FiveTrophiesGiveThreeRowsWithTheLastRightHalfHidden) {
    UseTrophies(kFive);
    CRunnerPlayer* profile = Make(u"Anna");
    Open();
    // Five trophies in rows of two: two full rows and one for the fifth.
    ASSERT_EQ(window->GetRows().size(), 3u);
    EXPECT_EQ(window->GetList()->GetContainer()->GetChildren().size(), 3u);
    std::vector<std::string> ids;
    for (CTrophyListElement* row : window->GetRows()) {
        ids.push_back(row->GetLeftId());
        ids.push_back(row->GetRightId());
    }
    EXPECT_EQ(ids, (std::vector<std::string> {"trophy_4", "trophy_5", "trophy_6", "trophy_7", "trophy_8", ""}));
    EXPECT_TRUE(Row(1)->GetRightBlock()->IsVisible());
    EXPECT_FALSE(Row(2)->GetRightBlock()->IsVisible());
    // The path of the trophy's own picture is known although the trophy isn't earned; it is kept
    // apart from the picture being shown.
    EXPECT_EQ(Row(2)->GetLeftImagePath(), "images/hud/trophies/trophy_8.png");
    auto* name = dynamic_cast<CTextWidget*>(Row(1)->GetRightBlock()->GetChildByTag(CTrophyListElement::kNameTag, true));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), Text("trophy_7_title"));
    // The empty right id is never looked up, so the profile gains no record for it.
    EXPECT_EQ(profile->GetTrophies(profile->GetMode()).count(""), 0u);
    EXPECT_EQ(Counter(), u"Trophies earned: 0 of 5");
}

TEST_F(TrophyListTest, TheBadgeShowsExactlyForTrophiesOfTheCollectorsEdition) {
    // The values cover "true", "Yes" with a capital and "1" for a badge, and "false", "0" and no
    // attribute for none. In list order that alternates, which gives "L-L-L-".
    UseTrophies(Trophies(R"(<trophy id="trophy_4" lux="true"/><trophy id="trophy_5"/>)"
                         R"(<trophy id="trophy_6" lux="Yes"/><trophy id="trophy_7" lux="false"/>)"
                         R"(<trophy id="trophy_8" lux="1"/><trophy id="trophy_9" lux="0"/>)"));
    Make(u"Anna");
    Open();
    std::string badges;
    for (CTrophyListElement* row : window->GetRows())
        for (QVX::stratum::ui::CBaseWidget* badge : {row->GetLeftBadge(), row->GetRightBadge()}) {
            ASSERT_NE(badge, nullptr);
            badges += badge->IsVisible() ? 'L' : '-';
        }
    EXPECT_EQ(badges, "L-L-L-");
}

TEST_F(TrophyListTest, ATrophyEarnedInOneModeShowsClosedInAnother) {
    UseTrophies(kFive);
    CRunnerPlayer* profile = Make(u"Anna");
    // Trophies are kept for each mode separately, so the mode has to be set before Earn, which
    // writes to the current one.
    profile->SetMode(E_GAME_MODE_RELAXED);
    Earn(profile, "trophy_5");
    profile->SetMode(E_GAME_MODE_NORMAL);
    Open();
    EXPECT_EQ(Looks(), "ccccc");
    EXPECT_EQ(Counter(), u"Trophies earned: 0 of 5");
    Close();
    profile->SetMode(E_GAME_MODE_RELAXED);
    // The same window opens again: its rows stay, but open or closed is worked out anew from the
    // mode the profile is in now. trophy_5 is second in the list, hence "coccc".
    Open();
    EXPECT_EQ(Looks(), "coccc");
    EXPECT_EQ(Row(0)->GetRightImage()->GetTexturePath(), "images/hud/trophies/trophy_5.png");
    EXPECT_EQ(Row(0)->GetLeftImage()->GetTexturePath(), kClosedTrophy);
    EXPECT_EQ(Counter(), u"Trophies earned: 1 of 5");
}

struct ShowAllCase {
    const char* name;
    bool cheats;
    bool keyHeld;
    const char* looks;
    const char16_t* counter;
};
// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const ShowAllCase& c, std::ostream* out) { *out << c.name; }

class TrophyListShowAllTest : public TrophyListTest, public ::testing::WithParamInterface<ShowAllCase> {};

TEST_P(TrophyListShowAllTest, OpensEveryTrophyOnlyWithCheatsOnAndTHeld) {
    const ShowAllCase& c = GetParam();
    UseTrophies(kFive);
    CRunnerPlayer* profile = Make(u"Anna");
    // Gives the cases without the cheat one open trophy, the third letter of "ccoccc", so they
    // show that earned ones still open normally.
    Earn(profile, "trophy_6");
    // One trophy more than the profile knows: it counts in the total whether or not all show.
    UseTrophies(kFive.substr(0, kFive.size() - std::string("</trophies>").size()) + R"(<trophy id="trophy_9"/></trophies>)");
    app.GetConfigStore().SetBool("cheats", c.cheats);
    app.GetInput().SetKeyDown(CTrophyListWindow::kShowAllKey, c.keyHeld);
    Open();
    // The key counts while the window opens. It is let go before the checks, so the trophies have
    // to stay open without it.
    app.GetInput().SetKeyDown(CTrophyListWindow::kShowAllKey, false);
    EXPECT_EQ(Looks(), c.looks);
    EXPECT_EQ(Counter(), c.counter);
    // Opening shows them; it earns nothing.
    EXPECT_FALSE(profile->GetTrophies(profile->GetMode()).at("trophy_4").done);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrophyListShowAllTest,
                         ::testing::Values(ShowAllCase {"CheatsAndT", true, true, "oooooo", u"Trophies earned: 6 of 6"},
                                           ShowAllCase {"CheatsOnly", true, false, "ccoccc", u"Trophies earned: 1 of 6"},
                                           ShowAllCase {"TOnly", false, true, "ccoccc", u"Trophies earned: 1 of 6"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrophyListTest, AnEarnedTrophyWithoutItsOwnPictureShowsTheClosedOneOnTheOpenBack) {
    // A row on its own, outside a window and before its left half is given a trophy, so there is
    // no picture of its own to show.
    CTrophyListElement* row = CTrophyListElement::Create();
    row->SetLeftOpen(true);
    EXPECT_EQ(row->GetLeftBlock()->GetTexturePath(), kOpenBack);
    EXPECT_EQ(row->GetLeftImage()->GetTexturePath(), kClosedTrophy);
    row->SetRightTrophy(u"Name", u"Text", "images/hud/trophies/trophy_9.png");
    row->SetRightOpen(false);
    EXPECT_EQ(row->GetRightBlock()->GetTexturePath(), kClosedBack);
    EXPECT_EQ(row->GetRightImage()->GetTexturePath(), kClosedTrophy);
    // The path given to SetRightTrophy has to survive the closed state: closing swaps only what is
    // shown, and opening brings the trophy's own picture back.
    row->SetRightOpen(true);
    EXPECT_EQ(row->GetRightBlock()->GetTexturePath(), kOpenBack);
    EXPECT_EQ(row->GetRightImage()->GetTexturePath(), "images/hud/trophies/trophy_9.png");
    // The row was never given a parent, so the test has to destroy it itself.
    row->Destroy();
}

TEST_F(TrophyListTest, AListedTrophyTheProfileLacksIsAddedAtZeroAndClosed) {
    UseTrophies(Trophies(R"(<trophy id="trophy_4" need="1"/>)"));
    CRunnerPlayer* profile = Make(u"Anna");
    Earn(profile, "trophy_4");
    // A later list has a trophy this profile never had.
    UseTrophies(Trophies(R"(<trophy id="trophy_4" need="1"/><trophy id="trophy_9" need="10"/>)"));
    Open();
    const CRunnerPlayer::Trophies& table = profile->GetTrophies(profile->GetMode());
    ASSERT_EQ(table.count("trophy_9"), 1u);
    const STrophyState& added = table.at("trophy_9");
    EXPECT_EQ(added.id, "trophy_9");
    // The new record is blank and doesn't take the 10 from the file. Its count of 0 equals its
    // need of 0, yet it must not pass for done.
    EXPECT_EQ(added.need, 0);
    EXPECT_EQ(added.count, 0);
    EXPECT_FALSE(added.done);
    EXPECT_EQ(Looks(), "oc");
    EXPECT_EQ(Counter(), u"Trophies earned: 1 of 2");
    // Only the mode shown gains it.
    EXPECT_EQ(profile->GetTrophies(E_GAME_MODE_NORMAL == profile->GetMode() ? E_GAME_MODE_RELAXED : E_GAME_MODE_NORMAL)
                  .count("trophy_9"),
              0u);
}

// One odd or broken trophy file, what is reported about it, and the number of rows the window
// builds from it.
struct BadFileCase {
    const char* name;
    // Null: no file at all.
    const char* text;
    // Expected on the console and in the log; empty: nothing is reported.
    const char* report;
    size_t rows;
};
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class TrophyListBadFileTest : public TrophyListTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(TrophyListBadFileTest, IsReportedAndCostsNoProfile) {
    const BadFileCase& c = GetParam();
    UseTrophies(kFive);
    CRunnerPlayer* profile = Make(u"Anna");
    Earn(profile, "trophy_7");
    // Puts the earned trophy on disk while the file is still good, so the later save is the one
    // that could lose it.
    Players().SaveCurrentPlayer();
    UseTrophies(c.text ? std::make_shared<std::string>(c.text) : nullptr);
    const std::string logPath = (home.Path() / "log.html").string();
    // The log is open and standard output is captured only around Open, so what is found in them
    // was reported by the window reading the file.
    ASSERT_TRUE(QVX::GetLog().Open(logPath));
    testing::internal::CaptureStdout();
    Open();
    const std::string console = testing::internal::GetCapturedStdout();
    // Closed before it is read back, so that everything written is in the file.
    QVX::GetLog().Close();
    std::ifstream logFile(logPath);
    std::stringstream log;
    log << logFile.rdbuf();
    if (*c.report) {
        EXPECT_NE(console.find(c.report), std::string::npos) << console;
        EXPECT_NE(log.str().find(c.report), std::string::npos) << log.str();
    }
    EXPECT_EQ(window->GetRows().size(), c.rows);
    Close();
    // The profile keeps every record it had, on screen and on disk.
    Players().SaveCurrentPlayer();
    // A second manager on the same save folder stands in for the next start of the game, and its
    // profile comes from disk alone.
    auto again = std::make_unique<QVX::CPlayersManager>();
    SetupPlayers(*again, 8);
    again->SetSaveFolder(kCompany, kProduct, "");
    again->LoadAll();
    auto* reloaded = dynamic_cast<CRunnerPlayer*>(again->GetCurrentPlayer());
    ASSERT_NE(reloaded, nullptr);
    // The same checks run on the profile in memory and on the one read back. The table may have
    // grown, but it has to hold at least the five from kFive, with trophy_7 still done.
    for (CRunnerPlayer* p : {profile, reloaded}) {
        const CRunnerPlayer::Trophies& table = p->GetTrophies(p->GetMode());
        EXPECT_GE(table.size(), 5u);
        ASSERT_EQ(table.count("trophy_7"), 1u);
        EXPECT_TRUE(table.at("trophy_7").done);
    }
}

// The first three can't be parsed and are reported. NotTrophies is sound XML without a single
// trophy, so it gives no rows. In the last case all three entries count, even the one without an
// id: three trophies need two rows, while two would fit in one. Its needs are a hexadecimal number
// and one below the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Files, TrophyListBadFileTest,
    ::testing::Values(
        BadFileCase {"Missing", nullptr, "Trophy list window, trophy file 'xml/config/trophies.xml' can't read", 0},
        BadFileCase {"Empty", "", "Trophy list window, trophy file 'xml/config/trophies.xml' can't read", 0},
        BadFileCase {"Truncated", "<trophies><trophy id=\"trophy_4\"/><trophy id=",
                     "Trophy list window, trophy file 'xml/config/trophies.xml' can't read", 0},
        BadFileCase {"NotTrophies", "<trophies><medal id=\"trophy_4\"/>text</trophies>", "", 0},
        BadFileCase {"NoIdAndOddNumbers",
                     "<trophies><trophy/><trophy id=\"trophy_4\" need=\"0x7fffffff\"/><trophy id=\"trophy_5\" "
                     "need=\"-99999999999\" lux=\"\"/></trophies>",
                     "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrophyListTest, MissingPartsOfTheLayoutsAreReportedWordForWord) {
    UseTrophies(kFive);
    // Both layouts have to be replaced before Open, which makes the window and its rows. The
    // window's layout has no parts at all. In the row's, the left block is empty and the right one
    // has its two texts but no picture.
    files.replaced[CTrophyListWindow::kLayout] = std::make_shared<std::string>("<window/>");
    files.replaced[CTrophyListElement::kLayout] = std::make_shared<std::string>(
        "<row><object type='image' tag='1000'/><object type='image' tag='1001'>"
        "<object type='text' tag='400'/><object type='text' tag='401'/></object></row>");
    Make(u"Anna");
    testing::internal::CaptureStdout();
    Open();
    const std::string console = testing::internal::GetCapturedStdout();
    for (const char* line :
         {"Trophy list window, menu btn can't find", "Trophy list window, list can't find",
          "Trophy list window, trophy counter can't find", "Trophy list window, list slider can't find",
          "Trophy list, element left name can't find", "Trophy list, element left description can't find",
          "Trophy list, element left trophy image can't find", "Trophy list, element right trophy image can't find"})
        EXPECT_NE(console.find(line), std::string::npos) << line << "\n" << console;
    // The right block does have its name text, so that part must not be reported; a message for
    // every part regardless would fail here.
    EXPECT_EQ(console.find("element right name"), std::string::npos) << console;
    // Missing parts cost only themselves: the rows are still built, three for five trophies.
    EXPECT_EQ(window->GetRows().size(), 3u);
    Close();
}

TEST_F(TrophyListTest, TheMobileEditionHidesTheSliderAndTheOthersScrollWithIt) {
    UseTrophies(kFive);
    Make(u"Anna");
    app.GetConfigStore().SetString("edition", "mobile");
    Open();
    ASSERT_NE(window->GetSlider(), nullptr);
    EXPECT_FALSE(window->GetSlider()->IsVisible());
    EXPECT_FALSE(window->GetSlider()->IsCatchTouch());
    EXPECT_EQ(window->GetList()->GetSlider(), nullptr);
    Close();
    // The edition is taken up when the window is made, so the mobile instance must be released
    // before the desktop one can be tried.
    CTrophyListWindow::ReleaseShared();
    app.GetConfigStore().SetString("edition", "desktop");
    Open();
    EXPECT_TRUE(window->GetSlider()->IsVisible());
    // On desktop the list is tied to the window's own slider; on mobile it has none, although the
    // slider widget itself still exists.
    EXPECT_EQ(window->GetList()->GetSlider(), window->GetSlider());
}

TEST_F(TrophyListTest, TheCloseButtonHidesAndDetachesTheWindowAndTheListIsBuiltOnce) {
    UseTrophies(kFive);
    Make(u"Anna");
    Open();
    // Keeps the row pointers themselves, so the comparison at the end tells the same rows from
    // equal new ones.
    const std::vector<CTrophyListElement*> rows = window->GetRows();
    Click(window->GetChildByTag(CTrophyListWindow::kCloseTag, true));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetParent(), nullptr);
    // A trophy file changed since start-up needs a new start.
    UseTrophies(Trophies(R"(<trophy id="trophy_4"/>)"));
    Open();
    EXPECT_EQ(window->GetRows(), rows);
    EXPECT_EQ(CTrophyListWindow::GetInstance(), window);
}

}  // namespace

namespace {

// Uses no replaced file: the list, pictures and texts are those of the sample game.
TEST_F(TrophyListTest, TheSampleListHoldsEveryTrophyWithItsPictureAndTexts) {
    CRunnerPlayer* profile = Make(u"Anna");
    Open();
    // From 4 to 30 there are 27 trophies, so 13 full rows and a last one with only its left half.
    // That one is number 27 in the list, which is trophy_30.
    ASSERT_EQ(window->GetRows().size(), 14u) << "trophy_4 to trophy_30";
    EXPECT_EQ(Row(13)->GetLeftId(), "trophy_30");
    EXPECT_TRUE(Row(13)->GetRightId().empty());
    EXPECT_EQ(Counter(), u"Trophies earned: 0 of 27");
    // The profile was made from the same file, so opening the window finds a record for each
    // trophy and adds none.
    EXPECT_EQ(profile->GetTrophies(profile->GetMode()).size(), 27u);
    std::vector<std::string> pictures {kOpenBack, kClosedBack, kClosedTrophy, "images/hud/trophy_list/lux_badge.png"};
    for (CTrophyListElement* row : window->GetRows()) {
        // Takes the trophies' own paths, not the pictures on screen, since with nothing earned
        // every row shows the closed one.
        pictures.push_back(row->GetLeftImagePath());
        if (!row->GetRightId().empty()) pictures.push_back(row->GetRightImagePath());
    }
    for (const std::string& picture : pictures) EXPECT_TRUE(files.FileExists(picture)) << picture;
    // Cats, princess pictures, shoes and potions belong to the collector's edition.
    EXPECT_TRUE(Row(7)->GetRightBadge()->IsVisible()) << Row(7)->GetRightId();
    EXPECT_FALSE(Row(0)->GetLeftBadge()->IsVisible());
}

}  // namespace
