// The profile list and the name entry over a plain scene: the forced first profile, the name
// checks, choosing, deleting, what closing applies, and what reaches the disk.
#include "frontend/PlayersWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "ProfileWindowsSupport.h"
#include "core/InputManager.h"
#include "core/StringUtils.h"
#include "frontend/AddPlayerWindow.h"
#include "ui/InputTextWidget.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

// Clicks through the profile list and its name entry and compares the rows on screen with the
// players manager and the saved files. Profiles made before Open appear in the list at once. Those
// added later go through the shared add-player window, which Enter fills and confirms. Deleting
// goes through the shared confirm dialog. Asking by tag keeps the tests independent of where the
// layout places things.
class PlayersWindowTest : public ProfileWindowsTest {
protected:
    void TearDown() override {
        if (window) {
            // The window is taken off its parent before it is destroyed, and all of this precedes
            // the base tear-down. A test that never called Open has no window to remove.
            if (window->GetParent()) window->GetParent()->RemoveChild(window);
            window->SetPersistent(false);
            window->Destroy();
        }
        ProfileWindowsTest::TearDown();
    }
    // Made (its Init rebuilds the list), placed on the scene and shown.
    void Open() {
        window = CPlayersWindow::Create();
        window->SetScenesManager(scenes);
        scene->AddChild(window);
        window->Show();
        Run(0.4f);
    }
    CBaseWidget* Part(int tag) { return window->GetChildByTag(tag, true); }
    // Row tags are consecutive, so slot 2 is found at kFirstRowTag + 2.
    CBaseWidget* Row(int slot) { return Part(CPlayersWindow::kFirstRowTag + slot); }
    std::u16string RowName(int slot) {
        auto* name = dynamic_cast<QVX::stratum::ui::CTextWidget*>(Row(slot)->GetChildByTag(CPlayersWindow::kNameTag, false));
        // The question mark stands for a row without a name widget and so cannot be taken for an
        // empty name.
        return name ? name->GetText() : u"?";
    }
    std::vector<std::u16string> ShownNames() {
        std::vector<std::u16string> names;
        // Goes over the eight rows of the layout in slot order and skips hidden ones, so the
        // result also shows the order of the profiles.
        for (int slot = 0; slot < 8; ++slot)
            if (Row(slot)->IsVisible()) names.push_back(RowName(slot));
        return names;
    }
    CAddPlayerWindow* Add() { return CAddPlayerWindow::GetShared(); }
    // Types the name into the open add-player window and presses OK.
    void Enter(const std::u16string& name) {
        // Sets the whole text at once instead of sending keys; typing character by character has
        // its own test.
        Add()->GetEntry()->SetText(name);
        Click(Add()->GetChildByTag(CAddPlayerWindow::kOkTag, true));
    }
    // The button is either Add or Rename, since both open the same entry window.
    void OpenAddWith(int button, const std::u16string& name) {
        Click(Part(button));
        ASSERT_TRUE(Add()->IsShown());
        Enter(name);
    }
    void ConfirmDelete() {
        Click(Part(CPlayersWindow::kDeleteTag));
        // Checks which dialog is up before pressing Yes, because the confirm window is shared with
        // the other messages.
        ASSERT_EQ(DialogTitle(), Text("dialog_delete_player_title"));
        Click(CConfirmWindow::GetShared()->GetChildByTag(CConfirmWindow::kYesTag, true));
    }
    std::string PlayersFile() { return ReadWholeFile(QVX::Utf16ToUtf8(Players().GetPlayersFilePath())); }

    CPlayersWindow* window = nullptr;
};

TEST_F(PlayersWindowTest, WithoutAProfileOnlyTheAddIsOpenAndItOpensAtOnce) {
    Open();
    // With no profile there is nothing to rename or delete, and the list may not be closed either,
    // so Add is the only way on.
    for (int tag : {CPlayersWindow::kCloseTag, CPlayersWindow::kRenameTag, CPlayersWindow::kDeleteTag})
        EXPECT_TRUE(Disabled(Part(tag))) << tag;
    EXPECT_FALSE(Disabled(Part(CPlayersWindow::kAddTag)));
    EXPECT_TRUE(ShownNames().empty());
    EXPECT_EQ(Add()->GetParent(), scene);
    EXPECT_TRUE(Add()->IsShown());
    EXPECT_FALSE(Add()->IsRenameMode());
    EXPECT_EQ(Add()->GetTitle()->GetText(), Text("add_player_title"));
    EXPECT_TRUE(Add()->GetEntry()->IsFocused());
    EXPECT_EQ(systemCursorHidden, 1);

    // Escape may close the entry, never the list.
    Escape();
    EXPECT_TRUE(window->IsShown());
    // Either outcome of Escape is accepted. If the entry closed, Add opens it again for the name
    // below.
    if (!Add()->IsShown()) Click(Part(CPlayersWindow::kAddTag));

    Enter(u"Anna");
    EXPECT_FALSE(Add()->IsShown());
    EXPECT_EQ(Players().GetCreatedCount(), 1);
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Anna"});
    for (int tag : {CPlayersWindow::kCloseTag, CPlayersWindow::kAddTag, CPlayersWindow::kRenameTag,
                    CPlayersWindow::kDeleteTag})
        EXPECT_FALSE(Disabled(Part(tag))) << tag;
    // Now that a profile exists, the same key does close the list.
    Escape();
    EXPECT_FALSE(window->IsShown());
}

TEST_F(PlayersWindowTest, TheEntryTakesTheLayoutsMaskAndLength) {
    Open();
    QVX::stratum::ui::CInputTextWidget* entry = Add()->GetEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetMask(), Text("player_name_mask"));
    EXPECT_EQ(entry->GetMaxSymbols(), 12);
    QVX::CInputManager& input = app.GetInput();
    // Ten characters are typed and seven stay: the mask drops the hyphen, the space and the
    // exclamation mark. Seven is below the limit of 12, so the length plays no part in the result.
    for (char16_t c : std::u16string(u"Жo-ra 7ёЁ!")) {
        input.BeginKeyPress();
        input.SetInputChar(c);
        // The entry takes its character from the input manager, set just before; the key code
        // tells only a space (32) from any other key (65).
        scenes->GetRoot()->OnKeyDown(c == u' ' ? 32 : 65);
    }
    EXPECT_EQ(entry->GetText(), u"Жora7ёЁ");
}

TEST_F(PlayersWindowTest, AFullListDisablesAdd) {
    // Makes P0 to P7, eight different names that fill every slot.
    for (int i = 0; i < 8; ++i) Make(u"P" + std::u16string(1, char16_t(u'0' + i)));
    Open();
    EXPECT_TRUE(Disabled(Part(CPlayersWindow::kAddTag)));
    EXPECT_EQ(ShownNames().size(), 8u);
    EXPECT_FALSE(Add()->IsShown());
}

// A name typed into the entry, for a new profile or as the current one's new name.
struct SNameCase {
    const char* name;
    bool rename;
    std::u16string typed;
    const char* dialogTitle;  // empty: accepted
};

// Found by the test framework through the argument's type, so failures show the case name.
void PrintTo(const SNameCase& c, std::ostream* os) { *os << c.name; }

class PlayersWindowNameTest : public PlayersWindowTest, public ::testing::WithParamInterface<SNameCase> {};

// Each case starts with Anna and Boris, of whom the one made last is current. A refused name must
// leave count, current profile and typed text as they were; an accepted one must show in the list.
TEST_P(PlayersWindowNameTest, EmptyAndTakenNamesAreExplainedAndNothingChanges) {
    const SNameCase& c = GetParam();
    Make(u"Anna");
    Make(u"Boris");  // current
    Open();
    OpenAddWith(c.rename ? CPlayersWindow::kRenameTag : CPlayersWindow::kAddTag, c.typed);
    // An empty title marks a case where the name is accepted and no dialog may appear.
    if (*c.dialogTitle) {
        EXPECT_EQ(DialogTitle(), Text(c.dialogTitle));
        // The message lies over the entry, which stays open with the typed text so that the player
        // can correct it.
        EXPECT_EQ(CConfirmWindow::GetShared()->GetParent(), Add());
        EXPECT_TRUE(Add()->IsShown());
        EXPECT_EQ(Add()->GetEntry()->GetText(), c.typed);
        EXPECT_EQ(Players().GetCreatedCount(), 2);
        EXPECT_EQ(Current()->GetName(), u"Boris");
        return;
    }
    EXPECT_EQ(DialogTitle(), u"");
    EXPECT_FALSE(Add()->IsShown());
    // Renaming keeps the two profiles and adding makes a third, which also becomes current: Clara
    // ends up at index 2.
    EXPECT_EQ(Players().GetCreatedCount(), c.rename ? 2 : 3);
    EXPECT_EQ(Current()->GetName(), c.typed);
    EXPECT_EQ(RowName(Players().GetCurrentIndex()), c.typed);
}

// Names are compared without regard to case, so "aNNA" collides with Anna. A rename leaves out the
// profile being renamed, so Boris may become "BORIS" but not "anna".
INSTANTIATE_TEST_SUITE_P(
    Names, PlayersWindowNameTest,
    ::testing::Values(SNameCase{"AddEmpty", false, u"", "dialog_empty_name_title"},
                      SNameCase{"AddOtherCase", false, u"aNNA", "dialog_duplicate_name_title"},
                      SNameCase{"AddNew", false, u"Clara", ""},
                      SNameCase{"RenameOwnNameOtherCase", true, u"BORIS", ""},
                      SNameCase{"RenameToOthersName", true, u"anna", "dialog_duplicate_name_title"},
                      SNameCase{"RenameEmpty", true, u"", "dialog_empty_name_title"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayersWindowTest, RenameOpensWithTheCurrentNameAndTheCaretAtItsEnd) {
    Make(u"Anna");
    Open();
    Click(Part(CPlayersWindow::kRenameTag));
    EXPECT_TRUE(Add()->IsRenameMode());
    EXPECT_EQ(Add()->GetTitle()->GetText(), Text("edit_player_title"));
    EXPECT_EQ(Add()->GetEntry()->GetText(), u"Anna");
    // Four is the length of "Anna": the caret stands behind the last letter, ready for more
    // typing.
    EXPECT_EQ(Add()->GetEntry()->GetCaretIndex(), 4);
    Click(Add()->GetChildByTag(CAddPlayerWindow::kCancelTag, true));
    EXPECT_FALSE(Add()->IsShown());
    // Closing takes the shared entry off the scene as well as hiding it.
    EXPECT_EQ(Add()->GetParent(), nullptr);
}

TEST_F(PlayersWindowTest, DeletingTheCurrentProfileMovesTheIndex) {
    Make(u"Anna");
    Make(u"Boris");
    Make(u"Clara");  // current, the last
    Open();
    ConfirmDelete();
    EXPECT_EQ(Players().GetCreatedCount(), 2);
    // Index 2 no longer exists among two profiles, so the current one becomes the new last, index
    // 1. The rows are drawn again with the stronger marking on Boris.
    EXPECT_EQ(Players().GetCurrentIndex(), 1);
    EXPECT_EQ(Current()->GetName(), u"Boris");
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Anna", u"Boris"}));
    EXPECT_EQ(Row(1)->GetOwnColor().GetA(), CPlayersWindow::kCurrentAlpha);
    EXPECT_EQ(Row(0)->GetOwnColor().GetA(), CPlayersWindow::kOtherAlpha);
}

TEST_F(PlayersWindowTest, DeletingWhileNoProfileIsCurrentDeletesNothing) {
    Make(u"Anna");
    Make(u"Boris");
    // As after a lost "players.dat".
    Players().SetCurrentIndex(-1);
    Open();
    // The button depends on there being profiles, not on one being current, so the click does get
    // as far as the confirmation.
    EXPECT_FALSE(Disabled(Part(CPlayersWindow::kDeleteTag)));
    testing::internal::CaptureStdout();
    ConfirmDelete();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no profile is current; nothing is deleted"), std::string::npos) << out;
    // The refusal has to come from the window itself. This text in the output would mean that the
    // request had been passed on with the index -1.
    EXPECT_EQ(out.find("to delete"), std::string::npos) << "the players manager was asked: " << out;
    EXPECT_EQ(Players().GetCreatedCount(), 2);
    EXPECT_EQ(Players().GetCurrentIndex(), -1);
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Anna", u"Boris"}));
}

TEST_F(PlayersWindowTest, WithoutAnySlotTheAddIsNotForcedAndItIsLogged) {
    // Set before opening, because the list is built then. Without a slot no name could ever be
    // accepted, so a forced entry would be one the player could not complete.
    SetupSlots(0);
    testing::internal::CaptureStdout();
    Open();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("there are no profile slots"), std::string::npos) << out;
    EXPECT_FALSE(Add()->IsShown());
    EXPECT_EQ(Add()->GetParent(), nullptr);
    EXPECT_TRUE(Disabled(Part(CPlayersWindow::kAddTag)));
}

TEST_F(PlayersWindowTest, ChoosingAnotherAndClosingAppliesItsVolumesAndWindowMode) {
    CRunnerPlayer* anna = Make(u"Anna");
    anna->SetFullscreen(false);
    anna->SetMusicVolume(20.0f);
    anna->SetSoundVolume(30.0f);
    anna->SetCustomCursor(true);
    CRunnerPlayer* boris = Make(u"Boris");
    boris->SetFullscreen(true);
    boris->SetMusicVolume(70.0f);
    boris->SetSoundVolume(80.0f);
    boris->SetCustomCursor(false);
    // Making Boris left him current, so the index is put back to Anna before the list opens.
    Players().SetCurrentIndex(0);
    ASSERT_FALSE(app.IsFullscreen());
    Open();
    // Anna uses the drawn cursor, so the system cursor is hidden while she is current.
    EXPECT_EQ(systemCursorHidden, 1);
    EXPECT_EQ(Row(0)->GetOwnColor().GetA(), CPlayersWindow::kCurrentAlpha);
    EXPECT_EQ(Row(1)->GetOwnColor().GetA(), CPlayersWindow::kOtherAlpha);

    Click(Row(1));
    EXPECT_EQ(Players().GetCurrentIndex(), 1);
    EXPECT_EQ(Row(1)->GetOwnColor().GetA(), CPlayersWindow::kCurrentAlpha);
    EXPECT_EQ(Row(0)->GetOwnColor().GetA(), CPlayersWindow::kOtherAlpha);
    // Choosing a row applies that profile's cursor at once and writes its index to the players
    // file. The volumes and the window mode are checked only after closing.
    EXPECT_EQ(systemCursorHidden, 0);
    pugi::xml_document file;
    ASSERT_TRUE(file.load_string(PlayersFile().c_str()));
    EXPECT_EQ(file.child("config").attribute("current_player").as_int(), 1);

    Click(Part(CPlayersWindow::kCloseTag));
    EXPECT_FALSE(window->IsShown());
    float music = -1.0f, sound = -1.0f;
    ASSERT_TRUE(sounds.GetGroupVolume("music", music));
    ASSERT_TRUE(sounds.GetGroupVolume("sounds", sound));
    // Boris's 70 and 80 reach the sound groups as shares of 1.
    EXPECT_FLOAT_EQ(music, 0.7f);
    EXPECT_FLOAT_EQ(sound, 0.8f);
    EXPECT_TRUE(app.IsFullscreen());
}

TEST_F(PlayersWindowTest, ProfilesAddedRenamedChosenAndDeletedSurviveARestart) {
    Open();
    Enter(u"Anna");
    OpenAddWith(CPlayersWindow::kAddTag, u"Boris");
    OpenAddWith(CPlayersWindow::kAddTag, u"Clara");
    Click(Row(1));
    OpenAddWith(CPlayersWindow::kRenameTag, u"Borya");
    // Plays the part of a new run: a second manager reads the same folder and lists the created
    // profiles in slot order, followed by the current index. The index is turned into a single
    // digit, which holds for the eight slots used here.
    const auto restart = [] {
        QVX::CPlayersManager again;
        SetupPlayers(again, 8);
        again.SetSaveFolder(kCompany, kProduct, "");
        again.LoadAll();
        std::vector<std::u16string> names;
        for (int slot = 0; slot < again.GetSlotCount(); ++slot)
            if (again.GetPlayer(slot)->IsCreated()) names.push_back(again.GetPlayer(slot)->GetName());
        names.push_back(u"current " + std::u16string(1, char16_t(u'0' + again.GetCurrentIndex())));
        return names;
    };
    // A new name stays in memory until the profiles are saved next.
    EXPECT_EQ(restart(), (std::vector<std::u16string>{u"Anna", u"Boris", u"Clara", u"current 1"}));
    // Choosing Anna makes her the one to be deleted. The deletion saves the profiles, which
    // carries the name Borya to disk, and Borya moves up from slot 1 to slot 0.
    Click(Row(0));
    ConfirmDelete();
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Borya", u"Clara"}));
    EXPECT_EQ(restart(), (std::vector<std::u16string>{u"Borya", u"Clara", u"current 0"}));
}

}  // namespace
