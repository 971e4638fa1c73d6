// The game mode window over a plain scene: the chosen mode's button, the mode stored and saved
// however the window closes, the first visit's description and the callback that runs once.
#include "frontend/GameModeWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ProfileWindowsSupport.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

// Clicks through the game mode window and checks that a choice stays in the window until it hides,
// and only then reaches the profile and the disk. SetUp makes a profile and a window of the test's
// own; Open puts that window into the scene again each time, since hiding takes it out. Marks
// shows the choice on the buttons, and Reloaded reads the save back, so a value held only in
// memory doesn't pass.
class GameModeWindowTest : public ProfileWindowsTest {
protected:
    void SetUp() override {
        ProfileWindowsTest::SetUp();
        profile = Make(u"Anna");
        window = CGameModeWindow::Create();
    }
    void TearDown() override {
        // A test may end with the window hidden and already without a parent, or still in the
        // scene; only the second needs detaching. The base TearDown comes last.
        if (window->GetParent()) window->GetParent()->RemoveChild(window);
        window->SetPersistent(false);
        window->Destroy();
        ProfileWindowsTest::TearDown();
    }
    void Open() {
        scene->AddChild(window);
        window->Show();
        Run(0.4f);
    }
    // The mode's enum value is the offset from the first tag, so it is also the place in Marks.
    CBaseWidget* ModeButton(int mode) { return window->GetChildByTag(CGameModeWindow::kFirstModeTag + mode, true); }
    // Which of the three buttons are disabled, as "ddd" / "-d-".
    std::string Marks() {
        std::string marks;
        for (int mode = 0; mode < CGameModeWindow::kModeCount; ++mode) marks += Disabled(ModeButton(mode)) ? 'd' : '-';
        return marks;
    }
    // The current profile as the disk has it.
    CRunnerPlayer* Reloaded() {
        // A second manager on the same save folder sees only what was written. Each call replaces
        // it, which ends the life of the pointer returned before.
        again = std::make_unique<QVX::CPlayersManager>();
        SetupPlayers(*again, 8);
        again->SetSaveFolder(kCompany, kProduct, "");
        again->LoadAll();
        return dynamic_cast<CRunnerPlayer*>(again->GetCurrentPlayer());
    }

    CRunnerPlayer* profile = nullptr;
    CGameModeWindow* window = nullptr;
    std::unique_ptr<QVX::CPlayersManager> again;
};

TEST_F(GameModeWindowTest, TheProfilesModeHasItsButtonDisabled) {
    // Relaxed has offset 2 and normal offset 0, so the d stands last and then first.
    for (auto [mode, marks] : {std::pair{E_GAME_MODE_RELAXED, "--d"}, std::pair{E_GAME_MODE_NORMAL, "d--"}}) {
        profile->SetMode(mode);
        Open();
        EXPECT_EQ(Marks(), marks) << mode;
        EXPECT_EQ(window->GetChosenMode(), mode);
        window->Hide();
        Run(0.4f);
    }
}

TEST_F(GameModeWindowTest, EscapeAfterChoosingMulticlickStoresAndSavesIt) {
    profile->SetMode(E_GAME_MODE_NORMAL);
    profile->SetFirstStart(false);
    // Puts the normal mode on disk first, so that reading multiclick back later proves a new save.
    Players().SaveCurrentPlayer();
    Open();
    Click(ModeButton(E_GAME_MODE_MULTICLICK));
    EXPECT_EQ(Marks(), "-d-");
    EXPECT_EQ(profile->GetMode(), E_GAME_MODE_NORMAL) << "nothing is stored before the window hides";
    Escape();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetParent(), nullptr);
    EXPECT_EQ(profile->GetMode(), E_GAME_MODE_MULTICLICK);
    ASSERT_NE(Reloaded(), nullptr);
    EXPECT_EQ(Reloaded()->GetMode(), E_GAME_MODE_MULTICLICK);
}

TEST_F(GameModeWindowTest, TheFirstVisitsOkExplainsTheModesAndTheNextHidesAtOnce) {
    ASSERT_TRUE(profile->IsFirstStart());
    Open();
    // On a first visit OK opens the explanation and leaves the window up; the dialog's own OK then
    // hides it and clears the first start, on disk too.
    Click(window->GetChildByTag(CGameModeWindow::kOkTag, true));
    EXPECT_EQ(DialogTitle(), Text("dialog_game_mode_title"));
    EXPECT_EQ(CConfirmWindow::GetShared()->GetParent(), window);
    EXPECT_TRUE(window->IsShown());
    Click(ModeButton(E_GAME_MODE_NORMAL));
    EXPECT_TRUE(window->IsShown()) << "the dialog is modal over the window";
    Click(CConfirmWindow::GetShared()->GetChildByTag(CConfirmWindow::kOkTag, true));
    Run(0.4f);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(profile->IsFirstStart());
    EXPECT_FALSE(Reloaded()->IsFirstStart());

    Open();
    Click(window->GetChildByTag(CGameModeWindow::kOkTag, true));
    // An empty title stands for no dialog.
    EXPECT_EQ(DialogTitle(), u"");
    EXPECT_FALSE(window->IsShown());
}

TEST_F(GameModeWindowTest, TheCallbackRunsOnceAfterTheModeWasStored) {
    profile->SetFirstStart(false);
    profile->SetMode(E_GAME_MODE_NORMAL);
    int runs = 0;
    // Starts at a value that is no mode, then keeps the profile's mode as it was when the callback
    // ran, which shows that storing came first.
    int modeSeen = -1;
    window->SetCallback([&] {
        ++runs;
        modeSeen = profile->GetMode();
    });
    Open();
    Click(ModeButton(E_GAME_MODE_RELAXED));
    Click(window->GetChildByTag(CGameModeWindow::kOkTag, true));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(modeSeen, E_GAME_MODE_RELAXED);
    // The callback is dropped once it has run, so the second closing leaves the count at 1.
    EXPECT_FALSE(window->GetCallback());
    Open();
    Escape();
    EXPECT_EQ(runs, 1);
}

}  // namespace
