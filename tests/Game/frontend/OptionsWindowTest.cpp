// The options window over the sample layout: live music, sound on release, saving only on close,
// the fullscreen box after a mode switch, and the cursor choice.
#include "frontend/OptionsWindow.h"

#include <gtest/gtest.h>

#include "FrontEndWindowTestSupport.h"
#include "core/BasePlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/SliderWidget.h"

namespace front_end_test {
namespace {

using QVX::stratum::ui::CCheckboxWidget;
using QVX::stratum::ui::CSliderWidget;

// Works the options window with simulated mouse input and checks what reaches the profile, the
// sound groups, the window mode and the cursor. Open puts the shared window on the scene root, and
// Slider and Box find its controls by tag. A slider test calls Press to take hold of the knob,
// then moves and releases the mouse through the scenes manager. ReadBack loads the save folder
// with a separate players manager, which shows what is on disk as opposed to in memory.
class OptionsWindowTest : public FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        InstallFrontEndWindows();
        options = COptionsWindow::GetInstance();
    }
    void Open() {
        SFrontEndWindows::Get().openOptions(scenes->GetRoot());
        // Lets some time pass so that the window is up before a test clicks in it.
        Run(0.3f);
    }
    // Gives null when no descendant has the tag or when the widget found is of another type; the
    // same holds for Box.
    CSliderWidget* Slider(int tag) { return dynamic_cast<CSliderWidget*>(options->GetChildByTag(tag, true)); }
    CCheckboxWidget* Box(int tag) { return dynamic_cast<CCheckboxWidget*>(options->GetChildByTag(tag, true)); }
    // The point at the share of the slider's width, on its middle line.
    static Vector Along(CSliderWidget* slider, float share) {
        // The corners are read right after the bounds are brought up to date. With c[0].x at 100
        // and c[2].x at 300, a share of 0.25 gives x = 150.
        slider->UpdateBounds();
        const auto& c = slider->GetCorners();
        const Vector mid = Middle(slider);
        return Vector(c[0].x + (c[2].x - c[0].x) * share, mid.y, 0.0f);
    }
    // Takes hold of the knob and leaves the button down, so the caller must end the drag with
    // OnMouseUp. The mouse is moved onto the knob first, as a real pointer would be.
    void Press(CSliderWidget* slider) {
        // The knob's own click would hide the sample among its sounds.
        slider->GetButton()->SetSound("");
        const Vector knob = Middle(slider->GetButton());
        scenes->OnMouseMove(knob);
        scenes->OnMouseDown(knob, 0);
        ASSERT_TRUE(slider->IsDragging());
    }
    float GroupVolume(const char* group) {
        // The start value of -1 is outside the range of volumes and remains when the group has no
        // volume set, which lets tests tell "never set" from a volume of 0.
        float v = -1.0f;
        sounds.GetGroupVolume(group, v);
        return v;
    }
    // What a new run would read from the save folder.
    QVX::CBasePlayer* ReadBack(QVX::CPlayersManager& fresh) {
        // The slots and the folder must be in place before LoadAll. The returned player belongs to
        // the manager passed in and is good only as long as that manager lives.
        SetupPlayers(fresh, 2);
        fresh.SetSaveFolder("Zenthra", "MorvaneTest", "");
        fresh.LoadAll();
        return fresh.GetCurrentPlayer();
    }

    COptionsWindow* options = nullptr;
};

TEST_F(OptionsWindowTest, OpeningFillsTheControlsFromTheProfileWithoutActing) {
    profile->SetMusicVolume(30.0f);
    profile->SetSoundVolume(80.0f);
    profile->SetCustomCursor(false);
    profile->SetVoicesOn(true);
    // Cleared just before opening, so that only samples caused by the opening would count.
    sounds.played.clear();
    Open();
    ASSERT_EQ(options->GetParent(), scenes->GetRoot());
    // The profile keeps volumes from 0 to 100 and the slider a share from 0 to 1, so 30 becomes
    // 0.3 and 80 becomes 0.8.
    EXPECT_FLOAT_EQ(Slider(COptionsWindow::kMusicTag)->GetPercent(), 0.3f);
    EXPECT_FLOAT_EQ(Slider(COptionsWindow::kSoundTag)->GetPercent(), 0.8f);
    EXPECT_FALSE(Box(COptionsWindow::kCursorTag)->IsChecked());
    EXPECT_TRUE(Box(COptionsWindow::kVoicesTag)->IsChecked());
    EXPECT_EQ(Box(COptionsWindow::kFullscreenTag)->IsChecked(), app.IsFullscreen());
    // No handler ran: no group was set and no sample played.
    EXPECT_EQ(GroupVolume("music"), -1.0f);
    EXPECT_EQ(Played(COptionsWindow::kSoundSample), 0);
    EXPECT_TRUE(systemCursor.empty());
}

TEST_F(OptionsWindowTest, MusicFollowsTheDragAndSoundChangesOnlyOnReleaseWithASample) {
    Open();
    CSliderWidget* music = Slider(COptionsWindow::kMusicTag);
    Press(music);
    scenes->OnMouseMove(Along(music, 0.25f));
    // The tolerances match across the two scales: 0.02 of the share is 2 on the profile's scale.
    EXPECT_NEAR(GroupVolume("music"), 0.25f, 0.02f);
    EXPECT_NEAR(profile->GetMusicVolume(), 25.0f, 2.0f);
    scenes->OnMouseMove(Along(music, 0.75f));
    EXPECT_NEAR(GroupVolume("music"), 0.75f, 0.02f);
    scenes->OnMouseUp(Along(music, 0.75f), 0);

    CSliderWidget* sound = Slider(COptionsWindow::kSoundTag);
    const float before = profile->GetSoundVolume();
    Press(sound);
    scenes->OnMouseMove(Along(sound, 0.1f));
    // During the drag the group is still unset and the profile holds its old value. The release
    // then applies the final position once and plays a single sample at it.
    EXPECT_EQ(GroupVolume("sounds"), -1.0f);
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), before);
    EXPECT_EQ(Played(COptionsWindow::kSoundSample), 0);
    scenes->OnMouseUp(Along(sound, 0.1f), 0);
    EXPECT_NEAR(GroupVolume("sounds"), 0.1f, 0.02f);
    EXPECT_NEAR(profile->GetSoundVolume(), 10.0f, 2.0f);
    EXPECT_EQ(Played(COptionsWindow::kSoundSample), 1);
}

TEST_F(OptionsWindowTest, OnlyClosingWritesTheProfile) {
    profile->SetMusicVolume(40.0f);
    // Puts a known 40 on disk, so that the first read below can tell an early save from none.
    app.GetPlayers().SaveCurrentPlayer();
    Open();
    CSliderWidget* music = Slider(COptionsWindow::kMusicTag);
    Press(music);
    scenes->OnMouseMove(Along(music, 0.9f));
    scenes->OnMouseUp(Along(music, 0.9f), 0);
    {
        // Killed here: the next run finds the old value.
        QVX::CPlayersManager fresh;
        QVX::CBasePlayer* read = ReadBack(fresh);
        ASSERT_NE(read, nullptr);
        EXPECT_FLOAT_EQ(read->GetMusicVolume(), 40.0f);
    }
    // The close button writes the profile; the second manager then reads about 90, the volume that
    // was only in memory before.
    Click(options->GetChildByTag(COptionsWindow::kCloseTag, true));
    Run(0.3f);
    EXPECT_EQ(options->GetParent(), nullptr);
    QVX::CPlayersManager fresh;
    QVX::CBasePlayer* read = ReadBack(fresh);
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read->GetMusicVolume(), 90.0f, 2.0f);
}

TEST_F(OptionsWindowTest, AModeSwitchWhileOpenReticksTheFullscreenBox) {
    app.SetWindowMode(false);
    Open();
    CCheckboxWidget* box = Box(COptionsWindow::kFullscreenTag);
    EXPECT_FALSE(box->IsChecked());
    // Alt+Enter: the application switches and the device is made again.
    app.SetWindowMode(true);
    // The window hears of the device change twice. The box must not follow on the first notice,
    // only on the one after the change, when it takes its state from the application.
    scenes->GetRoot()->OnRenderChange(QVX::RENDER_CHANGE_BEFORE);
    EXPECT_FALSE(box->IsChecked());
    scenes->GetRoot()->OnRenderChange(QVX::RENDER_CHANGE_AFTER);
    EXPECT_TRUE(box->IsChecked());
    // The box itself switches the application and the profile.
    Click(box);
    EXPECT_FALSE(app.IsFullscreen());
    EXPECT_FALSE(profile->IsFullscreen());
}

TEST_F(OptionsWindowTest, TheCursorOffShowsTheArrowAndHidesTheDrawnCursor) {
    profile->SetCustomCursor(true);
    // The drawn cursor is made visible first, so the later check that it is hidden proves the
    // click did it.
    scenes->GetCursor()->SetVisible(true);
    Open();
    CCheckboxWidget* box = Box(COptionsWindow::kCursorTag);
    ASSERT_TRUE(box->IsChecked());
    Click(box);
    EXPECT_FALSE(profile->IsCustomCursor());
    // The list records each request to the system cursor in order: the first click adds "arrow"
    // and the second adds "hidden", because the system's cursor gives way to the drawn one.
    EXPECT_EQ(systemCursor, (std::vector<std::string> {"arrow"}));
    EXPECT_FALSE(scenes->GetCursor()->IsVisible());
    Click(box);
    EXPECT_TRUE(profile->IsCustomCursor());
    EXPECT_EQ(systemCursor, (std::vector<std::string> {"arrow", "hidden"}));
    EXPECT_TRUE(scenes->GetCursor()->IsVisible());
}

TEST_F(OptionsWindowTest, TheVoicesBoxSetsTheProfilesVoices) {
    profile->SetVoicesOn(true);
    Open();
    Click(Box(COptionsWindow::kVoicesTag));
    EXPECT_FALSE(profile->IsVoicesOn());
}

TEST_F(OptionsWindowTest, TheCreditsButtonOpensTheCreditsOverTheWindow) {
    Open();
    Click(options->GetChildByTag(COptionsWindow::kCreditsTag, true));
    CCreditsWindow* credits = CCreditsWindow::GetInstance();
    // The credits hang on the options window itself, not on the scene root.
    EXPECT_EQ(credits->GetParent(), options);
    EXPECT_TRUE(credits->IsShown());
}

}  // namespace
}  // namespace front_end_test
