// The title scene on the sample layouts, headless on the fake clock: the first new game through
// the mode window and the start comic to the map, the next one straight there, the lux map of a
// profile without a completed mode, the thunder's pauses, the exit's rate prompt, the damaged
// profiles' one message, leave fades that take one click, and layouts that lack tags.
#include "frontend/SceneTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FrontEndWindowTestSupport.h"
#include "MemoryFileSystem.h"
#include "core/Random.h"
#include "frontend/Comics.h"
#include "frontend/ExtraWindow.h"
#include "frontend/GameModeWindow.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/PlayersWindow.h"
#include "frontend/SceneMap.h"
#include "frontend/TrophyListWindow.h"
#include "gameplay/ConfirmWindow.h"
#include "helpers/RateMyAppHelper.h"
#include "helpers/SpriteAnimationWidget.h"
#include "helpers/WindowWidget.h"
#include "ui/TextWidget.h"

using QVX::stratum::helpers::CRateMyAppHelper;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::CWindowWidget;

namespace {

// Drives the title scene by clicks and frames, and judges it by what it leaves behind: scenes made
// and shown, sounds played and stopped, dialogs, log lines and the saved profile. The fixture
// registers a map maker that counts in this variable, which sits at file scope because the maker
// captures nothing. Open shows a fresh title and waits out its cover, and ClickAndRun then clicks
// and lets the fades finish. Windows and dialogs are shared between scenes, so TearDown has to
// close and release them in order. Configuration such as the version or the link must be set
// before Open.
int g_mapsMade = 0;

// The sample game's files with some of the test's own in front.
class OverlayFileSystem : public MemoryFileSystem {
public:
    // A path listed in the test's own files wins; other paths fall through to the real files.
    // FileExists follows the same rule, so the two cannot disagree about a path.
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override {
        if (files.count(path)) return MemoryFileSystem::ReadFile(path, mode);
        return real.ReadFile(path, mode);
    }
    bool FileExists(const std::string& path) override { return files.count(path) || real.FileExists(path); }

    QVX::CFileSystem real{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
};

class SceneTitleTest : public front_end_test::FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        // Set before the reload below, which is what makes the playlist read this list.
        app.GetConfigStore().SetString(CMusicPlaylist::kConfigKey, "xml/music/in_game.xml");
        // The program's playlist may have been read by an earlier test without this list.
        CMusicPlaylist::GetInstance().Reload();
        // Version 1 is the one that runs the thunder; the version tests override it before opening
        // the title.
        app.GetConfigStore().SetInt("morvane_version", 1);
        g_mapsMade = 0;
        RegisterTestScene(CSceneMap::kSceneName, [] {
            ++g_mapsMade;
            return CSceneMap::Create();
        });
        // Counts maps that became the current scene, while g_mapsMade counts maps created; a
        // doubled click could raise either one.
        scenes->SetSceneChangedHook([this](CBaseWidget* scene) {
            if (dynamic_cast<CSceneMap*>(scene)) ++mapsShown;
        });
    }
    void TearDown() override {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        // Hiding one message may let a waiting one appear, so the dialog is closed repeatedly,
        // with time for each hide to finish. The limit of four keeps a stuck dialog from hanging
        // the run.
        for (int i = 0; i < 4 && dialog->IsBusy(); ++i) {
            if (dialog->IsShown()) dialog->Hide();
            Run(0.4f);
        }
        // The dialog outlives the test, so it is taken off the title before that scene is dropped.
        if (dialog->GetParent()) dialog->GetParent()->RemoveChild(dialog);
        // The hook captures this fixture and must not fire for the scene change below or for a
        // later test.
        scenes->SetSceneChangedHook(nullptr);
        scenes->SetScene(nullptr);
        // Gives the dropped scene frames to go away before the windows that were shown on it are
        // released.
        Run(0.1f);
        CGameModeWindow::ReleaseShared();
        CPlayersWindow::ReleaseShared();
        CTrophyListWindow::ReleaseShared();
        CExtraWindow::ReleaseShared();
        CSceneTitle::ReleaseRatePrompt();
        FrontEndWindowTest::TearDown();
    }

    CSceneTitle* Open() {
        CSceneTitle* title = CSceneTitle::Create();
        scenes->SetScene(title);
        // The cover has faded.
        Run(0.4f);
        return title;
    }
    // The default of 0.4 s is meant to outlast a window's show or hide; steps with a cover fade
    // pass or run more.
    void ClickAndRun(CBaseWidget* widget, float seconds = 0.4f) {
        Click(widget);
        Run(seconds);
    }
    static CBaseWidget* Button(CBaseWidget* in, int tag) { return in->GetChildByTag(tag, true); }
    // Looks at direct children only and returns null when no comic is playing, which the tests use
    // as a check in itself.
    static CComics* ComicOf(CBaseWidget* scene) {
        for (CBaseWidget* child : scene->GetChildren())
            if (auto* comic = dynamic_cast<CComics*>(child)) return comic;
        return nullptr;
    }
    // Tells whether the sound was stopped at some time in this test, not whether it is silent now.
    bool Stopped(const std::string& name) const {
        return std::count(sounds.stopped.begin(), sounds.stopped.end(), name) > 0;
    }
    // The current profile as the disk has it.
    CRunnerPlayer* Reloaded() {
        // A new manager reads the saved files, so the result shows what was really written and not
        // what is in memory. Each call replaces the previous manager, which makes a pointer from
        // an earlier call invalid.
        again = std::make_unique<QVX::CPlayersManager>();
        SetupPlayers(*again, 2);
        again->SetSaveFolder("Zenthra", "MorvaneTest", "");
        again->LoadAll();
        return dynamic_cast<CRunnerPlayer*>(again->GetCurrentPlayer());
    }
    // Returns an empty text when the dialog is hidden, so text left over from an earlier message
    // cannot satisfy a check.
    std::u16string DialogText() {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        return dialog->IsShown() ? TextOf(dialog, CConfirmWindow::kTextTag) : u"";
    }

    int mapsShown = 0;
    std::unique_ptr<QVX::CPlayersManager> again;
};

TEST_F(SceneTitleTest, TheFirstNewGameGoesThroughTheModeWindowAndTheStartComicToTheMap) {
    ASSERT_TRUE(profile->IsFirstStart());
    CSceneTitle* title = Open();
    EXPECT_EQ(TextOf(title, CSceneTitle::kPlayerNameTag), u"Runner");

    ClickAndRun(Button(title, CSceneTitle::kNewGameTag));
    CGameModeWindow* modes = CGameModeWindow::GetShared();
    ASSERT_TRUE(modes->IsShown());
    EXPECT_EQ(modes->GetParent(), title);
    scenes->OnKeyUp(CWindowWidget::kEscapeKey);
    Run(0.4f);
    EXPECT_TRUE(modes->IsShown()) << "Escape does not close the mode window of a new game";

    // The first visit's OK explains the modes first.
    ClickAndRun(Button(modes, CGameModeWindow::kOkTag));
    ClickAndRun(Button(CConfirmWindow::GetShared(), CConfirmWindow::kOkTag));
    EXPECT_FALSE(modes->IsShown());
    // The window's hide, then the cover's fade.
    Run(1.0f);
    CComics* comic = ComicOf(title);
    ASSERT_NE(comic, nullptr) << "the start comic plays over the title";
    EXPECT_TRUE(Stopped(CSceneTitle::kMusic));
    EXPECT_TRUE(Stopped(CSceneTitle::kAmbience));
    ASSERT_GT(CMusicPlaylist::GetInstance().GetCount(), 0);
    EXPECT_TRUE(CMusicPlaylist::GetInstance().IsPlaying());
    EXPECT_EQ(g_mapsMade, 0);

    // Calls the handler directly, as if the player had already confirmed the skip, so the test
    // does not sit through the comic.
    comic->OnSkipConfirmed();
    Run(1.5f);
    EXPECT_EQ(g_mapsMade, 1);
    EXPECT_NE(dynamic_cast<CSceneMap*>(scenes->GetScene()), nullptr);
    EXPECT_EQ(CSceneTitle::GetCurrent(), nullptr) << "the title scene's end clears the pointer";
    EXPECT_TRUE(profile->IsFirstComicsShowed());
    // Memory and disk are checked apart: the flags must have been saved by the time the map is
    // open.
    ASSERT_NE(Reloaded(), nullptr);
    EXPECT_TRUE(Reloaded()->IsFirstComicsShowed());
    EXPECT_FALSE(Reloaded()->IsFirstStart());
}

TEST_F(SceneTitleTest, TheNextNewGameGoesStraightToTheMapAndASecondClickDoesNothing) {
    // With both flags in this state neither the mode window nor the start comic stands between the
    // click and the map.
    profile->SetFirstStart(false);
    profile->SetFirstComicsShowed(true);
    CSceneTitle* title = Open();
    CBaseWidget* newGame = Button(title, CSceneTitle::kNewGameTag);
    Click(newGame);
    Run(0.1f);
    // Mid-fade, through the pointer and straight to the handler.
    Click(newGame);
    // The direct call gets past any blocking of the pointer during the fade, so the handler itself
    // has to ignore a second request.
    title->OnNewGame(QVX::stratum::ui::ButtonEvent_Clicked);
    EXPECT_FALSE(CGameModeWindow::GetShared()->IsShown());
    Run(0.6f);
    // One map made and one shown: a repeated request must neither create a spare scene nor switch
    // twice.
    EXPECT_EQ(g_mapsMade, 1);
    EXPECT_EQ(mapsShown, 1);
    EXPECT_NE(dynamic_cast<CSceneMap*>(scenes->GetScene()), nullptr);
    EXPECT_TRUE(Stopped(CSceneTitle::kMusic));
}

TEST_F(SceneTitleTest, BonusWithoutACompletedModeOpensTheLockedLuxMapOnceWithoutTheComic) {
    ASSERT_FALSE(profile->IsAnyModeCompleted());
    CSceneTitle* title = Open();
    CBaseWidget* bonus = Button(title, CSceneTitle::kBonusTag);
    Click(bonus);
    Run(0.1f);
    // A second request 0.1 s into the leave fade; the single map counted below shows that it is
    // ignored.
    title->OnBonus(QVX::stratum::ui::ButtonEvent_Clicked);
    Run(0.1f);
    EXPECT_EQ(ComicOf(title), nullptr);
    Run(0.5f);
    auto* map = dynamic_cast<CSceneMap*>(scenes->GetScene());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsLuxSet());
    EXPECT_EQ(mapsShown, 1);
    EXPECT_TRUE(Stopped(CSceneTitle::kAmbience));
}

TEST_F(SceneTitleTest, WithoutLuxTheBonusOpensTheGuideLinkOnlyWhenItIsAWebLink) {
    app.GetConfigStore().SetBool("lux", false);
    struct SCase {
        const char* link;
        bool opened;
    };
    // The second link is well formed but has a file scheme, so the opener must not be called at
    // all.
    for (const SCase& c : {SCase{"https://example.org/guide", true}, SCase{"file:///etc/passwd", false}}) {
        app.GetConfigStore().SetString("sg_link", c.link);
        CSceneTitle* title = Open();
        std::vector<std::string> opened;
        // Records the link in place of opening a browser.
        title->SetLinkOpener([&](const std::string& link) {
            opened.push_back(link);
            return true;
        });
        ClickAndRun(Button(title, CSceneTitle::kBonusTag));
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.link;
        EXPECT_EQ(scenes->GetScene(), title) << c.link;
    }
}

// The title of an edition without the collector's content but with a guide link is the guide
// link's own layout; every other edition keeps the main one.
TEST_F(SceneTitleTest, OnlyWithoutLuxAndWithAGuideLinkTheTitleTakesTheGuideLayout) {
    struct SCase {
        bool lux;
        const char* link;
        const char* caption;
    };
    // The four combinations of the two settings; only no lux together with a link gives
    // title_guide, so neither setting decides alone.
    for (const SCase& c : {SCase{true, "", "title_bonus"}, SCase{true, "https://example.org/guide", "title_bonus"},
                           SCase{false, "", "title_bonus"}, SCase{false, "https://example.org/guide", "title_guide"}}) {
        SCOPED_TRACE(std::string(c.lux ? "lux " : "no lux ") + c.link);
        app.GetConfigStore().SetBool("lux", c.lux);
        app.GetConfigStore().SetString("sg_link", c.link);
        CSceneTitle* title = Open();
        auto* caption = dynamic_cast<QVX::stratum::ui::CTextWidget*>(title->GetChildByName("bonus_caption", true));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetText(), strings.GetText(c.caption));
        // Its buttons are all there.
        for (int tag : {CSceneTitle::kNewGameTag, CSceneTitle::kExitTag, CSceneTitle::kBonusTag})
            EXPECT_NE(Button(title, tag), nullptr) << tag;
    }
}

struct SThunderCase {
    unsigned seed;
};
// Lets the test framework print the case by its seed instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const SThunderCase& c) { return out << "seed_" << c.seed; }

class SceneTitleThunderTest : public SceneTitleTest, public ::testing::WithParamInterface<SThunderCase> {};

TEST_P(SceneTitleThunderTest, ThunderComesSevenToTenSecondsAfterTheStartAndAfterEachFlash) {
    // Seeded before the scene is created, so the first pause also comes from this seed.
    QVX::SeedRand15(GetParam().seed);
    CSceneTitle* title = CSceneTitle::Create();
    // Set directly and not through Open, whose 0.4 s wait would pass before t starts counting.
    scenes->SetScene(title);
    ASSERT_FALSE(title->GetLightningElements().empty());
    CBaseWidget* flash = title->GetLightningElements().front();
    EXPECT_EQ(flash->GetColor().GetA(), 0);

    std::vector<float> thunders;
    int brightestBetween = 0;
    bool litChecked = false;
    for (float t = 0.0f; t < 30.0f; t += front_end_test::kFrame) {
        // The thunder's play count is compared around each single frame, which dates the sound to
        // one frame.
        const int before = Played(CSceneTitle::kThunder);
        Frame();
        if (Played(CSceneTitle::kThunder) > before) {
            thunders.push_back(t);
            litChecked = false;
        }
        // Before the first thunder the flash has to stay dark, so its brightness goes into the
        // same maximum.
        if (thunders.empty()) {
            brightestBetween = std::max(brightestBetween, flash->GetColor().GetA());
            continue;
        }
        // Checked once per thunder, on the first frame at least 0.55 s after it; the flag is
        // cleared when the next one sounds.
        if (!litChecked && t >= thunders.back() + 0.55f) {
            EXPECT_GT(flash->GetColor().GetA(), 200) << "the flash is lit half a second after the thunder";
            litChecked = true;
        }
        // Dark from a second after a flash until the next thunder.
        if (t > thunders.back() + 1.0f) brightestBetween = std::max(brightestBetween, flash->GetColor().GetA());
    }
    // Even with the longest pauses the second thunder comes by about 10 + 0.9 + 10 = 20.9 s, well
    // inside the 30 s loop.
    ASSERT_GE(thunders.size(), 2u);
    // The pause is counted from the end of the flash, so thunders lie 0.9 + 7 = 7.9 s to 0.9 + 10
    // = 10.9 s apart. The first one has no flash before it and is compared with 7 to 10 s
    // directly.
    const float flashSeconds = 0.6f + 0.3f;
    // Times are known only to a frame and each step may begin a frame late, so the limits are
    // widened by three frames.
    const float slack = 3 * front_end_test::kFrame;
    EXPECT_GE(thunders[0], 7.0f - slack);
    EXPECT_LE(thunders[0], 10.0f + slack);
    for (size_t i = 1; i < thunders.size(); ++i) {
        EXPECT_GE(thunders[i] - thunders[i - 1] - flashSeconds, 7.0f - slack) << i;
        EXPECT_LE(thunders[i] - thunders[i - 1] - flashSeconds, 10.0f + slack) << i;
    }
    EXPECT_EQ(brightestBetween, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SceneTitleThunderTest,
                         ::testing::Values(SThunderCase{1}, SThunderCase{7}, SThunderCase{20261227}));

TEST_F(SceneTitleTest, TheThunderPausesDifferFromCycleToCycle) {
    QVX::SeedRand15(3);
    CSceneTitle* title = CSceneTitle::Create();
    scenes->SetScene(title);
    std::vector<float> thunders;
    // Four thunders need at most 10 + 3 * 10.9 = 42.7 s, so 45 s yields at least three gaps to
    // compare.
    for (float t = 0.0f; t < 45.0f; t += front_end_test::kFrame) {
        const int before = Played(CSceneTitle::kThunder);
        Frame();
        if (Played(CSceneTitle::kThunder) > before) thunders.push_back(t);
    }
    ASSERT_GE(thunders.size(), 4u);
    std::vector<float> gaps;
    for (size_t i = 1; i < thunders.size(); ++i) gaps.push_back(thunders[i] - thunders[i - 1]);
    // A pause drawn once and reused would give nearly equal gaps; the spread has to exceed a tenth
    // of a second.
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()), 0.1f)
        << "each cycle draws its own pause";
}

struct SVersionCase {
    int version;
    bool leaves;
};
std::ostream& operator<<(std::ostream& out, const SVersionCase& c) { return out << "version_" << c.version; }

class SceneTitleVersionTest : public SceneTitleTest, public ::testing::WithParamInterface<SVersionCase> {};

TEST_P(SceneTitleVersionTest, OnlyVersionOneRunsTheThunder) {
    // Replaces the version from SetUp; it has to happen before Open creates the scene.
    app.GetConfigStore().SetInt("morvane_version", GetParam().version);
    CSceneTitle* title = Open();
    ASSERT_FALSE(title->GetLightningElements().empty()) << "the values name widgets in every version";
    // The longest first pause is 10 s, so a running thunder would have sounded within these 12 s.
    Run(12.0f);
    EXPECT_EQ(Played(CSceneTitle::kThunder), 0);
    for (CBaseWidget* flash : title->GetLightningElements()) EXPECT_EQ(flash->GetColor().GetA(), 0);

    CBaseWidget* spots = title->GetChildByTag(CSceneTitle::kLeavesTag, true);
    ASSERT_NE(spots, nullptr);
    for (CBaseWidget* spot : spots->GetChildren()) {
        CSpriteAnimationWidget* leaf = nullptr;
        for (CBaseWidget* child : spot->GetChildren())
            if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(child)) leaf = sprite;
        // Works both ways: each spot must hold a leaf in version 2 and none in version 4.
        EXPECT_EQ(leaf != nullptr, GetParam().leaves) << spot->GetName();
        if (!leaf) continue;
        EXPECT_EQ(leaf->GetFramesCount(), CSceneTitle::kLeafFrames);
        EXPECT_FALSE(leaf->IsStopped());
        EXPECT_EQ(leaf->GetFramePath(1), "images/title/leaf/1.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, SceneTitleVersionTest,
                         ::testing::Values(SVersionCase{2, true}, SVersionCase{4, false}));

TEST_F(SceneTitleTest, VersionTwoChasesTheLights) {
    app.GetConfigStore().SetInt("morvane_version", 2);
    CSceneTitle* title = Open();
    CBaseWidget* lights = title->GetChildByTag(CSceneTitle::kLightsTag, true);
    ASSERT_NE(lights, nullptr);
    // at() throws if there are fewer than two lights, which fails the test instead of reading past
    // the end.
    CBaseWidget* second = lights->GetChildren().at(1);
    ASSERT_NE(second->GetName().find("blue_light_"), std::string::npos);
    // The moment at which the second light peaks is not fixed here, so the brightest value over
    // 200 frames is kept.
    int brightest = 0;
    for (int i = 0; i < 200; ++i) {
        Frame();
        brightest = std::max(brightest, second->GetColor().GetA());
    }
    EXPECT_GT(brightest, 100) << "the second blue light comes on after the first";
}

TEST_F(SceneTitleTest, ExitShowsTheRatePromptOnceThePlayerHasPlayedLongEnough) {
    CSceneTitle* title = Open();
    // One second past the first threshold, so the exit is due to ask for a rating.
    app.SetPlayTime(CRateMyAppHelper::kFirstAskSeconds + 1.0);
    ClickAndRun(Button(title, CSceneTitle::kExitTag));
    CRateMyAppHelper* prompt = CSceneTitle::GetRatePrompt();
    EXPECT_TRUE(prompt->IsShown());
    EXPECT_EQ(prompt->GetParent(), title);
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsShown()) << "the prompt comes instead of the exit question";
    ClickAndRun(Button(prompt, CRateMyAppHelper::kLaterTag));

    // The play time restarted with the prompt: the next exit asks the question.
    ClickAndRun(Button(title, CSceneTitle::kExitTag));
    EXPECT_FALSE(prompt->IsShown());
    ASSERT_TRUE(CConfirmWindow::GetShared()->IsShown());
    EXPECT_EQ(DialogText(), strings.GetText("dialog_exit_text"));
    // Asking the question must not quit by itself; that takes the Yes below.
    EXPECT_FALSE(app.IsQuit());
    ClickAndRun(Button(CConfirmWindow::GetShared(), CConfirmWindow::kYesTag));
    EXPECT_TRUE(app.IsQuit());
}

TEST_F(SceneTitleTest, EveryDamagedProfileIsNamedInOneMessageAtEachStart) {
    ASSERT_TRUE(app.GetPlayers().AddPlayer(u"Mira"));
    // Slot 0 is the fixture's Runner and slot 1 the added Mira, so one message has to carry two
    // names.
    for (int slot = 0; slot < 2; ++slot) app.GetPlayers().GetPlayer(slot)->SetCorrupted(true);
    // The flags stay set after the first message is closed, so the second start has to show it
    // again.
    for (int start = 0; start < 2; ++start) {
        Open();
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        ASSERT_TRUE(dialog->IsShown()) << start;
        EXPECT_EQ(dialog->GetWaitingCount(), 0u) << "no second message waits behind the first";
        const std::u16string text = DialogText();
        EXPECT_NE(text.find(u"Runner"), std::u16string::npos);
        EXPECT_NE(text.find(u"Mira"), std::u16string::npos);
        // A leftover %s would mean that the names were not put into the text.
        EXPECT_EQ(text.find(u"%s"), std::u16string::npos);
        ClickAndRun(Button(dialog, CConfirmWindow::kOkTag));
        EXPECT_FALSE(dialog->IsBusy());
    }
}

TEST_F(SceneTitleTest, NoDamagedProfileShowsNoMessage) {
    Open();
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsShown());
}

TEST_F(SceneTitleTest, ThePlayersWindowsNameChangeShowsOnTheTitle) {
    CSceneTitle* title = Open();
    ClickAndRun(Button(title, CSceneTitle::kPlayersTag));
    CPlayersWindow* players = CPlayersWindow::GetShared();
    ASSERT_TRUE(players->IsShown());
    EXPECT_EQ(players->GetParent(), title);
    // The player is added behind the window's back, so the title can only learn of it through the
    // rebuild that follows.
    ASSERT_TRUE(app.GetPlayers().AddPlayer(u"Mira"));
    players->RebuildList();
    // The players window's rows carry tags of the 400s too: the title's own text is asked.
    ASSERT_NE(title->GetPlayerNameText(), nullptr);
    EXPECT_EQ(title->GetPlayerNameText()->GetText(), u"Mira");
}

TEST_F(SceneTitleTest, MissingTagsAreReportedOnceAndTheRestOfTheTitleWorks) {
    // The overlay and the cache below are locals that services points to, so both pointers are put
    // back before the test ends.
    OverlayFileSystem overlay;
    // Tag 100 is a proper button, while 105 exists but is an image. The lightning list 7,,x parses
    // to 7, 0 and 0, for which this layout has no widgets.
    overlay.files[CSceneTitle::kLayout] =
        "<screen name='title' width='1024' height='768' touch='1'>"
        "<object type='button' name='new_game' tag='100' texture='images/buttons/blue/'/>"
        "<object type='image' name='not_a_button' tag='105' texture='images/title/emblem.png'/>"
        "</screen><elements><element id='lightning_elements' type='string' value='7,,x'/></elements>";
    // The shared dialog outlives the test: made from the run's files, not the overlay's.
    CConfirmWindow::GetShared();
    QVX::CResourceManager cache(overlay, &front_end_test::SRunFiles::Get().textures);
    services.cache = &cache;
    services.files = &overlay;
    profile->SetCorrupted(true);

    testing::internal::CaptureStdout();
    Open();
    const std::string log = testing::internal::GetCapturedStdout();
    // Tag 105 counts as missing because the widget has the wrong type. The semicolon ends the
    // number, so a longer tag beginning with the same digits cannot match.
    for (int tag : {101, 102, 104, 105, 200})
        EXPECT_NE(log.find("tag " + std::to_string(tag) + ";"), std::string::npos) << tag;
    for (int tag : {103, 106, 107}) EXPECT_EQ(log.find("tag " + std::to_string(tag) + ";"), std::string::npos) << tag;
    EXPECT_TRUE(CConfirmWindow::GetShared()->IsShown()) << "without a cover the damaged profile is still named";
    ClickAndRun(Button(CConfirmWindow::GetShared(), CConfirmWindow::kOkTag));
    profile->SetCorrupted(false);

    testing::internal::CaptureStdout();
    // The first title is dropped and another opened from the same layout; the reports must not be
    // repeated for the new scene.
    scenes->SetScene(nullptr);
    Run(0.1f);
    CSceneTitle* second = Open();
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_EQ(again.find("has no widget with tag"), std::string::npos) << again;

    // The one button there is still starts the game.
    profile->SetFirstStart(false);
    profile->SetFirstComicsShowed(true);
    ClickAndRun(Button(second, CSceneTitle::kNewGameTag), 0.6f);
    EXPECT_EQ(g_mapsMade, 1);
    // The scene is dropped while the overlay and its cache still exist, and only then do the
    // services return to the shared ones.
    scenes->SetScene(nullptr);
    Run(0.1f);
    services.cache = &front_end_test::SRunFiles::Get().cache;
    services.files = &front_end_test::SRunFiles::Get().files;
}

TEST_F(SceneTitleTest, TheTitleScenePointerLivesWithTheScene) {
    EXPECT_EQ(CSceneTitle::GetCurrent(), nullptr);
    CSceneTitle* title = Open();
    EXPECT_EQ(CSceneTitle::GetCurrent(), title);
    scenes->SetScene(nullptr);
    Run(0.1f);
    EXPECT_EQ(CSceneTitle::GetCurrent(), nullptr);
}

// Needs no scene or fixture, as the tags are parsed from a values store alone.
TEST(SceneTitleValues, LightningElementsAreCommaSeparatedTagsWithEmptyItemsAsZero) {
    struct SCase {
        const char* list;
        std::vector<int> tags;
    };
    // An empty list gives no tags, not a single zero, while a trailing comma adds one: 7, becomes
    // 7 and 0. In the last case x is no number and 99999999999 does not fit an int, so both become
    // 0 and 4 keeps its place.
    for (const SCase& c : {SCase{"301,302,303", {301, 302, 303}}, SCase{"", {}}, SCase{"5,,6", {5, 0, 6}},
                           SCase{",", {0, 0}}, SCase{"7,", {7, 0}}, SCase{"x,99999999999,4", {0, 0, 4}}}) {
        QVX::CValuesStore values;
        values.SetString(CSceneTitle::kLightningKey, c.list);
        EXPECT_EQ(CSceneTitle::LightningTags(values), c.tags) << c.list;
    }
}

}  // namespace
