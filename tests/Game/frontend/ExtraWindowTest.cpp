// The extras window over the sample layout: paging, the lit finds and the locked tabs, the tracks,
// and the copies into a documents folder of the test's own with a stand-in gsettings.
#include "frontend/ExtraWindow.h"
#include "frontend/StrategyGuideWindow.h"
#include "frontend/FrontEndInstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FakeGsettings.h"
#include "FrontEndWindowTestSupport.h"
#include "core/BasePlayer.h"
#include "core/StringUtils.h"
#include "gameplay/ConfirmWindow.h"
#include "platform/Wallpaper.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

namespace front_end_test {
namespace {

namespace fs = std::filesystem;
using QVX::stratum::ui::CButtonWidget;

// Drives the one shared extras window with clicks and frames, and judges it by widget state,
// recorded sounds, captured stdout and the files left on disk. SetUp prepares a home folder, the
// item totals and two volumes; Open then fetches the window, so config must be written before that
// call. Close and Reopen work on the same instance. Dialogs come through the process-wide
// CConfirmWindow, so tests check whose it is, and TearDown answers what is left before the window
// and then the base fixture's services go.
class ExtraWindowTest : public FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        // The folder has to exist even in tests that copy nothing, because DocumentFiles walks it
        // and the directory iterator throws on a missing path.
        fs::create_directories(home.Path() / "Documents");
        // These totals come back in the count texts: one sticker found reads "Found 1 of 9", three
        // collection items "Found 3 of 12".
        app.GetConfigStore().SetInt("lux_stickers_count", 9);
        app.GetConfigStore().SetInt("lux_collection_count", 12);
        // The two volumes differ so that a group given the wrong one shows: 60 becomes 0.6 and 40
        // becomes 0.4 in the sound groups.
        profile->SetMusicVolume(60.0f);
        profile->SetSoundVolume(40.0f);
    }
    void TearDown() override {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        // Answering one dialog can bring up another, as Yes to a wallpaper does, hence the loop;
        // four rounds bound it, so a dialog that stays busy can't hang the run. Mode 0 is answered
        // with OK and other modes with No, which starts no further copying. A dialog that is busy
        // but not shown just gets more frames.
        for (int i = 0; i < 4 && dialog->IsBusy(); ++i) {
            if (dialog->IsShown()) Answer(dialog->GetMode() == 0 ? CConfirmWindow::kOkTag : CConfirmWindow::kNoTag);
            Run(0.5f);
        }
        // The window goes while the base fixture's services are still installed. The opener is
        // static and a test's lambda captures locals by reference, so it must not outlive the
        // test.
        CExtraWindow::ReleaseShared();
        CExtraWindow::SetGuideOpener(nullptr);
        FrontEndWindowTest::TearDown();
    }
    // The save folder is read once, when the window is made.
    void Open(const char* saveFolder = nullptr) {
        // With no folder given the key stays unset, and copies then land directly in Documents.
        if (saveFolder) app.GetConfigStore().SetString(CExtraWindow::kSaveFolderKey, saveFolder);
        extra = CExtraWindow::GetInstance();
        Reopen();
    }
    // Puts the same instance back under the root, so widget pointers a test took before Close
    // still serve afterwards.
    void Reopen() {
        scenes->GetRoot()->AddChild(extra);
        extra->Show();
        Run(0.3f);
    }
    void Close() {
        Click(extra->GetChildByTag(CExtraWindow::kCloseTag, true));
        Run(0.3f);
    }
    CBaseWidget* Widget(int tag) { return extra->GetChildByTag(tag, true); }
    CButtonWidget* Button(int tag) { return dynamic_cast<CButtonWidget*>(Widget(tag)); }
    // Judges by the picture, not a flag: the button is disabled when its current image is its
    // disabled image. A null pointer, a widget that is no button or a button without an image
    // counts as not disabled.
    static bool Disabled(CBaseWidget* widget) {
        auto* button = dynamic_cast<CButtonWidget*>(widget);
        return button && button->GetCurrentImage() && button->GetCurrentImage() == button->GetDisabledImage();
    }
    // Pages are tagged from 1 inside their section, while SetWallpaper counts its buttons from 0.
    CBaseWidget* Page(int section, int page) { return extra->GetSection(section)->GetChildByTag(page, true); }
    // Joins the direct children of the pages in page order, so an index runs on across page
    // breaks.
    std::vector<CBaseWidget*> Items(int section) {
        std::vector<CBaseWidget*> items;
        for (int p = 1; p <= extra->GetPageCount(section); ++p)
            for (CBaseWidget* item : Page(section, p)->GetChildren()) items.push_back(item);
        return items;
    }
    CButtonWidget* Track(int n) {
        return dynamic_cast<CButtonWidget*>(
            extra->GetSection(CExtraWindow::kMusicTag)->GetChildByName("lux_track_" + std::to_string(n), true));
    }
    // The start value of -1 lies outside the volume range, so a group the service leaves unwritten
    // can't pass for a silent one.
    float GroupVolume(const char* group) {
        float v = -1.0f;
        sounds.GetGroupVolume(group, v);
        return v;
    }
    // The dialog is shared by all windows; the parent check ties it to the extras window.
    bool DialogShownHere() {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        return dialog->IsShown() && dialog->GetParent() == extra;
    }
    std::u16string DialogText(int tag) { return TextOf(CConfirmWindow::GetShared(), tag); }
    // The first run, 0.3 / 0.02 = 15 frames, lets the dialog settle before the click. The second,
    // 25 frames, lets it close and any follow-up dialog appear, so a caller can check the next one
    // at once.
    void Answer(int tag) {
        Run(0.3f);
        Click(CConfirmWindow::GetShared()->GetChildByTag(tag, true));
        Run(0.5f);
    }
    fs::path Documents() const { return home.Path() / "Documents"; }
    // Reads the resource a copy is made from, so that tests compare whole contents and not just
    // names.
    static std::string Generated(const std::string& path) {
        return ReadWholeFile(fs::path(MORVANE_GENERATED_DIR) / path);
    }
    // Gives paths relative to the folder, sorted because directory iteration has no set order.
    // Directories are left out, so an empty save folder doesn't show in the list.
    std::vector<std::string> DocumentFiles(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir home;
    // Members are built in declaration order, so home must stay above the two variables that take
    // their value from its path.
    ScopedEnv homeEnv {"HOME", home.Path().string()};
    // No user-dirs.dirs: the documents folder is ~/Documents.
    ScopedEnv configEnv {"XDG_CONFIG_HOME", (home.Path() / ".config").string()};
    FakeGsettings gsettings;
    // Null until Open. The fixture doesn't own it: it is the shared instance, which TearDown
    // releases.
    CExtraWindow* extra = nullptr;
};

// ---- paging ----

TEST_F(ExtraWindowTest, TheCounterReadsPageOfCountAndTheArrowsStopAtTheEnds) {
    Open();
    EXPECT_EQ(extra->GetCurrentSection(), extra->GetSection(CExtraWindow::kWallpapersTag));
    EXPECT_EQ(TextOf(extra, CExtraWindow::kCounterTag), u"1/2");
    EXPECT_TRUE(Disabled(Widget(CExtraWindow::kPrevTag)));
    EXPECT_FALSE(Disabled(Widget(CExtraWindow::kNextTag)));
    EXPECT_EQ(TextOf(extra, CExtraWindow::kTitleTag), u"Wallpapers");

    Click(Widget(CExtraWindow::kNextTag));
    EXPECT_EQ(TextOf(extra, CExtraWindow::kCounterTag), u"2/2");
    EXPECT_FALSE(Page(CExtraWindow::kWallpapersTag, 1)->IsVisible());
    EXPECT_TRUE(Page(CExtraWindow::kWallpapersTag, 2)->IsVisible());
    EXPECT_TRUE(Disabled(Widget(CExtraWindow::kNextTag)));
    EXPECT_FALSE(Disabled(Widget(CExtraWindow::kPrevTag)));
    // A click on the disabled arrow, and a stray call past the end, stay on the last page.
    Click(Widget(CExtraWindow::kNextTag));
    // Calling the handler directly goes round the disabled button, so the limit at page 2 has to
    // hold in OnNextPage itself.
    extra->OnNextPage(Widget(CExtraWindow::kNextTag), QVX::stratum::ui::ButtonEvent_Clicked);
    EXPECT_EQ(extra->GetPage(CExtraWindow::kWallpapersTag), 2);
    EXPECT_TRUE(Page(CExtraWindow::kWallpapersTag, 2)->IsVisible());

    // Each section keeps its own page; the music section has neither arrows nor counter.
    Click(Widget(104));
    EXPECT_EQ(TextOf(extra, CExtraWindow::kCounterTag), u"1/3");
    EXPECT_EQ(TextOf(extra, CExtraWindow::kTitleTag), u"Concept art");
    EXPECT_TRUE(Disabled(Widget(104)));
    EXPECT_FALSE(extra->GetSection(CExtraWindow::kWallpapersTag)->IsVisible());
    // Tag 102 is the music tab, as 101 is the wallpapers', 104 the concept art's and 105 the
    // biographies'.
    Click(Widget(102));
    EXPECT_FALSE(Widget(CExtraWindow::kPrevTag)->IsVisible());
    EXPECT_FALSE(Widget(CExtraWindow::kNextTag)->IsVisible());
    EXPECT_FALSE(Widget(CExtraWindow::kCounterTag)->IsVisible());
    // The wallpapers were left on page 2 before two other sections were opened, so coming back
    // must read "2/2" and not start over.
    Click(Widget(101));
    EXPECT_TRUE(Widget(CExtraWindow::kCounterTag)->IsVisible());
    EXPECT_EQ(TextOf(extra, CExtraWindow::kCounterTag), u"2/2");
    EXPECT_FALSE(Disabled(Widget(104)));
}

TEST_F(ExtraWindowTest, TheBiographiesTitleNamesThePagesCharacter) {
    Open();
    Click(Widget(105));
    // Here the title follows the page, through the key lux_bio_name_ plus the page number, where
    // the wallpapers and the concept art have a title for the whole section.
    EXPECT_EQ(TextOf(extra, CExtraWindow::kTitleTag), strings.GetText("lux_bio_name_1"));
    Click(Widget(CExtraWindow::kNextTag));
    EXPECT_EQ(TextOf(extra, CExtraWindow::kTitleTag), strings.GetText("lux_bio_name_2"));
    EXPECT_EQ(TextOf(extra, CExtraWindow::kCounterTag), u"2/3");
}

// ---- finds and locked tabs ----

TEST_F(ExtraWindowTest, TheStickersTabIsLockedUntilAStickerIsFoundAndOnlyThenSaysSo) {
    Open();
    CBaseWidget* tab = Widget(CExtraWindow::kStickersTabTag);
    EXPECT_TRUE(Disabled(tab));
    EXPECT_TRUE(tab->GetChildByTag(CExtraWindow::kLockMarkTag, false)->IsVisible());
    // The disabled picture doesn't swallow this click: a locked tab answers with a dialog that
    // explains the lock, and the open section stays where it was.
    Click(tab);
    ASSERT_TRUE(DialogShownHere());
    EXPECT_EQ(DialogText(CConfirmWindow::kTitleTag), strings.GetText("dialog_blocked_stickers_title"));
    EXPECT_EQ(DialogText(CConfirmWindow::kTextTag), strings.GetText("dialog_blocked_stickers_description"));
    EXPECT_EQ(extra->GetCurrentSection(), extra->GetSection(CExtraWindow::kWallpapersTag));
    Answer(CConfirmWindow::kOkTag);

    // The find is added while the window is open, and the tab is read only after closing and
    // showing it again, so the test asks nothing of an open window.
    profile->AddFoundSticker("sticker_owl");
    Close();
    Reopen();
    EXPECT_FALSE(Disabled(tab));
    EXPECT_FALSE(tab->GetChildByTag(CExtraWindow::kLockMarkTag, false)->IsVisible());
    Click(tab);
    EXPECT_EQ(extra->GetCurrentSection(), extra->GetSection(CExtraWindow::kStickersTag));
    EXPECT_EQ(TextOf(extra->GetSection(CExtraWindow::kStickersTag), CExtraWindow::kCountTextTag), u"Found 1 of 9");
    for (CBaseWidget* item : Items(CExtraWindow::kStickersTag)) {
        // Stickers light by identity: the item whose widget name equals the found id turns white
        // and the others keep the dark tint. The collection test below goes by count instead.
        const bool owl = item->GetName() == "sticker_owl";
        EXPECT_EQ(item->GetColor().GetPackedColor(), owl ? 0xFFFFFFFFu : 0x96000000u) << item->GetName();
    }
    // Now disabled as the open section's tab: a click on it is no blocked one.
    EXPECT_TRUE(Disabled(tab));
    // The tab looks disabled as it did when locked, but now because its section is open. The two
    // cases must stay apart, or this click would raise the blocked dialog again.
    Click(tab);
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsBusy());
}

TEST_F(ExtraWindowTest, ThreeFoundCollectionItemsLightTheFirstThreeWhicheverWereFound) {
    for (const char* id : {"collection_candle", "collection_ring", "collection_horn"}) profile->AddFoundCollectionItem(id);
    Open();
    EXPECT_FALSE(Disabled(Widget(CExtraWindow::kCollectionTabTag)));
    // The section's tab is never clicked here, so the colours and the count text must be ready
    // once the window is shown.
    const std::vector<CBaseWidget*> items = Items(CExtraWindow::kCollectionTag);
    ASSERT_EQ(items.size(), 12u);
    // One letter per item makes a failure readable at a glance. Three finds give three x in page
    // order, whatever their ids.
    std::string lit;
    for (CBaseWidget* item : items) lit += item->GetColor().GetPackedColor() == 0xFFFFFFFFu ? 'x' : '-';
    EXPECT_EQ(lit, "xxx---------");
    EXPECT_EQ(items[4]->GetColor().GetPackedColor(), 0x96000000u);
    EXPECT_EQ(TextOf(extra->GetSection(CExtraWindow::kCollectionTag), CExtraWindow::kCountTextTag), u"Found 3 of 12");
    // No sticker was found: that tab stays locked beside the open collection.
    EXPECT_TRUE(Disabled(Widget(CExtraWindow::kStickersTabTag)));
}

// ---- sound and tracks ----

TEST_F(ExtraWindowTest, TracksPlaySwitchAndStopAndOnlyTheLuxGroupIsHeardWhileOpen) {
    Open();
    // The lux group takes the profile's music volume, 60 / 100 = 0.6, while the other two fall
    // silent. Close turns this round: lux goes to 0, music to 0.6 and sounds to 0.4.
    EXPECT_FLOAT_EQ(GroupVolume("lux"), 0.6f);
    EXPECT_FLOAT_EQ(GroupVolume("music"), 0.0f);
    EXPECT_FLOAT_EQ(GroupVolume("sounds"), 0.0f);
    Click(Widget(102));
    // Drops what was recorded before the tracks are clicked, so the counts below start from here.
    // The stopped list isn't cleared and must match in full.
    sounds.played.clear();
    Click(Track(1));
    EXPECT_EQ(extra->GetPlayingTrack(), Track(1));
    EXPECT_EQ(Track(1)->GetNormalImage()->GetTexturePath(), std::string(CExtraWindow::kStopFaces) + "normal.png");
    Click(Track(2));
    // Starting track 2 stops track 1 first. The second click on track 2 only stops it, and Close
    // stops track 3, which gives the order 1, 2, 3 checked below.
    EXPECT_EQ(sounds.stopped, std::vector<std::string>({"lux_track_1"}));
    EXPECT_EQ(Track(1)->GetNormalImage()->GetTexturePath(), std::string(CExtraWindow::kPlayFaces) + "normal.png");
    Click(Track(2));
    EXPECT_EQ(extra->GetPlayingTrack(), nullptr);
    Click(Track(3));
    // Four clicks make three starts, since the second click on track 2 is a stop.
    EXPECT_EQ(Played("lux_track_1") + Played("lux_track_2") + Played("lux_track_3"), 3);

    Close();
    EXPECT_EQ(sounds.stopped, std::vector<std::string>({"lux_track_1", "lux_track_2", "lux_track_3"}));
    EXPECT_EQ(extra->GetPlayingTrack(), nullptr);
    EXPECT_FLOAT_EQ(GroupVolume("lux"), 0.0f);
    EXPECT_FLOAT_EQ(GroupVolume("music"), 0.6f);
    EXPECT_FLOAT_EQ(GroupVolume("sounds"), 0.4f);
    Reopen();
    // No click on tab 102 comes first: the test relies on the music section still being open. The
    // track was stopped by Close, so this click starts it afresh, its second start.
    Click(Track(3));
    EXPECT_EQ(Played("lux_track_3"), 2);
    EXPECT_EQ(extra->GetPlayingTrack(), Track(3));
}

// ---- copies ----

struct SWallpaperCase {
    const char* name;
    // Null leaves the config key unset.
    const char* saveFolder;
    // Relative to Documents, with the save folder in front when there is one.
    const char* expectedFile;
    // What the closing dialog must mention: the file when it lies straight in Documents, otherwise
    // the folder.
    const char* namedInDialog;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const SWallpaperCase& c) { return out << c.name; }

class ExtraWallpaperTest : public ExtraWindowTest, public ::testing::WithParamInterface<SWallpaperCase> {};

// Follows the whole path of one button: the click asks first, Yes makes the copy and hands it to
// gsettings, and a second dialog reports the result.
TEST_P(ExtraWallpaperTest, TheWallpaperIsCopiedSetAndNamedInTheDialog) {
    const SWallpaperCase& c = GetParam();
    Open(c.saveFolder);
    // The capture spans the click and the answer, because the copying is done after Yes.
    testing::internal::CaptureStdout();
    Click(extra->GetSection(CExtraWindow::kWallpapersTag)->GetChildByTag(CExtraWindow::kSecondWallpaperTag, true));
    ASSERT_TRUE(DialogShownHere());
    EXPECT_EQ(DialogText(CConfirmWindow::kTitleTag), strings.GetText("dialog_lux_wallpaper_title"));
    Answer(CConfirmWindow::kYesTag);
    const std::string out = testing::internal::GetCapturedStdout();

    const fs::path copy = Documents() / c.expectedFile;
    // Comparing the full list also proves that no second file was left behind.
    EXPECT_EQ(DocumentFiles(Documents()), std::vector<std::string>({c.expectedFile}));
    EXPECT_EQ(ReadWholeFile(copy), Generated("images/lux/wallpapers/result/wallpaper_2.png"));
    EXPECT_NE(out.find("Wallpaper changed!"), std::string::npos) << out;
    EXPECT_NE(gsettings.Calls().find("picture-uri\n" + QVX::platform::FileUri(copy.string()) + "\n"), std::string::npos);
    ASSERT_TRUE(DialogShownHere());
    EXPECT_EQ(DialogText(CConfirmWindow::kTitleTag), strings.GetText("lux_dialog_ca_wallpaper_set_title"));
    EXPECT_NE(DialogText(CConfirmWindow::kTextTag).find(QVX::Utf8ToUtf16(c.namedInDialog)), std::u16string::npos);
}

// The last argument names each case in the test's name, where GoogleTest takes only letters,
// digits and underscores, each name once.
INSTANTIATE_TEST_SUITE_P(
    SaveFolders, ExtraWallpaperTest,
    ::testing::Values(SWallpaperCase {"StraightIntoDocuments", nullptr, "wallpaper_2.png", "wallpaper_2.png"},
                      SWallpaperCase {"IntoTheSaveFolder", "Morvane Extras", "Morvane Extras/wallpaper_2.png",
                                      "Morvane Extras"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtraWindowTest, AFileAlreadyInTheDocumentsIsKeptAndTheCopyTakesANumberedName) {
    const std::string mine = "the player's own picture";
    // Both the plain name and the first numbered one are taken, so the copy has to go on to " (2)"
    // and leave the two files as they are.
    home.Write("Documents/concept_1.png", mine);
    home.Write("Documents/concept_1 (1).png", mine);
    Open();
    Click(Widget(104));
    testing::internal::CaptureStdout();
    Click(extra->GetSection(CExtraWindow::kConceptsTag)->GetChildByTag(CExtraWindow::kSaveTag, true));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadWholeFile(Documents() / "concept_1.png"), mine);
    EXPECT_EQ(ReadWholeFile(Documents() / "concept_1 (1).png"), mine);
    EXPECT_EQ(ReadWholeFile(Documents() / "concept_1 (2).png"), Generated("images/lux/concepts/result/concept_1.png"));
    EXPECT_NE(out.find("concept_1 (2).png"), std::string::npos) << out;
    EXPECT_NE(out.find("Concept copied!"), std::string::npos) << out;
    ASSERT_TRUE(DialogShownHere());
    EXPECT_EQ(DialogText(CConfirmWindow::kTitleTag), strings.GetText("lux_dialog_ca_save_title"));
    EXPECT_NE(DialogText(CConfirmWindow::kTextTag).find(u"concept_1 (2).png"), std::u16string::npos);
}

struct SRefusedCase {
    const char* name;
    const char* fileName;
};
std::ostream& operator<<(std::ostream& out, const SRefusedCase& c) { return out << c.name; }

class ExtraRefusedNameTest : public ExtraWindowTest, public ::testing::WithParamInterface<SRefusedCase> {};

TEST_P(ExtraRefusedNameTest, ANameThatIsAPathCopiesNothingAnywhere) {
    Open("Saved");
    // A page's widget name is its file list, split at '|', and the button index picks the entry.
    // Button 0 therefore gets the case's name here.
    Page(CExtraWindow::kWallpapersTag, 1)->SetName(std::string(GetParam().fileName) + "|wallpaper_2.png");
    testing::internal::CaptureStdout();
    // The direct call skips the question, so any busy dialog at the end would be a report of
    // success.
    extra->SetWallpaper(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("is refused"), std::string::npos) << out;
    EXPECT_NE(out.find("Can't copy wallpaper!"), std::string::npos) << out;
    // Looks through the whole home, not only Documents: from Documents/Saved the name
    // "../../wallpaper_1.png" would end up in the home folder itself.
    EXPECT_EQ(DocumentFiles(home.Path()), std::vector<std::string>());
    EXPECT_EQ(gsettings.Calls(), "");
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsBusy());
}

// A name is refused for being a path, not just for leaving the folder: "Saved/wallpaper_1.png"
// would stay below it and is refused as well.
INSTANTIATE_TEST_SUITE_P(Names, ExtraRefusedNameTest,
                         ::testing::Values(SRefusedCase {"ClimbsOut", "../../wallpaper_1.png"},
                                           SRefusedCase {"IntoASubFolder", "Saved/wallpaper_1.png"},
                                           SRefusedCase {"Absolute", "/tmp/wallpaper_1.png"},
                                           SRefusedCase {"Backslashes", "..\\wallpaper_1.png"},
                                           SRefusedCase {"DotDot", ".."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtraWindowTest, AWallpaperPageNamingOneFileCopiesNothingForTheSecondButton) {
    Open();
    // The bar with nothing after it adds no entry, so the list counts one file and index 1, the
    // second button, finds none.
    Page(CExtraWindow::kWallpapersTag, 1)->SetName("wallpaper_1.png|");
    testing::internal::CaptureStdout();
    extra->SetWallpaper(1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("names 1 files, none for button 1"), std::string::npos) << out;
    EXPECT_EQ(DocumentFiles(Documents()), std::vector<std::string>());
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsBusy());
}

TEST_F(ExtraWindowTest, AWallpaperGsettingsRefusesIsCopiedButNotReportedAsSet) {
    // The copy comes before the gsettings call, so a failing exit code leaves wallpaper_1.png in
    // Documents but brings neither the success line nor a dialog.
    gsettings.SetExitCode(1);
    Open();
    testing::internal::CaptureStdout();
    extra->SetWallpaper(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Can't set wallpaper!"), std::string::npos) << out;
    EXPECT_EQ(out.find("Wallpaper changed!"), std::string::npos) << out;
    EXPECT_EQ(DocumentFiles(Documents()), std::vector<std::string>({"wallpaper_1.png"}));
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsBusy());
}

TEST_F(ExtraWindowTest, SavingTheTracksSaysSoOnlyWhenEveryCopySucceeded) {
    Open("Tracks");
    Click(Widget(102));
    CBaseWidget* save = extra->GetSection(CExtraWindow::kMusicTag)->GetChildByTag(CExtraWindow::kSaveTag, true);
    testing::internal::CaptureStdout();
    Click(save);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(DocumentFiles(Documents()),
              std::vector<std::string>({"Tracks/lux_track_1.ogg", "Tracks/lux_track_2.ogg", "Tracks/lux_track_3.ogg"}));
    EXPECT_EQ(ReadWholeFile(Documents() / "Tracks/lux_track_3.ogg"),
              Generated("images/lux/tracks/result/lux_track_3.ogg"));
    ASSERT_TRUE(DialogShownHere());
    EXPECT_EQ(DialogText(CConfirmWindow::kTitleTag), strings.GetText("lux_dialog_ca_sounds_title"));
    EXPECT_NE(DialogText(CConfirmWindow::kTextTag).find(u"Tracks"), std::u16string::npos);
    // The dialog has to be gone before the second click, both for the click to reach the button
    // and for the final busy check to mean anything.
    Answer(CConfirmWindow::kOkTag);

    // The section's name lists the tracks just as a page's lists wallpapers. The first entry
    // copies and the second has no file, so both messages appear and the dialog stays away.
    extra->GetSection(CExtraWindow::kMusicTag)->SetName("lux_track_1.ogg|no_such_track.ogg");
    testing::internal::CaptureStdout();
    Click(save);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Concept copied!"), std::string::npos) << out;
    EXPECT_NE(out.find("Can't copy concept!"), std::string::npos) << out;
    EXPECT_FALSE(CConfirmWindow::GetShared()->IsBusy());
    // The first track went beside the earlier copy, which stays as it was.
    EXPECT_TRUE(fs::exists(Documents() / "Tracks/lux_track_1 (1).ogg"));
}

// ---- the guide ----

TEST_F(ExtraWindowTest, TheGuideButtonOpensTheGuideAtLevelOneOrThroughTheGuidesOwnOpener) {
    std::vector<std::string> asked;
    // Writes each call down as a short text: "extras 1" means the extras window as parent, level 1
    // and the lux flag off. It captures locals, and the base TearDown clears the hook.
    SFrontEndWindows::Get().openGuide = [&](CBaseWidget* parent, int32_t level, bool lux) {
        asked.push_back((parent == extra ? "extras " : "other ") + std::to_string(level) + (lux ? " lux" : ""));
    };
    Open();
    Click(Widget(CExtraWindow::kGuideTag));
    EXPECT_EQ(asked, std::vector<std::string>({"extras 1"}));
    int opened = 0;
    // An opener set on the window takes the place of the general hook, so the asked list stays at
    // its one entry.
    CExtraWindow::SetGuideOpener([&](CExtraWindow* from) { opened += from == extra; });
    Click(Widget(CExtraWindow::kGuideTag));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ExtraWindowTest, InstalledTheGuideOpensBesideTheExtrasAndHidesThemUntilItCloses) {
    InstallFrontEndWindows();
    Open();
    Click(Widget(CExtraWindow::kGuideTag));
    Run(0.1f);
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    // The guide is a sibling of the extras, not a child, so hiding them doesn't take the guide
    // along.
    EXPECT_EQ(guide->GetParent(), extra->GetParent());
    EXPECT_TRUE(guide->IsShown());
    EXPECT_FALSE(extra->IsVisible());
    guide->Hide();
    Run(0.5f);
    EXPECT_TRUE(extra->IsVisible());
    // Neither TearDown releases the guide or its factory, so the test does it here to keep them
    // from the next one.
    CStrategyGuideWindow::ReleaseShared();
    CStrategyGuideWindow::SetCollectiblesFactory(nullptr);
    SFrontEndWindows::Clear();
}

}  // namespace
}  // namespace front_end_test
