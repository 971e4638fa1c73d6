// The comics player on the sample game's layout, images, strings and shared dialog, with comic
// files of the test's own, on a fake clock: the countdown and the steps, the skip question and
// its three answers, the one end, and a scene behind the comic that gets nothing.
#include "frontend/Comics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../../Engine/ui/WidgetTestSupport.h"
#include "MemoryFileSystem.h"
#include "WidgetPointer.h"
#include "core/BasePlayer.h"
#include "core/FakeTimeManager.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "helpers/ActionQueue.h"
#include "managers/EngineWidgetTypes.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CButtonWidget;

namespace {

constexpr int kEscape = QVX::stratum::ui::CWindowWidget::kEscapeKey;
// Both volumes are percentages and differ on purpose: a comic plays the music at a third of the
// sound volume, 60 / 3 / 100 = 0.2, and gives it back at 80 / 100 = 0.8, so a check can tell the
// lowered state from the restored one.
constexpr float kSoundVolume = 60.0f;
constexpr float kMusicVolume = 80.0f;

// The test's comic files over the sample game's folder and generated data.
class OverlayFileSystem : public MemoryFileSystem {
public:
    // An entry in the memory files wins over the disk, and any other path falls through to the
    // real folders. A test can thus add its own comic while layouts, images and strings stay the
    // sample game's.
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override {
        if (files.count(path)) return MemoryFileSystem::ReadFile(path, mode);
        return real.ReadFile(path, mode);
    }
    // Looks in the same two places as ReadFile, so that a file which can be read is also reported
    // as there.
    bool FileExists(const std::string& path) override { return files.count(path) || real.FileExists(path); }

    QVX::CFileSystem real{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
};

// A comic of the sample frames: each entry one frame's seconds, sound "voice_<i>" and subtitle.
std::string ComicFile(const std::vector<const char*>& times, size_t subtitles) {
    // With {"1", "1.5"} and 1 subtitle this gives the images start_1.png and start_2.png with
    // voice_0 and voice_1, and the single subtitle comics_start_1. The times go into the
    // attributes as written.
    std::string text = "<images>";
    // The pictures repeat after three, so a fourth frame would show start_1.png again, but its
    // sound would be voice_3. Sound names stay unique, which lets a test tell which frame's sound
    // was stopped.
    for (size_t i = 0; i < times.size(); ++i)
        text += "<image path='images/comics/start_" + std::to_string(i % 3 + 1) + ".png' audio='voice_" +
                std::to_string(i) + "' time='" + times[i] + "'/>";
    text += "</images><subtitles>";
    // Counted apart from the frames, so a test can leave later frames without a subtitle.
    for (size_t i = 0; i < subtitles; ++i) text += "<subtitle id='comics_start_" + std::to_string(i % 3 + 1) + "'/>";
    return text + "</subtitles>";
}

// Each test plays a comic over a scene that already holds a probe of the canvas size. The comic's
// end is counted in ends, and whatever leaks past the comic shows in log and behindEvents.
class ComicsTest : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        app.SetTimer(std::make_unique<QVX::CFakeTimeManager>());
        auto player = std::make_unique<QVX::CBasePlayer>();
        player->SetSoundVolume(kSoundVolume);
        player->SetMusicVolume(kMusicVolume);
        app.GetPlayers().SetPlayers({}, std::move(player));
        // The global points into this fixture, so TearDown has to reset it before the member goes.
        QVX::g_pApplication = &app;
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        services.input = &app.GetInput();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        // The localization needs its cache and file system before it can load. Tests compare
        // subtitles with what this same object returns, so a reworded string file does not break
        // them.
        strings.Init(&cache, &fs, &app.GetConfigStore());
        strings.Load("xml/strings.xml");
        fonts.Init(&cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.strings = &strings;
        services.fonts = &fonts;
        // Starts the group at 0.8, the same level as the player's own music setting, which is the
        // value the tests expect back when a comic ends.
        sounds.SetGroupVolume(kMusicVolume / 100.0f, "music");

        // The shared dialog is process-wide: made afresh, it takes this test's pictures and starts idle.
        CConfirmWindow::ReleaseShared();
        dialog = CConfirmWindow::GetShared();
        scene = Make("scene");
        scene->SetSize(canvas);
        scene->SetCatchTouch(true);
        behind = MakeProbe("behind", &log);
        behind->SetSize(canvas);
        behind->SetCatchTouch(true);
        // Counts events of any type, so a count of zero means that nothing at all reached the
        // widget.
        behind->SetListener([this](CBaseWidget*, QVX::stratum::ui::CBaseWidget_EventType, auto) {
            ++behindEvents;
            return QVX::stratum::ui::ReturnCodes_Handled;
        });
        scene->AddChild(behind);
    }
    void TearDown() override {
        // Built on this test's cache, the shared dialog goes with it.
        CConfirmWindow::ReleaseShared();
        WidgetTest::TearDown();
        // Follows the base teardown, so that whatever was let go there can leave the cache too.
        cache.ReleaseUnused();
        QVX::g_pApplication = nullptr;
    }

    // Plays the file and puts the comic over the scene.
    CComics* Start(const std::string& file) {
        // The file has to be in place before Play reads it. The callback is set after Play, so a
        // comic that is already ending when Play returns still has to report its end later; the
        // comic without images relies on this.
        fs.files["xml/comics/test.xml"] = file;
        CComics* comic = CComics::Create();
        made.push_back(comic);
        comic->Play("xml/comics/test.xml");
        comic->SetEndCallback([this] { ++ends; });
        scene->AddChild(comic);
        return comic;
    }
    void Run(float seconds) {
        // Steps of 0.02 s, with a small tolerance so that rounding left over from the subtractions
        // does not add a frame: 0.2 s gives ten steps, not eleven. A time between steps is rounded
        // up, so 0.05 s runs three steps.
        for (; seconds > 1e-4f; seconds -= 0.02f) Frame(scene, 0.02f);
    }
    // Takes a pointer whose widget may already be gone, which is how the tests ask about a comic
    // that has ended. Such a pointer must not be used for anything else.
    bool Live(const CBaseWidget* widget) const { return CWidgetRegistry::GetInstance().IsLive(widget); }
    // The button shows its enabled faces.
    static bool On(CComics* comic, int tag) {
        // Compares the picture now shown with the disabled one, so it tests what the player sees.
        // A tag that is missing or not a button counts as off.
        auto* button = dynamic_cast<CButtonWidget*>(comic->GetChildByTag(tag, true));
        return button && button->GetCurrentImage() != button->GetDisabledImage();
    }
    // A press and release at the widget's middle, through the scene as the pointer comes.
    void Click(CBaseWidget* widget) { ClickMiddle(*scene, widget); }
    void ClickTag(CComics* comic, int tag) { Click(comic->GetChildByTag(tag, true)); }
    float MusicVolume() {
        // No real volume is negative, so if the group is unknown and the value stays untouched,
        // the comparison fails instead of passing by chance.
        float volume = -1.0f;
        sounds.GetGroupVolume("music", volume);
        return volume;
    }
    int Updates() const {
        int n = 0;
        // Adds one for each update the probe logged and skips its other entries.
        for (const std::string& entry : log) n += entry == "u:behind";
        return n;
    }

    OverlayFileSystem fs;
    QVX::CTextureManager textures;
    // Holds on to the file system and the textures, so it is declared after both and destroyed
    // before them.
    QVX::CResourceManager cache{fs, &textures};
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    QVX::CGameApplication app;
    CConfirmWindow* dialog = nullptr;
    CBaseWidget* scene = nullptr;
    widget_test::Probe* behind = nullptr;
    std::vector<std::string> log;
    int behindEvents = 0;
    // A count rather than a flag, so that an end reported twice is noticed.
    int ends = 0;
};

TEST_F(ComicsTest, OneFrameKeepsBothStepButtonsOffAndEndsOnTime) {
    CComics* comic = Start(ComicFile({"2"}, 1));
    ASSERT_EQ(comic->GetFrameCount(), 1u);
    EXPECT_FALSE(On(comic, CComics::kPreviousTag));
    EXPECT_FALSE(On(comic, CComics::kNextTag));
    EXPECT_TRUE(On(comic, CComics::kSkipTag));
    EXPECT_FLOAT_EQ(MusicVolume(), kSoundVolume / 3.0f / 100.0f) << "the music steps back behind the voices";

    // The two runs stand on either side of the frame's 2 s: 1.9 s is too early, and 2.1 s in total
    // is past it.
    Run(1.9f);
    EXPECT_FALSE(comic->IsEnding());
    Run(0.2f);
    EXPECT_TRUE(comic->IsEnding());
    EXPECT_EQ(ends, 0) << "the end waits for the fade-out";
    Run(1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Live(comic));
    EXPECT_FLOAT_EQ(MusicVolume(), kMusicVolume / 100.0f);
    // Time goes on after the comic has gone, to show that the end is not reported again.
    Run(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(ComicsTest, EachFrameMovesOnAfterItsTimeWithItsSubtitleAndSound) {
    CComics* comic = Start(ComicFile({"1", "1.5", "0.5"}, 3));
    EXPECT_EQ(comic->GetShownSubtitle(), strings.GetText("comics_start_1"));
    // The times differ so that a mixed-up one would show. 1.1 s passes the first frame's 1 s, the
    // next 1.5 s passes the second frame's time, and the last run covers the final 0.5 s and the
    // fade-out.
    Run(1.1f);
    EXPECT_EQ(comic->GetCurrentIndex(), 1);
    EXPECT_EQ(comic->GetShownSubtitle(), strings.GetText("comics_start_2"));
    EXPECT_TRUE(On(comic, CComics::kPreviousTag));
    // The whole list is compared: leaving a frame stops that frame's sound and no other.
    EXPECT_EQ(sounds.stopped, std::vector<std::string>{"voice_0"});
    Run(1.5f);
    EXPECT_EQ(comic->GetCurrentIndex(), 2);
    EXPECT_FALSE(On(comic, CComics::kNextTag)) << "the last frame has no next";
    Run(1.5f);
    EXPECT_EQ(ends, 1);
}

TEST_F(ComicsTest, NextDuringATransitionReplacesIt) {
    // A time of 0 means no countdown, so here the index changes through clicks alone.
    CComics* comic = Start(ComicFile({"0", "0", "0"}, 3));
    Run(1.5f);
    ClickTag(comic, CComics::kNextTag);
    // Kept to compare with the queue after the second click, which comes 0.2 s later while this
    // transition is still running.
    QVX::stratum::helpers::CActionQueue* first = comic->GetStepQueue();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(comic->GetCurrentIndex(), 1);
    Run(0.2f);
    ClickTag(comic, CComics::kNextTag);
    QVX::stratum::helpers::CActionQueue* second = comic->GetStepQueue();
    EXPECT_NE(second, first);
    // One frame gives the replaced queue the chance to be removed before the registry is asked
    // about it.
    Frame(scene, 0.02f);
    EXPECT_FALSE(Live(first)) << "the interrupted transition is gone";
    EXPECT_EQ(comic->GetCurrentIndex(), 2);
    // Frame 0 was still fading when the second click came. Without clearing it, it would stay half
    // visible under the new frame.
    EXPECT_EQ(comic->GetFrame(0)->GetColor().GetA(), 0) << "the frame left behind is cleared";
    EXPECT_FALSE(On(comic, CComics::kNextTag));
    EXPECT_TRUE(On(comic, CComics::kPreviousTag));
    Run(2.5f);
    EXPECT_EQ(comic->GetStepQueue(), nullptr);
    EXPECT_GE(comic->GetFrame(2)->GetColor().GetA(), 254) << "shown (the fade may end a step short of 255)";
    EXPECT_EQ(comic->GetFrame(1)->GetColor().GetA(), 0);
    EXPECT_EQ(ends, 0) << "frames without a time wait for the buttons";
}

TEST_F(ComicsTest, BackToFrameZeroDisablesPrevious) {
    CComics* comic = Start(ComicFile({"0", "0", "0"}, 3));
    Run(1.5f);
    ClickTag(comic, CComics::kNextTag);
    // The pauses let each transition finish before the next click, unlike the test above, which
    // interrupts one.
    Run(1.5f);
    ClickTag(comic, CComics::kPreviousTag);
    EXPECT_EQ(comic->GetCurrentIndex(), 0);
    EXPECT_FALSE(On(comic, CComics::kPreviousTag));
    EXPECT_TRUE(On(comic, CComics::kNextTag));
    EXPECT_EQ(comic->GetShownSubtitle(), strings.GetText("comics_start_1"));
    // A click on the disabled button does not step below the first frame.
    Run(1.5f);
    ClickTag(comic, CComics::kPreviousTag);
    EXPECT_EQ(comic->GetCurrentIndex(), 0);
}

// How the skip question is answered.
struct SSkipCase {
    // Also becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int answer;  // the dialog's button, or -1 for Escape
    bool ends;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const SSkipCase& c, std::ostream* os) { *os << c.name; }

class ComicsSkipTest : public ComicsTest, public ::testing::WithParamInterface<SSkipCase> {};

TEST_P(ComicsSkipTest, TheAnswerEndsTheComicOnceOrLetsItGoOn) {
    const SSkipCase& c = GetParam();
    // After 1.5 s of the first 3 s frame about half is left, so the 3 s spent on the question
    // would move the comic on if the countdown kept running.
    CComics* comic = Start(ComicFile({"3", "3"}, 2));
    Run(1.5f);
    ClickTag(comic, CComics::kSkipTag);
    ASSERT_TRUE(comic->IsAsking());
    EXPECT_EQ(dialog->GetParent(), comic);
    EXPECT_FALSE(On(comic, CComics::kSkipTag));
    const float left = comic->GetTimeLeft();
    Run(3.0f);
    EXPECT_FLOAT_EQ(comic->GetTimeLeft(), left) << "the countdown stands while asking";
    EXPECT_EQ(comic->GetCurrentIndex(), 0);

    // Escape goes in at the scene and has to find its way to the dialog, while the other answers
    // are clicks on the dialog's buttons.
    if (c.answer < 0)
        scene->OnKeyUp(kEscape);
    else
        Click(dialog->GetChildByTag(c.answer, true));
    // Long enough for the dialog to close, and checked before the comic's own fade-out has had its
    // full second, so the volume check below sees an early return of the music.
    Run(0.34f);
    EXPECT_FALSE(comic->IsAsking());
    if (c.ends) {
        EXPECT_FLOAT_EQ(MusicVolume(), kMusicVolume / 100.0f) << "the music comes back at once";
        EXPECT_NE(std::find(sounds.stopped.begin(), sounds.stopped.end(), "voice_0"), sounds.stopped.end());
        // The second frame was never reached, yet its sound is stopped as well: ending goes
        // through all frames, not just the current one.
        EXPECT_NE(std::find(sounds.stopped.begin(), sounds.stopped.end(), "voice_1"), sounds.stopped.end());
        Run(1.0f);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(Live(comic));
        // Longer than what was left of both frames, about 1.5 + 3 = 4.5 s, so a countdown that
        // survived the end would show up here.
        Run(5.0f);
        EXPECT_EQ(ends, 1);
    } else {
        EXPECT_TRUE(On(comic, CComics::kSkipTag));
        // The time left was read while the question was open. Running just past it reaches the
        // second frame if the countdown resumed where it stood.
        Run(left + 0.1f);
        EXPECT_EQ(comic->GetCurrentIndex(), 1) << "the comic goes on where it stood";
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(Live(comic));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ComicsSkipTest,
                         ::testing::Values(SSkipCase{"No", CConfirmWindow::kNoTag, false},
                                           SSkipCase{"Escape", -1, false},
                                           SSkipCase{"Yes", CConfirmWindow::kYesTag, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the stand-still the last frame ends under the open question, and its "yes" then
// reaches a comic that has gone and ends it a second time.
TEST_F(ComicsTest, TheLastFrameWaitsForTheQuestionAndEndsOnce) {
    CComics* comic = Start(ComicFile({"2"}, 1));
    Run(1.5f);
    ClickTag(comic, CComics::kSkipTag);
    // 1.5 + 3 = 4.5 s have now passed for a 2 s frame, and it must still be waiting.
    Run(3.0f);
    EXPECT_FALSE(comic->IsEnding());
    EXPECT_TRUE(Live(comic));
    Click(dialog->GetChildByTag(CConfirmWindow::kYesTag, true));
    Run(2.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Live(comic));
    // The dialog is shared by the whole process, so it must be free for the next one who asks.
    EXPECT_FALSE(dialog->IsBusy());
}

TEST_F(ComicsTest, NothingBehindTheComicGetsInputOrUpdates) {
    const Vector middle(512.0f, 300.0f, 0.0f);
    Frame(scene, 0.02f);
    // Brings the probe's bounds up to date before the press is tested against them.
    behind->UpdateBounds();
    scene->OnMouseDown(middle, 0);
    // The control: without a comic both counters move. Otherwise the zeros at the end would prove
    // nothing.
    ASSERT_GT(Updates(), 0) << "the probe must see the walks without a comic";
    ASSERT_GT(behindEvents, 0);

    Start(ComicFile({"5"}, 1));
    log.clear();
    behindEvents = 0;
    // 50 steps of 0.02 s make 1 s, well inside the frame's 5 s, so the comic covers the scene
    // during the whole loop.
    for (int i = 0; i < 50; ++i) {
        Frame(scene, 0.02f);
        scene->OnMouseMove(middle);
        scene->OnMouseDown(middle, 0);
        scene->OnMouseUp(middle, 0);
        scene->OnKeyDown('A');
        scene->OnKeyUp('A');
    }
    EXPECT_EQ(Updates(), 0);
    EXPECT_EQ(behindEvents, 0);
}

TEST_F(ComicsTest, AComicWithoutImagesEndsAtOnce) {
    CComics* comic = Start("<images/><subtitles/>");
    // Already ending before a single frame has run; the callback and the removal follow with the
    // frames below.
    EXPECT_TRUE(comic->IsEnding());
    Run(1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Live(comic));
    EXPECT_FLOAT_EQ(MusicVolume(), kMusicVolume / 100.0f);
}

TEST_F(ComicsTest, AFrameWithoutItsSubtitleShowsNone) {
    CComics* comic = Start(ComicFile({"0", "0"}, 1));
    Run(1.5f);
    ClickTag(comic, CComics::kNextTag);
    EXPECT_EQ(comic->GetCurrentIndex(), 1);
    // The second frame must clear the text, not keep the first frame's subtitle on screen.
    EXPECT_EQ(comic->GetShownSubtitle(), u"");
}

TEST_F(ComicsTest, TheFrontEndSlotMakesAPlayingComic) {
    CComics::InstallFrontEndSlot();
    CBaseWidget* made = SFrontEndWindows::Get().createComics("xml/comics/start.xml");
    // The slots are emptied straight after use, so they do not carry over into other tests. The
    // comic already made is unaffected.
    SFrontEndWindows::Clear();
    auto* comic = dynamic_cast<CComics*>(made);
    ASSERT_NE(comic, nullptr);
    // The local variable hides the fixture's list of the same name, hence the explicit this.
    this->made.push_back(comic);
    EXPECT_EQ(comic->GetFrameCount(), 3u);
    EXPECT_EQ(comic->GetShownSubtitle(), strings.GetText("comics_start_1"));
    EXPECT_GT(comic->GetTimeLeft(), 0.0f);
    EXPECT_FALSE(comic->IsDisabled());
}

}  // namespace
