/*
 * Checks buttons, driven by pointer events sent to a root that catches touch. ButtonTest writes
 * four small face pictures, builds one button from them, and collects what a click leaves behind:
 * the callback kind, the event type and the sound played. The tests follow which face shows
 * through hovering, pressing, releasing and disabling, and what happens when a face has no file or
 * has been deleted. SampleFacesTest instead loads the sample resources through a file system,
 * texture manager and cache of its own and checks paths and sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "core/Event.h"
#include "core/TextureResource.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CButtonWidget;
using QVX::stratum::ui::CButtonWidget_EventType;

class ButtonTest : public FaceTest {
protected:
    // The pictures must be on disk before the button is made, because the button takes its faces
    // and size from them.
    void SetUp() override {
        FaceTest::SetUp();
        WriteFaces("images/btn", {"normal.png", "over.png", "clicked.png", "disabled.png"});
        root = TouchRoot();
        button = MakeButton("images/btn");
        root->AddChild(button);
    }
    // An empty folder gives a button without faces. Key 100 stands for a click and 101 for a click
    // while disabled; each listener keeps only records sent by its own button, and all buttons
    // share the events list.
    CButtonWidget* MakeButton(const std::string& folder) {
        CButtonWidget* b = CButtonWidget::Create();
        made.push_back(b);
        if (!folder.empty()) b->SetTextures(folder);
        for (int key : {100, 101})
            b->AddEventListener(key, [this, b](const QVX::CEvent& e) {
                if (e.sender == b) events.push_back(e.type);
            });
        return b;
    }
    // Not part of SetUp, because merely having a callback changes which face shows after a click.
    void RecordClicks() {
        button->SetCallback([this](CBaseWidget* sender, CButtonWidget_EventType kind) {
            EXPECT_EQ(sender, button);
            clicks.push_back(kind);
        });
    }
    CImageWidget* Face() const { return button->GetCurrentImage(); }

    CBaseWidget* root = nullptr;
    CButtonWidget* button = nullptr;
    std::vector<int> clicks;
    std::vector<int> events;
};

TEST_F(ButtonTest, FacesComeFromTheFolderWithTheNormalOneShowing) {
    EXPECT_EQ(button->GetSize(), Vector(40, 20, 0));
    const std::pair<CImageWidget*, std::string> faces[] = {{button->GetNormalImage(), "normal.png"},
                                                           {button->GetOverImage(), "over.png"},
                                                           {button->GetClickedImage(), "clicked.png"},
                                                           {button->GetDisabledImage(), "disabled.png"}};
    for (const auto& [face, name] : faces) {
        EXPECT_EQ(face->GetTexturePath(), "images/btn/" + name);
        EXPECT_EQ(face->IsVisible(), face == button->GetNormalImage()) << name;
    }
    EXPECT_EQ(Face(), button->GetNormalImage());
    EXPECT_EQ(button->GetSound(), "button_click");
}

// The press outlives leaving the button: the clicked face stays while the pointer is outside, and
// only the release decides. Here it falls outside, so the normal face returns and no callback,
// event or sound follows.
TEST_F(ButtonTest, PressMoveOutAndReleaseOutsideDoesNotClick) {
    RecordClicks();
    root->OnMouseMove(inside);
    EXPECT_EQ(Face(), button->GetOverImage());
    EXPECT_EQ(root->OnMouseDown(inside, 0), QVX::stratum::ui::ReturnCodes_Handled);
    EXPECT_EQ(Face(), button->GetClickedImage());
    root->OnMouseMove(outside);
    EXPECT_EQ(Face(), button->GetClickedImage());
    root->OnMouseUp(outside, 0);
    EXPECT_EQ(Face(), button->GetNormalImage());
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sounds.played.empty());
}

// The pointer has to be inside at the press and at the release; the trip outside between them does
// not cancel the click.
TEST_F(ButtonTest, MovingBackOverBeforeTheReleaseClicks) {
    RecordClicks();
    root->OnMouseMove(inside);
    root->OnMouseDown(inside, 0);
    root->OnMouseMove(outside);
    root->OnMouseMove(inside);
    EXPECT_EQ(Face(), button->GetClickedImage());
    EXPECT_EQ(root->OnMouseUp(inside, 0), QVX::stratum::ui::ReturnCodes_Handled);
    EXPECT_EQ(clicks, std::vector<int>{100});
    EXPECT_EQ(events, std::vector<int>{100});
    EXPECT_EQ(sounds.played, std::vector<std::string>{"button_click"});
}

// Disabling changes the face and the kind of click, not whether the button takes the pointer:
// press and release still count as handled, the click is reported as 101 instead of 100, and no
// sound is played.
TEST_F(ButtonTest, DisabledButtonStillAnswersAndReportsClicksWhileDisabled) {
    RecordClicks();
    button->SetDisabled(true);
    EXPECT_FALSE(button->IsDisabled());
    EXPECT_EQ(Face(), button->GetDisabledImage());
    root->OnMouseMove(inside);
    EXPECT_EQ(root->OnMouseDown(inside, 0), QVX::stratum::ui::ReturnCodes_Handled);
    EXPECT_EQ(Face(), button->GetDisabledImage());
    EXPECT_EQ(root->OnMouseUp(inside, 0), QVX::stratum::ui::ReturnCodes_Handled);
    EXPECT_EQ(clicks, std::vector<int>{101});
    EXPECT_EQ(events, std::vector<int>{101});
    EXPECT_TRUE(sounds.played.empty());
    button->SetDisabled(false);
    EXPECT_EQ(Face(), button->GetNormalImage());
}

struct AfterClickCase {
    const char* name;
    bool callback;
    bool overFace;  // else the normal face
};
void PrintTo(const AfterClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonAfterClickTest : public ButtonTest, public ::testing::WithParamInterface<AfterClickCase> {};

// The pointer is still inside after the release, so the over face is what remains by itself; with
// a callback set the button returns to normal without any pointer move.
TEST_P(ButtonAfterClickTest, FaceAfterAClickDependsOnTheCallback) {
    if (GetParam().callback) RecordClicks();
    root->OnMouseMove(inside);
    root->OnMouseDown(inside, 0);
    root->OnMouseUp(inside, 0);
    EXPECT_EQ(Face(), GetParam().overFace ? button->GetOverImage() : button->GetNormalImage());
    // Either way the click sounds and raises its record.
    EXPECT_EQ(sounds.played, std::vector<std::string>{"button_click"});
    EXPECT_EQ(events, std::vector<int>{100});
}

INSTANTIATE_TEST_SUITE_P(Faces, ButtonAfterClickTest,
                         ::testing::Values(AfterClickCase{"WithoutCallbackStaysOver", false, true},
                                           AfterClickCase{"WithCallbackBackToNormal", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The callback changes the face in the middle of the release, and the return to normal that a
// click with a callback brings must not cover the disabled face.
TEST_F(ButtonTest, CallbackThatDisablesTheButtonKeepsTheDisabledFace) {
    button->SetCallback([this](CBaseWidget*, CButtonWidget_EventType) { button->SetDisabled(true); });
    root->OnMouseMove(inside);
    root->OnMouseDown(inside, 0);
    root->OnMouseUp(inside, 0);
    EXPECT_EQ(Face(), button->GetDisabledImage());
}

struct DisabledFaceCase {
    const char* name;
    std::vector<std::string> files;  // written into images/f
    bool inAtlas;                    // disabled.png only in an atlas
    const char* expected;
};
void PrintTo(const DisabledFaceCase& c, std::ostream* os) { *os << c.name; }

class ButtonDisabledFaceTest : public ButtonTest, public ::testing::WithParamInterface<DisabledFaceCase> {};

TEST_P(ButtonDisabledFaceTest, DisabledFaceFallsBackToTheNormalImage) {
    const DisabledFaceCase& c = GetParam();
    WriteFaces("images/f", c.files);
    // The region is 40 by 20 in a 64 by 64 atlas, hence u2 = 40 / 64 = 0.625 and v2 = 20 / 64 =
    // 0.3125. No disabled.png is written to the folder in this case, so the image can only be
    // found through the atlas.
    if (c.inAtlas) WriteSolidPng("atlases/faces.png", 64, 64);
    if (c.inAtlas)
        AddAtlas("faces", 64,
                 "<image id='images/f/disabled.png' x='0' y='0' width='40' height='20' u1='0' v1='0' u2='0.625' "
                 "v2='0.3125' ox='0' oy='0' bwidth='40' bheight='20'/>");
    CButtonWidget* b = MakeButton("images/f");
    EXPECT_EQ(b->GetDisabledImage()->GetTexturePath(), c.expected);
    b->SetDisabled(true);
    EXPECT_EQ(b->GetCurrentImage(), b->GetDisabledImage());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ButtonDisabledFaceTest,
    ::testing::Values(
        DisabledFaceCase{"OwnFile", {"normal.png", "over.png", "clicked.png", "disabled.png"}, false, "images/f/disabled.png"},
        DisabledFaceCase{"NoFileShowsNormal", {"normal.png", "over.png", "clicked.png"}, false, "images/f/normal.png"},
        DisabledFaceCase{"AtlasImage", {"normal.png", "over.png", "clicked.png"}, true, "images/f/disabled.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, UseAlphaTestsTheCurrentFacesPicture) {
    EXPECT_TRUE(button->HitTest(Vector(10, 0, 0)));
    // Hit points count from the button's centre, so x = -10 is column 10 of the 40 wide picture,
    // in the opaque left half, and x = 10 is column 30, which is transparent.
    button->SetUseAlpha(true);
    EXPECT_TRUE(button->HitTest(Vector(-10, 0, 0)));
    EXPECT_FALSE(button->HitTest(Vector(10, 0, 0)));
    EXPECT_FALSE(button->HitTest(outside));
}

// Faces that never came or were taken away: the button falls back to its size box.
TEST_F(ButtonTest, WithoutFacesPressAndAlphaHitTestTouchNoMissingFace) {
    CButtonWidget* bare = MakeButton("");
    bare->SetSizeF(40, 20, 0);
    bare->SetUseAlpha(true);
    EXPECT_EQ(bare->GetCurrentImage(), nullptr);
    EXPECT_TRUE(bare->HitTest(inside));

    button->SetUseAlpha(true);
    // The getters must return null once the faces are deleted, since a kept pointer would lead to
    // freed memory.
    button->DestroyChildren();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(button->GetCurrentImage(), nullptr);
    EXPECT_EQ(button->GetNormalImage(), nullptr);
    RecordClicks();
    EXPECT_TRUE(button->HitTest(Vector(10, 0, 0)));
    root->OnMouseMove(inside);
    EXPECT_EQ(root->OnMouseDown(inside, 0), QVX::stratum::ui::ReturnCodes_Handled);
    root->OnMouseUp(inside, 0);
    button->SetDisabled(true);
    // New textures do not bring deleted faces back.
    button->SetTextures("images/btn");
    EXPECT_EQ(button->GetCurrentImage(), nullptr);
}

TEST_F(ButtonTest, LayoutReadsFolderAlphaAndSoundAndScale9KeepsItsSize) {
    CBaseWidget* loaded = LoadText(
        "<root><object type='button' name='plain' texture='images/btn' sound='ding'/>"
        "<object type='button' name='wide' scale9='1' width='120' height='30' texture='images/btn/' use_alpha='1'/>"
        "</root>");
    auto* plain = dynamic_cast<CButtonWidget*>(loaded->GetChildByName("plain", false));
    auto* wide = dynamic_cast<CButtonWidget*>(loaded->GetChildByName("wide", false));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(plain->GetSize(), Vector(40, 20, 0));
    EXPECT_EQ(plain->GetSound(), "ding");
    EXPECT_FALSE(plain->IsUseAlpha());
    // scale9 keeps the 120 by 30 from the layout and stretches the 40 by 20 face to it; the folder
    // also works with a slash at its end.
    EXPECT_EQ(wide->GetSize(), Vector(120, 30, 0));
    EXPECT_EQ(wide->GetNormalImage()->GetSize(), Vector(120, 30, 0));
    EXPECT_EQ(wide->GetSound(), "button_click");
    EXPECT_TRUE(wide->IsUseAlpha());
}

}  // namespace
}  // namespace widget_test

namespace widget_test {
namespace {

// The generated sample faces, read as the game reads them.
class SampleFacesTest : public WidgetTest {
protected:
    // The atlases are loaded before any button asks for a face, so that images kept only in an
    // atlas can be found.
    void SetUp() override {
        WidgetTest::SetUp();
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        textures.LoadAtlases(fs, cache, "atlases");
    }
    // The base goes first, so that resources it lets go of count as unused when the cache is
    // cleared.
    void TearDown() override {
        WidgetTest::TearDown();
        cache.ReleaseUnused();
    }

    // The cache is built from the file system and the texture manager, so it is declared last and
    // destroyed first.
    QVX::CFileSystem fs{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{fs, &textures};
};

// The three folders cover the three sources of a disabled face: its own file, the normal picture
// as a fallback, and an atlas.
TEST_F(SampleFacesTest, SampleFoldersGiveEveryFace) {
    const struct {
        const char* folder;
        const char* disabled;
        bool atlas;
    } cases[] = {{"images/buttons/blue", "images/buttons/blue/disabled.png", false},
                 {"images/buttons/plain", "images/buttons/plain/normal.png", false},
                 {"images/buttons/atlas", "images/buttons/atlas/disabled.png", true}};
    for (const auto& c : cases) {
        CButtonWidget* b = CButtonWidget::Create();
        made.push_back(b);
        b->SetTextures(c.folder);
        EXPECT_EQ(b->GetDisabledImage()->GetTexturePath(), c.disabled) << c.folder;
        EXPECT_EQ(b->GetNormalImage()->IsFromAtlas(), c.atlas) << c.folder;
        EXPECT_EQ(b->GetSize(), Vector(120, 40, 0)) << c.folder;
        // Differing from the default texture shows that a picture of the button's own was loaded.
        EXPECT_NE(b->GetNormalImage()->GetTextureResource()->texture, textures.GetDefaultTexture()) << c.folder;
    }
    auto* box = QVX::stratum::ui::CCheckboxWidget::Create();
    made.push_back(box);
    box->SetTextures("images/checkbox");
    EXPECT_EQ(box->GetDisabledImage()->GetTexturePath(), "images/checkbox/disabled.png");
    EXPECT_EQ(box->GetSize(), Vector(32, 32, 0));
    auto* cursor = QVX::stratum::ui::CCursorWidget::Create();
    made.push_back(cursor);
    cursor->SetTexture("images/cursor.png");
    EXPECT_EQ(cursor->GetSize(), Vector(24, 32, 0));
}

}  // namespace
}  // namespace widget_test
