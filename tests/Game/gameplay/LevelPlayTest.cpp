// The in-game scene on the sample level 1: its start, the start click, the clock and the time
// bar, the end of the level, the win window with its stars' flight, the pause window and the
// level sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../scripting/ScriptedLevelTest.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "core/BasePlayer.h"
#include "core/PlayersManager.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/CraftWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/GameInventoryManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GameTasks.h"
#include "gameplay/LevelPreloader.h"
#include "gameplay/StarLimits.h"
#include "gameplay/TutorialWindow.h"
#include "gameplay/PauseWindow.h"
#include "gameplay/WinWindow.h"
#include "objects/ObjectTypes.h"
#include "particles/EmmiterWidget.h"
#include "persons/Person.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::Vector;

namespace {

// Built from a path macro that the build has to define. The shared file system in SetUp reads the
// sample game's resources from here.
const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources";
// One simulated frame. Time limits in the tests below are counted in these steps, so a tolerance
// such as 0.03 s means about two frames.
constexpr float kFrame = 1.0f / 60.0f;

// ---- star limits: plain rules ----

struct StarCase {
    // For a positive value this is also the longest time, in seconds, that still earns three
    // stars; 0 stands for a level without a balance record.
    float balanceTime;
    float played;
    int stars;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when it prints the
// parameter; without it a case would be shown as raw bytes.
void PrintTo(const StarCase& c, std::ostream* out) { *out << "T" << c.balanceTime << "_t" << c.played; }

class StarLimitsTest : public ::testing::TestWithParam<StarCase> {};

// A time equal to a limit still counts as inside it: with a balance time of 300, playing 300 s
// earns three stars and 300.1 s earns two.
TEST_P(StarLimitsTest, EarnsTheStarsOfTheFirstLimitNotPassed) {
    const StarCase c = GetParam();
    EXPECT_EQ(SStarLimits::FromTime(c.balanceTime).StarsFor(c.played), c.stars);
}

// The cases sit just on both sides of the limits 300, 364.286 and 428.571 that follow from a
// balance time of 300: 364.2 is still two stars and 364.3 one, 428.5 is one and 428.6 none.
INSTANTIATE_TEST_SUITE_P(Limits, StarLimitsTest,
                         ::testing::Values(StarCase{300, 0, 3}, StarCase{300, 300, 3}, StarCase{300, 300.1f, 2},
                                           StarCase{300, 364.2f, 2}, StarCase{300, 364.3f, 1},
                                           StarCase{300, 428.5f, 1}, StarCase{300, 428.6f, 0},
                                           // No balance record: only an unplayed level earns stars.
                                           StarCase{0, 0, 3}, StarCase{0, 0.01f, 0}));

// The balance time is 70 percent of the one-star limit: 300 / 70 * 100 = 428.571. The two-star
// limit is the mean of the other two: (300 + 428.571) / 2 = 364.286.
TEST(StarLimits, AreTheBalanceTimeItsHundredSeventiethsAndHalfwayBetween) {
    const SStarLimits limits = SStarLimits::FromTime(300);
    EXPECT_FLOAT_EQ(limits.three, 300.0f);
    EXPECT_NEAR(limits.one, 428.571f, 0.001f);
    EXPECT_NEAR(limits.two, 364.286f, 0.001f);
}

// A balance time of 70 gives a one-star limit of 100, so 25 s played leaves 1 - 25 / 100 = 0.75.
// Past the limit the share stays at 0 instead of going negative. With a limit of 0 the share has
// to be a plain 0 even at time 0, where a bare division would give 0 / 0.
TEST(StarLimits, TimeBarEmptiesTowardsTheOneStarLimitAndIsEmptyWithoutOne) {
    const SStarLimits limits = SStarLimits::FromTime(70);
    EXPECT_FLOAT_EQ(limits.TimeLeftShare(0), 1.0f);
    EXPECT_FLOAT_EQ(limits.TimeLeftShare(25), 0.75f);
    EXPECT_FLOAT_EQ(limits.TimeLeftShare(500), 0.0f);
    const SStarLimits none = SStarLimits::FromTime(0);
    EXPECT_EQ(none.TimeLeftShare(0), 0.0f);
    EXPECT_EQ(none.TimeLeftShare(3), 0.0f);
}

// ---- the scene on level 1 ----

// A profile that keeps what the scene stores in it.
class FakeProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    // Amounts add up per trophy, while the star setters below overwrite. A second store of stars
    // for the same level therefore shows up in a test only if its value differs from the first.
    void AddTrophyProgress(const std::string& id, int amount) override { trophies[id] += amount; }
    // A test picks the game mode through the mode field before it starts the level; 2 is the mode
    // in which the clock stays at zero.
    int GetMode() override { return mode; }
    void SetLevelStars(int level, int stars) override { levelStars[level] = stars; }
    void SetLuxLevelStars(int level, int stars) override { luxStars[level] = stars; }
    int mode = 0;
    std::map<std::string, int> trophies;
    std::map<int, int> levelStars;
    std::map<int, int> luxStars;
};

// The scripts, the persons, the game's piles and a player profile; level files from the sample
// game through one cache for the whole run, as the program has it: the pooled persons keep their
// textures from one test to the next.
class LevelPlayTest : public widget_test::WidgetTest {
protected:
    // GoogleTest calls this once for each test suite, and the fixtures derived from this one
    // inherit it, so StartScripts runs several times in a run that covers more than one suite.
    static void SetUpTestSuite() { scripted_level::StartScripts(); }
    void SetUp() override {
        WidgetTest::SetUp();
        // Function-local statics are built by the first SetUp and kept until the program ends. The
        // cache is given the other two, so it is declared last and thereby destroyed first.
        static QVX::CTextureManager runTextures;
        static QVX::CFileSystem runFiles(nullptr, kResources, MORVANE_GENERATED_DIR);
        static QVX::CResourceManager runCache(runFiles, &runTextures);
        services.cache = &runCache;
        services.files = &runFiles;
        services.textures = &runTextures;
        // Points at a member of the fixture, which dies with the test; TearDown sets it back to
        // null so that it does not dangle between tests.
        QVX::g_pApplication = &m_app;
        // The test of the walk to the finish relies on this number: it expects exactly three
        // workers on the field.
        m_app.GetConfigStore().SetInt("max_workers", 3);
        m_app.GetConfigStore().SetInt("morvane_version", 4);
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterPersonTypes();
        RegisterObjectTypes();
        CBallance::GetInstance()->Reload();
        CObjectsConfig::GetInstance()->Reload();
        // The raw pointer is taken before the move, because afterwards the unique_ptr is empty and
        // the players manager is the owner. Tests use the pointer to set the mode and to read what
        // was stored.
        auto owned = std::make_unique<FakeProfile>();
        profile = owned.get();
        m_app.GetPlayers().SetPlayers({}, std::move(owned));
        // Stands in for the scenes manager: a requested scene is only recorded, not shown, and the
        // old scene is left alone. Tests poll switched to learn that the change has come. The
        // lambda holds this, so TearDown has to take it out before the fixture goes.
        CSceneDuskmoor::SetSceneSwitch([this](ui::CBaseWidget* next) {
            switched = next;
            made.push_back(next);
        });
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
    }
    void TearDown() override {
        // The run's crafting panel and window hold pictures of this test's cache.
        CGameCraftManager::ReleaseShared();
        CCraftWindow::ReleaseShared();
        CTutorialWindow::ReleaseShared();
        CWinWindow::ReleaseShared();
        CPauseWindow::ReleaseShared();
        CConfirmWindow::ReleaseShared();
        CSceneDuskmoor::SetSceneSwitch(nullptr);
        WidgetTest::TearDown();
        QVX::g_pApplication = nullptr;
    }

    // A frame without the draw: the pooled persons outlive a test, and with them the textures
    // of the first test's cache, when a binary runs every test.
    void Step() {
        // Works on whatever scene points at. A test that moves on to another scene has to repoint
        // that member first, otherwise its frames go on running the old one.
        scene->Update(kFrame);
        scene->ApplyPendingChanges();
        widget_test::CWidgetRegistry::GetInstance().Flush();
    }
    void Run(float seconds) {
        // The half frame taken off the bound absorbs rounding in the summed t, which could
        // otherwise add a step. For 0.25 s the last step starts at 14/60 = 0.233, below the bound
        // 0.242, which makes 15 steps.
        for (float t = 0; t < seconds - kFrame / 2; t += kFrame) Step();
    }
    // Level 1 built, as the scenes manager would have it 0.2 s after LoadLevel; its cover
    // clicked away unless the test looks at it.
    void StartLevelOne(bool dismissCover = true) {
        // GoogleTest allows one stdout capture at a time, so this helper must not be called while
        // a test is capturing. What the start printed is kept in startOutput for the test that
        // looks for error lines. A failing ASSERT in here returns from the helper only; the test
        // itself goes on.
        testing::internal::CaptureStdout();
        scene->LoadLevel(1, false);
        Run(0.25f);
        startOutput = testing::internal::GetCapturedStdout();
        ASSERT_NE(scene->GetWinWindow(), nullptr);
        if (dismissCover) DismissCover();
    }
    // Once its prompt pulses, a click closes the level's cover; it is gone after its fade.
    void DismissCover() {
        // Waits until the cover accepts a click; one that comes too early would not close it. The
        // readiness is asserted, so a longer delay in the cover shows up here and not as a
        // puzzling failure later in a test.
        Run(0.25f);
        ASSERT_NE(scene->GetLevelPreloader(), nullptr);
        ASSERT_TRUE(scene->GetLevelPreloader()->IsReady());
        ClickAt(Vector(512, 384, 0));
        Run(0.25f);
        ASSERT_EQ(scene->GetLevelPreloader(), nullptr);
    }
    void ClickAt(const Vector& point) {
        // Press and release at one point make a full click, and the frame after it lets the
        // effects and queued child changes take hold. That frame counts: after a start click the
        // level clock already shows one kFrame.
        scene->OnMouseDown(point, 0);
        scene->OnMouseUp(point, 0);
        Step();
    }
    // Clicks the same spot as DismissCover does, so the cover has to be gone first, or the click
    // would go to the cover and the level would still wait.
    void ClickStart() { ClickAt(Vector(512, 384, 0)); }
    // Returns what the script printed, script errors included. It captures stdout itself and so
    // cannot be called inside Output or another capture.
    std::string RunLua(const std::string& text) {
        testing::internal::CaptureStdout();
        QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }
    static std::string Output(const std::function<void()>& act) {
        testing::internal::CaptureStdout();
        act();
        return testing::internal::GetCapturedStdout();
    }
    static int32_t PathEnd(IFieldPerson* person) {
        // The person has to be a CPerson, since the cast's result is used directly. An empty path
        // gives -1, which the tests compare with the finish point's id to tell that the person is
        // not on the way there.
        const auto& path = dynamic_cast<CPerson*>(person)->GetPath();
        return path.empty() ? -1 : path.back();
    }
    // Valid only once the level is built, because the finish point is dereferenced.
    int32_t FinishId() const { return scene->GetField().GetFinishPoint()->id; }

    QVX::CGameApplication m_app;
    CSceneDuskmoor* scene = nullptr;
    FakeProfile* profile = nullptr;
    // Stays null until a scene asks for a switch; the waiting loops below end as soon as it is
    // set.
    ui::CBaseWidget* switched = nullptr;
    std::string startOutput;
};

TEST_F(LevelPlayTest, OpenedWithoutALevelStartsTheFallbackOnceItsWaitIsOver) {
    testing::internal::CaptureStdout();
    Step();
    EXPECT_EQ(scene->GetLevelId(), CSceneDuskmoor::kFallbackLevel);
    Run(0.1f);
    // Still waiting: the field is not built yet, and no second start was queued.
    EXPECT_TRUE(scene->GetField().GetPoints().empty());
    Run(0.15f);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(scene->GetField().GetPoints().empty());
}

TEST_F(LevelPlayTest, StartBuildsTheLevelAndHoldsItUntilTheFirstClick) {
    StartLevelOne();
    // The test installs no fonts and no string table; nothing else may fail.
    std::vector<std::string> errors = scripted_level::ErrorLines(startOutput);
    // Only lines about fonts or the string table are dropped. Whatever else counts as an error
    // line stays in the list and is printed by the comparison below.
    std::erase_if(errors, [](const std::string& line) {
        return line.find("font") != std::string::npos || line.find("string table") != std::string::npos;
    });
    EXPECT_EQ(errors, std::vector<std::string>{}) << startOutput;
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), scene);
    EXPECT_EQ(scene->GetLevelId(), 1);
    EXPECT_NE(scene->GetField().GetFinishPoint(), nullptr);
    EXPECT_NE(scene->GetField().GetMorvane(), nullptr);
    ASSERT_NE(scene->GetTasks(), nullptr);
    EXPECT_EQ(scene->GetTasks()->GetParent(), scene->GetUpdateContainer());
    const CGameResources& stock = scene->GetResources();
    EXPECT_EQ(stock.GetCount(E_RESOURCE_FOOD), 20);
    EXPECT_EQ(stock.GetCount(E_RESOURCE_WOOD), 10);
    EXPECT_EQ(stock.GetCount(E_RESOURCE_STONE), 0);
    EXPECT_EQ(scene->GetWinWindow()->GetParent(), scene->GetWindowsLayer());
    ASSERT_NE(scene->GetTimeBar(), nullptr);
    EXPECT_FLOAT_EQ(scene->GetTimeBar()->GetPercent(), 1.0f);

    // Until the start click the held container gets no updates, so a full second of frames has to
    // leave the clock at exactly zero.
    EXPECT_TRUE(scene->IsWaitingForStart());
    EXPECT_FALSE(scene->GetHeldContainer()->IsUpdatable());
    Run(1.0f);
    EXPECT_EQ(scene->GetLevelTimer(), 0.0f);

    // The click releases the level at once, while the overlay takes some time to go away. That is
    // why the state is checked right after the click and the overlay pointer only 1.2 s later.
    ClickStart();
    EXPECT_FALSE(scene->IsWaitingForStart());
    EXPECT_TRUE(scene->GetHeldContainer()->IsUpdatable());
    Run(1.2f);
    EXPECT_EQ(scene->GetStartOverlay(), nullptr);
}

// Counts the updates it is given.
class UpdateCounter : public ui::CBaseWidget {
public:
    static UpdateCounter* Make() { return CreateWidget<UpdateCounter>(); }
    // Passes the call on to the base class after counting, so that the widget otherwise behaves
    // like a plain one.
    ui::ReturnCodes Update(float seconds) override {
        ++updates;
        return CBaseWidget::Update(seconds);
    }
    int updates = 0;
};

TEST_F(LevelPlayTest, TheBuiltLevelStandsStillUnderItsCoverUntilTheCoverIsGone) {
    StartLevelOne(false);
    CLevelPreloader* cover = scene->GetLevelPreloader();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetLayer(), CLevelPreloader::kLayer);
    EXPECT_EQ(cover->GetParent(), scene);
    EXPECT_TRUE(cover->IsBlocking());
    UpdateCounter* counter = UpdateCounter::Make();
    scene->GetUpdateContainer()->AddChild(counter);
    // The clock would run were the level not held.
    scene->SetWaitingForStart(false);
    Run(0.3f);
    ASSERT_TRUE(cover->IsReady());
    Run(1.0f);
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(scene->GetLevelTimer(), 0.0f);

    ClickAt(Vector(512, 384, 0));
    Run(0.3f);
    EXPECT_EQ(scene->GetLevelPreloader(), nullptr);
    Run(1.0f);
    // One second is 60 frames. The margins here and in the clock check leave room for the frames
    // that run between the end of the cover's fade and the end of the 0.3 s wait.
    EXPECT_GT(counter->updates, 50);
    EXPECT_NEAR(scene->GetLevelTimer(), 1.0f, 0.1f);
}

// Both ways to the overlay are tried while it is disabled: its event handler called directly, and
// a real click through the scene. Neither may start the level. Once enabled again, the same
// handler call reports the event as handled and starts it.
TEST_F(LevelPlayTest, ADisabledStartOverlayNeitherStartsNorTakesTheClick) {
    StartLevelOne();
    ui::CBaseWidget* overlay = scene->GetStartOverlay();
    ASSERT_NE(overlay, nullptr);
    overlay->SetDisabled(true);
    EXPECT_EQ(scene->OnStartOverlayEvent(overlay, ui::WidgetEvent_MouseUpInside), ui::ReturnCodes_NotHandled);
    ClickStart();
    EXPECT_TRUE(scene->IsWaitingForStart());
    overlay->SetDisabled(false);
    EXPECT_EQ(scene->OnStartOverlayEvent(overlay, ui::WidgetEvent_MouseUpInside), ui::ReturnCodes_Handled);
    EXPECT_FALSE(scene->IsWaitingForStart());
}

TEST_F(LevelPlayTest, ClockAndTimeBarRunFromTheStartClickUntilTheGoalsAreDone) {
    StartLevelOne();
    ClickStart();
    Run(3.0f);
    // The one-star limit of level 1 comes from a balance time of 300 s, which gives 428.571. The
    // bar shows the share of that limit still left: after about 3.017 s that is 1 - 3.017 /
    // 428.571, roughly 0.993.
    const float limit = scene->GetStarLimits().one;
    EXPECT_NEAR(limit, 300.0f / 70.0f * 100.0f, 0.001f);
    // The extra kFrame is the step that ClickAt makes after the start click.
    EXPECT_NEAR(scene->GetLevelTimer(), 3.0f + kFrame, 0.02f);
    EXPECT_NEAR(scene->GetTimeBar()->GetPercent(), 1.0f - scene->GetLevelTimer() / limit, 1e-5f);

    scene->OnAllGoalsDone();
    const float stopped = scene->GetLevelTimer();
    Run(1.0f);
    EXPECT_EQ(scene->GetLevelTimer(), stopped);
}

// With the clock held at 0, the time played lies within the three-star limit however long the
// level took, so finishing stores three stars.
TEST_F(LevelPlayTest, RelaxedModeKeepsTheClockAtZero) {
    profile->mode = 2;
    StartLevelOne();
    ClickStart();
    Run(2.0f);
    EXPECT_EQ(scene->GetLevelTimer(), 0.0f);
    scene->OnAllGoalsDone();
    EXPECT_EQ(profile->levelStars[1], 3);
}

TEST_F(LevelPlayTest, GoalsDoneStoreTheStarsOnceInTheRightSet) {
    StartLevelOne();
    ClickStart();
    // Just below the two-star limit of 364.286 and above the three-star limit of 300, so two stars
    // are due.
    scene->SetLevelTimer(364.2f);
    scene->OnAllGoalsDone();
    EXPECT_TRUE(scene->IsLevelDone());
    EXPECT_EQ(profile->levelStars, (std::map<int, int>{{1, 2}}));
    // A second report (a goal list that ends twice) changes nothing.
    scene->SetLevelTimer(0.0f);
    // With the clock back at 0 this call would store three stars if it were not ignored, so the 2
    // below proves that only the first report counts.
    scene->OnAllGoalsDone();
    EXPECT_EQ(profile->levelStars[1], 2);

    // The lux level in a scene of its own, as the level sequence makes one.
    scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    scene->SetLuxLevel(true);
    scene->StartLevel(1);
    // Far beyond the one-star limit. The entry has to be there with a value of 0, as a finished
    // level is stored even when it earned no star.
    scene->SetLevelTimer(5000.0f);
    scene->OnAllGoalsDone();
    EXPECT_EQ(profile->luxStars, (std::map<int, int>{{1, 0}}));
    scene->SetLuxLevel(false);
}

TEST_F(LevelPlayTest, WorkersInPlayLeaveForTheFinishOneAfterAnotherAndTheHeroAtOnce) {
    StartLevelOne();
    ClickStart();
    const auto workers = scene->GetField().GetWorkers();
    ASSERT_EQ(workers.size(), 3u);
    // A job of 0 puts the middle worker out of play, while the 2 keeps the outer ones in it. When
    // a worker is sent to the finish its job turns to 1, which the last checks of this test use to
    // tell who was sent.
    workers[0]->SetJob(2);
    workers[1]->SetJob(0);
    workers[2]->SetJob(2);
    const int32_t finish = FinishId();
    // The pooled persons may still hold a route of an earlier level.
    for (IFieldPerson* person : {workers[0], workers[1], workers[2], scene->GetField().GetMorvane()})
        person->SetPath({0, 1});

    scene->OnAllGoalsDone();
    // -1 means not seen leaving. The loop records only the first frame in which a path ends at the
    // finish, and t starts at kFrame because it names the time after the step.
    std::vector<float> left(workers.size(), -1.0f);
    float heroLeft = -1.0f;
    for (float t = kFrame; t < 1.2f; t += kFrame) {
        Step();
        for (size_t i = 0; i < workers.size(); ++i)
            if (left[i] < 0 && PathEnd(workers[i]) == finish) left[i] = t;
        if (heroLeft < 0 && PathEnd(scene->GetField().GetMorvane()) == finish) heroLeft = t;
    }
    // The hero and the first worker set out together about 0.1 s after the goals are done, and the
    // next worker in play follows 0.3 s after the first. If the idle worker in the middle took a
    // turn, that gap would be 0.6 s.
    EXPECT_NEAR(heroLeft, 0.1f, 0.04f);
    EXPECT_NEAR(left[0], heroLeft, 0.07f);
    // The worker out of play neither walks nor holds up the next one.
    EXPECT_EQ(left[1], -1.0f);
    EXPECT_NEAR(left[2] - left[0], 0.3f, 0.03f);
    EXPECT_EQ(workers[0]->GetJob(), 1);
    EXPECT_EQ(workers[1]->GetJob(), 0);
}

TEST_F(LevelPlayTest, OnlyTheHeroWalksWhenTheLevelSaysSo) {
    // The record belongs to a singleton that outlives the level, so the flag is set through a
    // reference before the start and put back once the frames have run.
    SLevelBallance& record = CBallance::GetInstance()->GetLevel(1);
    record.onlyHeroFinish = true;
    StartLevelOne();
    ClickStart();
    const auto workers = scene->GetField().GetWorkers();
    for (IFieldPerson* worker : workers) {
        worker->SetJob(2);
        worker->SetPath({0, 1});
    }
    scene->OnAllGoalsDone();
    Run(1.0f);
    record.onlyHeroFinish = false;
    EXPECT_EQ(PathEnd(scene->GetField().GetMorvane()), FinishId());
    // The workers keep to their own business (without an order they go home).
    for (IFieldPerson* worker : workers) EXPECT_NE(PathEnd(worker), FinishId());
}

// An arrival is accepted only between the end of the goals and the first win. The hook's print
// shows when it ran and how often: nothing before the goals, one line within the Win call itself,
// nothing on the repeat. The window follows later, between 0.4 and 0.6 s after that call.
TEST_F(LevelPlayTest, TheHerosArrivalWinsOnlyAfterTheGoalsAndOnce) {
    StartLevelOne();
    ClickStart();
    RunLua("g_Array['before_win'] = function() print('before_win ran') end");
    CWinWindow* window = scene->GetWinWindow();

    // An errand that passes the finish point early.
    EXPECT_EQ(Output([&] { scene->Win(false); }), "");
    Run(1.0f);
    EXPECT_FALSE(window->IsShown());

    scene->OnAllGoalsDone();
    EXPECT_EQ(Output([&] { scene->Win(false); }), "before_win ran\n");
    Run(0.4f);
    EXPECT_FALSE(window->IsShown());
    Run(0.2f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(Output([&] { scene->Win(false); }), "");
    EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), "game_win_window"), sounds.played.end());
}

// Here an accepted arrival only runs the finish script; neither before_win nor the window may
// follow by itself, even a second later. The script's own Finish call then completes the win, and
// it does so at once, without the half-second wait of an ordinary arrival.
TEST_F(LevelPlayTest, OnAManualFinishLevelTheArrivalRunsTheFinishScriptAndTheScriptWins) {
    StartLevelOne();
    ClickStart();
    RunLua("g_Array['before_win'] = function() print('before_win ran') end\n"
           "g_GameHelper:SetManualFinish()");
    ASSERT_TRUE(scene->IsManualFinish());
    scene->GetField().SetFinishScript("print('finish ran')");
    scene->SetLevelTimer(10.0f);
    // Mended: an errand over the finish point before the goals ran the finish script.
    EXPECT_EQ(Output([&] { scene->Win(false); }), "");
    scene->OnAllGoalsDone();
    Run(0.2f);

    EXPECT_EQ(Output([&] { scene->Win(false); }), "finish ran\n");
    Run(1.0f);
    CWinWindow* window = scene->GetWinWindow();
    EXPECT_FALSE(window->IsShown());

    EXPECT_EQ(RunLua("g_GameHelper:Finish()"), "before_win ran\n");
    EXPECT_TRUE(window->IsShown());
    // The clock was set to 10 s, well inside the three-star limit of 300, so the third star, at
    // index 2, has to be visible.
    EXPECT_TRUE(window->GetStar(2)->IsVisible());
}

TEST_F(LevelPlayTest, WithoutALevelTheFinishCallsAreScriptErrors) {
    // The assertion after the flush makes sure that no scene is current any more; otherwise the
    // two script calls would act on a level instead of reporting an error.
    scene->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    ASSERT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
    for (const char* call : {"g_GameHelper:Finish()", "g_GameHelper:SetManualFinish()"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(RunLua(call).find("no level is being played"), std::string::npos);
    }
}

TEST_F(LevelPlayTest, WinWindowShowsTheStarsEarned) {
    StartLevelOne();
    CWinWindow* window = scene->GetWinWindow();
    // Stars fill up from index 0: for 2 earned, stars 0 and 1 are visible and star 2 is not. Going
    // from none to three also shows that a later call replaces the result of an earlier one.
    for (int earned : {0, 2, 3}) {
        SCOPED_TRACE(earned);
        window->SetStars(earned);
        for (int i = 0; i < CWinWindow::kStarCount; ++i) EXPECT_EQ(window->GetStar(i)->IsVisible(), i < earned);
    }
    EXPECT_FALSE(window->IsEscClose());
}

struct ButtonCase {
    // The button to press, looked up by tag in the win window.
    int tag;
    int32_t nextLevel;
    // Whether the before_next_level hook has to run: moving on calls it, a replay does not.
    bool nextHook;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << "button_" << c.tag; }

class WinButtonsTest : public LevelPlayTest, public ::testing::WithParamInterface<ButtonCase> {};

// Shows the win window directly, without waiting for the hero's walk, then calls the button's
// callback. The switch comes some frames later, after the window has gone, so the loop waits for
// up to 120 frames (2 s) and stops in the frame in which the new scene is handed over.
TEST_P(WinButtonsTest, StartTheLevelOrTheNextOneInANewSceneOnceTheWindowHasGone) {
    const ButtonCase c = GetParam();
    StartLevelOne();
    ClickStart();
    RunLua("g_Array['before_next_level'] = function() print('next ran') end");
    scene->OnAllGoalsDone();
    scene->ShowWinWindow();
    Run(1.0f);
    auto* button = dynamic_cast<ui::CButtonWidget*>(scene->GetWinWindow()->GetChildByTag(c.tag, true));
    ASSERT_NE(button, nullptr);
    testing::internal::CaptureStdout();
    button->GetCallback()(button, ui::ButtonEvent_Clicked);
    // This scene is gone once the next is shown: no frame of it runs after the switch.
    for (int frame = 0; frame < 120 && !switched; ++frame) Step();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("next ran") != std::string::npos, c.nextHook);

    auto* next = dynamic_cast<CSceneDuskmoor*>(switched);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetLevelId(), c.nextLevel);
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), next);
    EXPECT_TRUE(scene->IsReplaced());
}

// Replay leads to level 1 again without the hook; next leads to level 2 and runs it.
INSTANTIATE_TEST_SUITE_P(Buttons, WinButtonsTest,
                         ::testing::Values(ButtonCase{CWinWindow::kReplayButtonTag, 1, false},
                                           ButtonCase{CWinWindow::kNextButtonTag, 2, true}));

// ---- win window: the stars' flight ----

// A win window of its own on a plain root, shown, with frames of the fake clock.
class WinStarsTest : public LevelPlayTest {
protected:
    void SetUp() override {
        // The base SetUp comes first, since the window needs the application, the cache and the
        // scripts. The pending changes are applied before Show, so that the window is already
        // attached to its root when it is shown.
        LevelPlayTest::SetUp();
        root = Make("root");
        root->SetSizeF(1024, 768, 0);
        window = CWinWindow::Create();
        made.push_back(window);
        root->AddChild(window);
        root->ApplyPendingChanges();
        window->Show();
    }
    void Turn() { Frame(root, kFrame); }
    // Positions are sums of float steps, so two points closer than a hundredth of a unit count as
    // equal.
    static bool At(const Vector& a, const Vector& b) { return (a - b).GetLength() < 0.01f; }

    ui::CBaseWidget* root = nullptr;
    CWinWindow* window = nullptr;
};

// After 20 frames, a third of a second, the first star is still in flight, as it needs 0.5 s.
// Setting 0 stars has to call off that flight and those still waiting. The 2 s that follow are
// longer than the whole show of 1.7 s, so a leftover flight would have come into view by then.
TEST_F(WinStarsTest, NoStarEarnedHidesEveryStarAndTrail) {
    window->SetStars(3);
    for (int i = 0; i < 20; ++i) Turn();
    window->SetStars(0);
    for (int i = 0; i < 120; ++i) Turn();
    for (int i = 0; i < CWinWindow::kStarCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(window->GetTrail(i), nullptr);
        EXPECT_FALSE(window->GetStar(i)->IsVisible());
        EXPECT_FALSE(window->GetTrail(i)->IsVisible());
        EXPECT_TRUE(window->GetTrail(i)->IsStopped());
    }
}

// Star i sets out at 0.6 * i seconds and flies for 0.5 s, so the stars land at about 0.5, 1.1 and
// 1.7 s. The start is recognised by the alpha rising above 0 and the landing by the position
// reaching the star's home; the 3 s of frames cover all of it.
TEST_F(WinStarsTest, ThreeStarsLandAtTheirHomesSixTenthsOfASecondApart) {
    // Drops what was played while the window was set up and shown, so that the count at the end
    // covers this flight alone.
    sounds.played.clear();
    window->SetStars(3);
    float landed[CWinWindow::kStarCount] = {-1, -1, -1};
    float started[CWinWindow::kStarCount] = {-1, -1, -1};
    const Vector start0 = window->GetStar(0)->GetPosition();
    for (float t = kFrame; t < 3.0f; t += kFrame) {
        Turn();
        for (int i = 0; i < CWinWindow::kStarCount; ++i) {
            ui::CBaseWidget* star = window->GetStar(i);
            if (started[i] < 0 && star->GetColor().GetA() > 0) started[i] = t;
            if (landed[i] < 0 && At(star->GetPosition(), window->GetStarHome(i))) landed[i] = t;
        }
    }
    // Without this check a star that never left its home would also pass as landed.
    EXPECT_FALSE(At(start0, window->GetStarHome(0)));
    for (int i = 0; i < CWinWindow::kStarCount; ++i) {
        SCOPED_TRACE(i);
        ui::CBaseWidget* star = window->GetStar(i);
        EXPECT_NEAR(started[i], 0.6f * i + kFrame, 0.03f);
        EXPECT_NEAR(landed[i], 0.6f * i + 0.5f, 0.03f);
        EXPECT_TRUE(star->IsVisible());
        EXPECT_EQ(star->GetColor().GetA(), 255);
        EXPECT_NEAR(star->GetScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(star->GetScale().y, 1.0f, 1e-4f);
        // A landed star's trail is stopped but stays visible, unlike the trail of a star that was
        // not earned, which is hidden.
        EXPECT_TRUE(window->GetTrail(i)->IsVisible());
        EXPECT_TRUE(window->GetTrail(i)->IsStopped());
    }
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "game_win_star"), 3);
}

// Fixed seeds make the random starts repeatable. With 300 seeds and three stars there are 900
// starts, and more than 300 on either side show that both directions really come up. Since y grows
// downwards, a start above its home has a smaller y, and the rise is home minus start.
TEST_F(WinStarsTest, EveryStartLiesToOneSideAndAboveItsHomeWithinTheRanges) {
    int left = 0, right = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        QVX::SeedRand15(seed);
        window->SetStars(3);
        for (int i = 0; i < CWinWindow::kStarCount; ++i) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " star " << i);
            const Vector home = window->GetStarHome(i);
            const Vector start = window->GetStar(i)->GetPosition();
            const float side = start.x - home.x;
            const float rise = home.y - start.y;
            EXPECT_GE(std::fabs(side), 200.0f);
            EXPECT_LE(std::fabs(side), 350.0f);
            EXPECT_GE(rise, 250.0f);
            EXPECT_LE(rise, 350.0f);
            (side < 0 ? left : right) += 1;
            // The trail sets out from the star's lower edge.
            const Vector lift(0, window->GetStar(i)->GetSize().y / 2.0f, 0);
            EXPECT_TRUE(At(window->GetTrail(i)->GetEmissionOffset(), start + lift));
        }
    }
    EXPECT_GT(left, 300);
    EXPECT_GT(right, 300);
}

// ---- end win window ----

// ---- pause window ----

// What opens the pause window, with or without the win window up.
enum class EOpener { Escape, FocusLoss, PauseButton };

struct OpenerCase {
    EOpener opener;
    bool winShown;
};

void PrintTo(const OpenerCase& c, std::ostream* out) {
    // Indexed by the value of EOpener, so the names have to stay in the order of its members.
    static const char* const names[] = {"escape", "focus_loss", "pause_button"};
    *out << names[int(c.opener)] << (c.winShown ? "_over_win" : "");
}

class PauseWindowTest : public LevelPlayTest {
protected:
    void StartPlaying() {
        StartLevelOne();
        ClickStart();
        // Long enough for the start overlay to be gone, so that the pause tests begin with the
        // level in plain play.
        Run(1.2f);
        ASSERT_NE(scene->GetPauseWindow(), nullptr);
        ASSERT_EQ(scene->GetPauseWindow()->GetParent(), scene->GetWindowsLayer());
    }
    // Goes through the scene's own handlers for the key and the focus; only the pause button is
    // reached through its callback. It is searched among the scene's direct children, without
    // descending further.
    void Open(EOpener opener) {
        switch (opener) {
            case EOpener::Escape: scene->OnKeyUp(CSceneDuskmoor::kKeyEscape); break;
            case EOpener::FocusLoss: scene->OnFocusChange(QVX::FOCUS_LOST); break;
            case EOpener::PauseButton: Press(scene->GetChildByTag(CSceneDuskmoor::kPauseButtonTag, false)); break;
        }
    }
    static void Press(ui::CBaseWidget* widget) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(widget);
        ASSERT_NE(button, nullptr);
        // Calls the callback directly, past the mouse handling, so a press works without regard to
        // where the button is or whether something lies over it.
        button->GetCallback()(button, ui::ButtonEvent_Clicked);
    }
    void PressPause(int tag) { Press(scene->GetPauseWindow()->GetChildByTag(tag, true)); }
    // The dialog is shared by the run, not owned by the pause window, so its buttons are looked up
    // from the shared instance.
    void PressDialog(int tag) { Press(CConfirmWindow::GetShared()->GetChildByTag(tag, true)); }
    // The fade that leads out of the level has begun.
    bool CoverShown() { return scene->GetChildByTag(CSceneDuskmoor::kFadeCoverTag, false)->GetColor().GetA() > 0; }
    bool OptionsDisabled() {
        auto* button =
            dynamic_cast<ui::CButtonWidget*>(scene->GetPauseWindow()->GetChildByTag(CPauseWindow::kOptionsButtonTag, true));
        // Read from the picture shown: a disabled button displays its disabled image. A missing
        // button counts as not disabled, so a test that expects it to be disabled fails in that
        // case too.
        return button && button->GetCurrentImage() == button->GetDisabledImage();
    }
};

class PauseOpenersTest : public PauseWindowTest, public ::testing::WithParamInterface<OpenerCase> {};

// Once the win window is up none of the three openers may bring up the pause window over it.
TEST_P(PauseOpenersTest, OpenThePauseWindowUnlessTheWinWindowIsShown) {
    const OpenerCase c = GetParam();
    StartPlaying();
    if (c.winShown) {
        scene->OnAllGoalsDone();
        scene->ShowWinWindow();
        Run(0.3f);
    }
    Open(c.opener);
    Run(0.3f);
    EXPECT_EQ(scene->GetPauseWindow()->IsShown(), !c.winShown);
    // A second time changes nothing: the shown window stays.
    if (c.opener != EOpener::Escape) {
        Open(c.opener);
        Run(0.3f);
        EXPECT_EQ(scene->GetPauseWindow()->IsShown(), !c.winShown);
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, PauseOpenersTest,
                         ::testing::Values(OpenerCase{EOpener::Escape, false}, OpenerCase{EOpener::FocusLoss, false},
                                           OpenerCase{EOpener::PauseButton, false}, OpenerCase{EOpener::Escape, true},
                                           OpenerCase{EOpener::FocusLoss, true},
                                           OpenerCase{EOpener::PauseButton, true}));

struct ResumeCase {
    const char* name;
    bool byEscape;
};

void PrintTo(const ResumeCase& c, std::ostream* out) { *out << c.name; }

class PauseResumeTest : public PauseWindowTest, public ::testing::WithParamInterface<ResumeCase> {};

// The clock has to stand exactly still for a second of frames while the window is shown. After the
// resume it must gain more than 0.5 s within the next second; the rest is allowance for the hide.
// No fade and no scene switch may follow, which sets resuming apart from leaving and restarting.
TEST_P(PauseResumeTest, HoldsTheLevelWhileShownAndLetsItGoOnAfter) {
    StartPlaying();
    scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    Run(0.3f);
    ASSERT_TRUE(scene->GetPauseWindow()->IsShown());
    const float held = scene->GetLevelTimer();
    Run(1.0f);
    EXPECT_EQ(scene->GetLevelTimer(), held);

    if (GetParam().byEscape)
        scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    else
        PressPause(CPauseWindow::kResumeButtonTag);
    Run(1.0f);
    EXPECT_FALSE(scene->GetPauseWindow()->IsShown());
    EXPECT_GT(scene->GetLevelTimer(), held + 0.5f);
    EXPECT_FALSE(CoverShown());
    EXPECT_EQ(switched, nullptr);
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), scene);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseResumeTest,
                         ::testing::Values(ResumeCase{"resume_button", false}, ResumeCase{"escape", true}));

// The two hides take 0.4 s together. At 0.3 s the pause window already counts as not shown but is
// still on its way out, so the fade must not have begun; at 0.45 s it has. When the fade ends, the
// scene reports that there is no map scene and makes no switch.
TEST_F(PauseWindowTest, AnAcceptedLeaveLeavesOnlyOnceThePauseWindowHasHidden) {
    StartPlaying();
    scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    Run(0.3f);
    PressPause(CPauseWindow::kLeaveButtonTag);
    Run(0.3f);
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetParent(), scene->GetPauseWindow());
    ASSERT_FALSE(CoverShown());
    PressDialog(CConfirmWindow::kYesTag);
    // The dialog and then the pause window hide, 0.2 s each; the fade starts after.
    Run(0.3f);
    EXPECT_FALSE(scene->GetPauseWindow()->IsShown());
    EXPECT_FALSE(CoverShown());
    Run(0.15f);
    EXPECT_TRUE(CoverShown());
    EXPECT_NE(Output([&] { Run(0.5f); }).find("the map scene is not there yet"), std::string::npos);
    EXPECT_EQ(switched, nullptr);
}

// Follows the same order as leaving: nothing fades while the windows are still hiding, and the
// switch to a new scene of the same level comes later, within the 120 frames the loop allows.
TEST_F(PauseWindowTest, AnAcceptedRestartStartsTheLevelInANewSceneAfterTheHide) {
    StartPlaying();
    scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    Run(0.3f);
    PressPause(CPauseWindow::kRestartButtonTag);
    Run(0.3f);
    PressDialog(CConfirmWindow::kYesTag);
    Run(0.3f);
    EXPECT_FALSE(CoverShown());
    for (int frame = 0; frame < 120 && !switched; ++frame) Step();
    auto* next = dynamic_cast<CSceneDuskmoor*>(switched);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetLevelId(), 1);
}

// Both questions are asked in turn on the same open window. After a No the window's choice has to
// be back at resume; a choice kept from the question would make the next close leave or restart
// the level.
TEST_F(PauseWindowTest, ADeclinedQuestionChangesNothing) {
    StartPlaying();
    scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    Run(0.3f);
    for (int tag : {CPauseWindow::kLeaveButtonTag, CPauseWindow::kRestartButtonTag}) {
        SCOPED_TRACE(tag);
        PressPause(tag);
        Run(0.3f);
        PressDialog(CConfirmWindow::kNoTag);
        const std::string output = Output([&] { Run(1.0f); });
        EXPECT_FALSE(CConfirmWindow::GetShared()->IsShown());
        EXPECT_TRUE(scene->GetPauseWindow()->IsShown());
        EXPECT_EQ(scene->GetPauseWindow()->GetChoice(), CPauseWindow::Choice_Resume);
        EXPECT_FALSE(CoverShown());
        EXPECT_EQ(output.find("map scene"), std::string::npos);
        EXPECT_EQ(switched, nullptr);
    }
}

// The front end's hooks are first cleared, then installed while the window is hidden, and the
// window is opened again before its buttons are looked at a second time.
TEST_F(PauseWindowTest, WithoutTheFrontEndTheOptionsAreDisabledAndTheGuideLeftOut) {
    SFrontEndWindows::Clear();
    StartPlaying();
    scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    Run(0.3f);
    CPauseWindow* pause = scene->GetPauseWindow();
    EXPECT_TRUE(OptionsDisabled());
    EXPECT_FALSE(pause->GetChildByTag(CPauseWindow::kGuideButtonTag, true)->IsVisible());
    PressPause(CPauseWindow::kResumeButtonTag);
    Run(0.3f);

    std::vector<std::string> opened;
    // The two hooks hold references to locals of this test, so they have to be cleared again
    // before the test returns.
    SFrontEndWindows::Get().openOptions = [&](ui::CBaseWidget* parent) {
        opened.push_back(parent == pause ? "options" : "options elsewhere");
    };
    SFrontEndWindows::Get().openGuide = [&](ui::CBaseWidget* parent, int32_t level, bool lux) {
        opened.push_back((parent == pause ? "guide " : "guide elsewhere ") + std::to_string(level) + (lux ? " lux" : ""));
    };
    scene->OnKeyUp(CSceneDuskmoor::kKeyEscape);
    Run(0.3f);
    EXPECT_FALSE(OptionsDisabled());
    EXPECT_TRUE(pause->GetChildByTag(CPauseWindow::kGuideButtonTag, true)->IsVisible());
    PressPause(CPauseWindow::kOptionsButtonTag);
    PressPause(CPauseWindow::kGuideButtonTag);
    SFrontEndWindows::Clear();
    // The guide is told the level being played, here 1, and that it is not a lux level. Both
    // windows are opened with the pause window as their parent.
    EXPECT_EQ(opened, (std::vector<std::string>{"options", "guide 1"}));
}

// ---- end pause window ----

TEST_F(LevelPlayTest, PastTheLastLevelNoSceneIsMade) {
    StartLevelOne();
    // Sets the number only, so that the step past the end can be tried without playing up to the
    // last level. The scene stays current and no switch is requested.
    scene->SetLevelId(CSceneDuskmoor::kLastLevel);
    testing::internal::CaptureStdout();
    scene->GoToNextLevel();
    Run(0.5f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(switched, nullptr);
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), scene);
}

struct LayoutCase {
    float width;
    // Expected of the pause button both as its anchor and as its hot spot.
    int anchor;
    float pauseX;
    bool wideLayerShown;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << "width_" << c.width; }

class SceneLayoutTest : public LevelPlayTest, public ::testing::WithParamInterface<LayoutCase> {};

// A width of 1024 is the minimal one and still uses the narrow layout; 1100 is wide. The canvas
// width is changed first and the scene is then told of the render change, which makes it lay
// itself out again.
TEST_P(SceneLayoutTest, WiderThanTheMinimalWidthIsWide) {
    const LayoutCase c = GetParam();
    StartLevelOne();
    // The HUD's top panel holds a widget of the craft button's tag (the bonus bar): it stays put.
    ui::CBaseWidget* bonusBar = scene->GetChildByTag(CSceneDuskmoor::kCraftButtonTag, true);
    ASSERT_NE(bonusBar, nullptr);
    const int bonusBarAnchor = bonusBar->GetAnchor();
    canvas.x = c.width;
    scene->OnRenderChange(QVX::RENDER_CHANGE_AFTER);
    ui::CBaseWidget* pause = scene->GetPauseButton();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetName(), "pause_button");
    // The search stops at the scene's direct children and so finds the craft button itself. The
    // deep search above finds the bonus bar, which carries the same tag further down.
    ui::CBaseWidget* craft = scene->GetChildByTag(CSceneDuskmoor::kCraftButtonTag, false);
    ASSERT_NE(craft, nullptr);
    // The craft button mirrors the pause button in the wide layout, upper right against upper
    // left. In the narrow one both hang from the middle of the upper edge.
    EXPECT_EQ(craft->GetAnchor(), c.anchor == QVX::HS_UL ? QVX::HS_UR : QVX::HS_MU);
    ASSERT_NE(bonusBar, craft);
    EXPECT_EQ(bonusBar->GetAnchor(), bonusBarAnchor);
    EXPECT_EQ(pause->GetAnchor(), c.anchor);
    EXPECT_EQ(pause->GetHotSpotType(), c.anchor);
    EXPECT_EQ(pause->GetPosition().x, c.pauseX);
    EXPECT_EQ(scene->GetChildByTag(999, true)->IsVisible(), c.wideLayerShown);
    EXPECT_EQ(scene->GetSize().x, c.width);
}

INSTANTIATE_TEST_SUITE_P(Widths, SceneLayoutTest,
                         ::testing::Values(LayoutCase{1100, QVX::HS_UL, 120, true},
                                           LayoutCase{1024, QVX::HS_MU, 380, false}));

// The same key is pressed twice, and only the press with cheats on counts: wood goes from 10 to
// 510 and gold to 500.
TEST_F(LevelPlayTest, DeveloperKeysActOnlyWithCheats) {
    StartLevelOne();
    Run(0.3f);
    scene->OnKeyUp(CSceneDuskmoor::kKeyM);
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_WOOD), 10);
    m_app.GetConfigStore().SetBool("cheats", true);
    scene->OnKeyUp(CSceneDuskmoor::kKeyM);
    m_app.GetConfigStore().SetBool("cheats", false);
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_WOOD), 510);
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_GOLD), 500);
}

// The object pointers are compared, not their contents, so the field must not have been rebuilt.
// The second start only marks the scene for a restart, and a load asked for afterwards leaves the
// field alone as well.
TEST_F(LevelPlayTest, ALevelAskedAgainInItsSceneStartsInANewOne) {
    StartLevelOne();
    CSceneDuskmoor* first = scene;
    const std::vector<IFieldObject*> objects = first->GetField().GetObjects();
    // A second start would delete the road the first level's objects stand on.
    first->StartLevel(1);
    EXPECT_EQ(first->GetField().GetObjects(), objects);
    EXPECT_TRUE(first->IsRestartRequested());
    first->LoadLevel(1, false);
    EXPECT_EQ(first->GetField().GetObjects(), objects);
}

TEST_F(LevelPlayTest, F5RunsWhatTheEditorLeftInTheDebugScript) {
    StartLevelOne();
    TempDir dir;
    const auto resources = dir.Path() / "Resources";
    std::filesystem::create_directories(resources);
    // In the script this is the scene, whose tag is set to 41 below, so the value printed at the
    // end has to be 42. That proves both that the text was run and what it was run on.
    const auto written = dir.Write("written.lua", "g_Array['debug_ran'] = this:GetTag() + 1");
    m_app.GetScreen().SetResourceFolder(QVX::Utf8ToUtf16(resources.string()));
    scene->SetTag(41);
    {
        // Stands in for the user's editor: it puts the text into the file it is given.
        ScopedEnv editor("VISUAL", "cp " + written);
        m_app.GetConfigStore().SetBool("cheats", true);
        scene->OnKeyUp(CSceneDuskmoor::kKeyF5);
        m_app.GetConfigStore().SetBool("cheats", false);
    }
    // The Tools folder is expected next to the resource folder, not inside it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "Tools" / "notepad" / "tmp" / "debug_script.lua"));
    testing::internal::CaptureStdout();
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, "print(g_Array['debug_ran'])");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "42\n");
}

// ---- the bonus bar on level 1 ----

TEST_F(LevelPlayTest, AWorkerArrivesSoonerWhileTheWalkingBonusRuns) {
    StartLevelOne();
    ClickStart();
    CField& field = scene->GetField();
    auto* worker = dynamic_cast<CPerson*>(field.GetWorkers().front());
    ASSERT_NE(worker, nullptr);
    // A few links of road from the house, walked well within the bonus's time.
    std::vector<int32_t> route;
    // Takes the first point whose path from the house has at least three points and cuts the path
    // to three, so the walk stays short whatever the level's road looks like.
    for (const SGamePoint* point : field.GetPoints()) {
        route = field.FindPath(field.GetHousePoint()->id, point->id);
        if (route.size() >= 3) break;
    }
    ASSERT_GE(route.size(), 3u);
    route.resize(3);
    // Places the worker at the start again for each measurement, so both walks cover the same
    // road. The limit of 3000 frames, 50 s, keeps a worker that never arrives from hanging the
    // run; the check of the point then fails.
    const auto framesToArrive = [&] {
        worker->PlaceAtPoint(route.front());
        worker->SetPath(route);
        int frames = 0;
        while (worker->GetState() == CPerson::State_Moving && frames < 3000) {
            Step();
            ++frames;
        }
        EXPECT_EQ(worker->GetCurrentPointId(), route.back());
        return frames;
    };
    const int plain = framesToArrive();
    ASSERT_GT(plain, 30);
    CGameBonusManager* bonuses = scene->GetBonusManager();
    ASSERT_NE(bonuses, nullptr);
    bonuses->ActivateBonus(0);
    float factor = 0.0f;
    ASSERT_TRUE(bonuses->GetActiveEffect(0, factor));
    ASSERT_GT(factor, 1.0f);
    const int sooner = framesToArrive();
    // A speed factor shortens the walk in proportion: for example, 60 frames at a factor of 1.5
    // become 40. The two frames of tolerance cover rounding to whole frames, and the walk of more
    // than 30 frames asserted above keeps them small beside the total.
    EXPECT_NEAR(float(sooner), float(plain) / factor, 2.0f) << plain;
}

TEST_F(LevelPlayTest, TheLevelClockStandsWhileTheTimeStopBonusRuns) {
    StartLevelOne();
    ClickStart();
    CGameBonusManager* bonuses = scene->GetBonusManager();
    ASSERT_NE(bonuses, nullptr);
    EXPECT_EQ(bonuses->GetParent(), scene->GetUpdateContainer());
    // The sample game's group with the time stop.
    bonuses->SetBonusType(3);
    // The slot is still charging, yet ActivateBonus starts the effect straight away, so the test
    // need not wait for the charge.
    ASSERT_EQ(bonuses->GetSlot(2).state, SBonusSlot::State_Charging);
    Run(1.0f);
    const float before = scene->GetLevelTimer();
    EXPECT_GT(before, 0.9f);
    bonuses->ActivateBonus(2);
    Run(2.0f);
    EXPECT_EQ(scene->GetLevelTimer(), before);
    // Two seconds of the bonus have already passed, so another full working time is sure to run
    // past its end and leave the clock some seconds to go on.
    Run(bonuses->GetSlot(2).work);
    EXPECT_GT(scene->GetLevelTimer(), before);
}

// ---- inventory bar ----

std::string SlotCount(const CGameInventoryManager& bar, size_t slot) {
    // Uses at, so a slot number beyond the bar throws and fails the test instead of reading past
    // the end.
    return QVX::Utf16ToUtf8(bar.GetItems().at(slot).countText.Get()->GetText());
}

TEST_F(LevelPlayTest, TheInventoryFillsAndEmptiesTheLevelsBar) {
    StartLevelOne();
    CGameInventoryManager* bar = scene->GetInventoryManager();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetItems().size(), 6u);
    // Two additions of the same item share one slot and add up to 3.
    scene->GetInventory().AddItem("berry", 2);
    scene->GetInventory().AddItem("berry", 1);
    EXPECT_EQ(bar->GetItems()[0].id, "berry");
    EXPECT_EQ(SlotCount(*bar, 0), "3");
    // A payment takes the item off the bar, a refund puts it back.
    scene->GetInventory().GetItem("berry", 3);
    EXPECT_TRUE(bar->GetItems()[0].leaving);
    scene->GetInventory().ReturnItem("berry", 3);
    EXPECT_EQ(bar->GetItems()[1].id, "berry");
    EXPECT_EQ(SlotCount(*bar, 1), "3");
    EXPECT_EQ(scene->GetInventory().GetItemCount("berry"), 3);
    // Another inventory (one a script made) is not the scene's bar.
    CInventory other;
    other.AddItem("rope", 1);
    EXPECT_EQ(bar->GetItems()[2].id, "");
}

// The order of the keys decides the slots: stone comes first and takes slot 0, food takes slot 1.
// Two additions of food less one removal leave a count of 1.
TEST_F(LevelPlayTest, DeveloperKeysAddToAndTakeFromTheBar) {
    StartLevelOne();
    CGameInventoryManager* bar = scene->GetInventoryManager();
    ASSERT_NE(bar, nullptr);
    m_app.GetConfigStore().SetBool("cheats", true);
    scene->OnKeyUp(CSceneDuskmoor::kKeyI);
    scene->OnKeyUp(CSceneDuskmoor::kKeyY);
    scene->OnKeyUp(CSceneDuskmoor::kKeyY);
    scene->OnKeyUp(CSceneDuskmoor::kKeyH);
    m_app.GetConfigStore().SetBool("cheats", false);
    EXPECT_EQ(bar->GetItems()[0].id, "stone");
    EXPECT_EQ(bar->GetItems()[1].id, "food");
    EXPECT_EQ(SlotCount(*bar, 1), "1");
    // The bar only: the inventory holds nothing of it.
    EXPECT_EQ(scene->GetInventory().GetItemCount("food"), 0);
}

// The old scene is gone once the next is shown, as the scenes manager has it.
class InventoryRestartTest : public LevelPlayTest {
protected:
    void RestartDuringLeaves() {
        CInventory& inventory = scene->GetInventory();
        for (const char* id : {"berry", "rope", "sand"}) inventory.AddItem(id, 1);
        Run(0.5f);
        inventory.GetItem("berry", 1);
        inventory.GetItem("rope", 1);
        // Short enough that the berry and the rope are still on their way off the bar when the
        // restart is asked for; the sand stays in its slot.
        Run(0.1f);
        // The helper is called repeatedly, and a value left from the previous restart would end
        // the waiting loop at once.
        switched = nullptr;
        scene->RestartLevel();
        for (int frame = 0; frame < 120 && !switched; ++frame) Step();
        ASSERT_NE(switched, nullptr);
        scene->Destroy();
        widget_test::CWidgetRegistry::GetInstance().Flush();
        // The frames that follow have to run the new scene, so the pointer changes hands before
        // the next Run.
        scene = dynamic_cast<CSceneDuskmoor*>(switched);
        ASSERT_NE(scene, nullptr);
        // Longer than the 0.2 s wait before a level is built. StartLevelOne cannot be used here,
        // because the callers already capture stdout and it would start a capture of its own.
        Run(0.3f);
        ASSERT_NE(scene->GetInventoryManager(), nullptr);
        DismissCover();
    }
};

TEST_F(InventoryRestartTest, ARestartDuringLeaveAnimationsStartsTheNextLevelWithAnEmptyBar) {
    StartLevelOne();
    testing::internal::CaptureStdout();
    RestartDuringLeaves();
    for (const auto& item : scene->GetInventoryManager()->GetItems()) {
        EXPECT_TRUE(item.free);
        EXPECT_FALSE(item.slot.Get()->IsVisible());
    }
    // The first item of the new level has to land in slot 0 with its own count; a slot still held
    // by the old level's items would push it further along.
    scene->GetInventory().AddItem("feather", 2);
    Run(0.5f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(SlotCount(*scene->GetInventoryManager(), 0), "2");
}

TEST_F(InventoryRestartTest, FiftyLevelStartsKeepTheWidgetCountFlat) {
    StartLevelOne();
    auto& registry = widget_test::CWidgetRegistry::GetInstance();
    testing::internal::CaptureStdout();
    size_t early = 0;
    for (int start = 0; start < 50; ++start) {
        RestartDuringLeaves();
        Run(1.0f);
        // The baseline is taken after the fifth restart, once pools and shared windows have had
        // time to fill. A single widget left behind by each later restart would make the final
        // count 45 higher.
        if (start == 4) early = registry.GetLiveCount();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(registry.GetLiveCount(), early);
}

// ---- end inventory bar ----

}  // namespace
