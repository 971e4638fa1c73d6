/*
 * Drives a checkbox with mouse events sent to its parent and reads the result from the face it
 * shows, its checked state, the recorded toggles and the sounds played. The fixture writes five
 * face images and hangs one box under the touch root before each test. Toggles are recorded after
 * RecordToggles has set a callback, so a test that wants them has to call it before its first
 * click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "ui/CheckboxWidget.h"
#include "ui/ImageWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CCheckboxWidget;
using QVX::stratum::ui::CCheckboxWidget_EventType;

class CheckboxTest : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        WriteFaces("images/cb", {"normal.png", "over.png", "clicked.png", "clicked_over.png", "disabled.png"});
        root = TouchRoot();
        box = CCheckboxWidget::Create();
        made.push_back(box);
        box->SetTextures("images/cb");
        root->AddChild(box);
    }
    // The kinds are kept as plain ints: in the expected lists below, 0 stands for the click that
    // checks the box and 1 for the one that unchecks it.
    void RecordToggles() {
        box->SetCallback([this](CBaseWidget* sender, CCheckboxWidget_EventType kind) {
            EXPECT_EQ(sender, box);
            toggles.push_back(kind);
        });
    }
    // The pointer stays inside after the release, so an enabled box ends on an over face until a
    // test moves it outside.
    void Click() {
        root->OnMouseMove(inside);
        root->OnMouseDown(inside, 0);
        root->OnMouseUp(inside, 0);
    }
    CImageWidget* Face() const { return box->GetCurrentImage(); }

    CBaseWidget* root = nullptr;
    CCheckboxWidget* box = nullptr;
    std::vector<int> toggles;
};

struct ToggleCase {
    const char* name;
    bool callback;
    std::vector<int> toggles;
    std::vector<std::string> played;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class CheckboxToggleTest : public CheckboxTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(CheckboxToggleTest, ClicksToggleAndSoundOnlyWithACallback) {
    if (GetParam().callback) RecordToggles();
    // The faces run clicked over, clicked, then over: the first click checks the box, leaving it
    // drops the over look but keeps the check, and the second click unchecks it.
    Click();
    EXPECT_EQ(Face(), box->GetClickedOverImage());
    EXPECT_TRUE(box->IsChecked());
    root->OnMouseMove(outside);
    EXPECT_EQ(Face(), box->GetClickedImage());
    Click();
    EXPECT_EQ(Face(), box->GetOverImage());
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(toggles, GetParam().toggles);
    EXPECT_EQ(sounds.played, GetParam().played);
}

// Both cases expect the same faces and checked states; without a callback only the toggle and
// sound lists stay empty.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, CheckboxToggleTest,
    ::testing::Values(ToggleCase{"WithCallback", true, {0, 1}, {"checkbox_click", "checkbox_click"}},
                      ToggleCase{"WithoutCallbackSilent", false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckboxTest, ReleaseWithoutAPressTogglesNothing) {
    RecordToggles();
    root->OnMouseMove(inside);
    EXPECT_EQ(root->OnMouseUp(inside, 0), QVX::stratum::ui::ReturnCodes_NotHandled);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(toggles.empty());
}

// The setting must not look lost after the box was disabled for a while.
TEST_F(CheckboxTest, CheckedBoxStaysCheckedThroughDisableAndEnable) {
    // ShowState changes the checked state along with the face: the clicked face checks the box and
    // the over face further down unchecks it.
    box->ShowState(box->GetClickedImage());
    EXPECT_TRUE(box->IsChecked());
    box->SetDisabled(true);
    EXPECT_EQ(Face(), box->GetDisabledImage());
    EXPECT_TRUE(box->IsDisabled());
    EXPECT_TRUE(box->IsChecked());
    box->SetDisabled(false);
    EXPECT_EQ(Face(), box->GetClickedImage());
    box->ShowState(box->GetOverImage());
    EXPECT_FALSE(box->IsChecked());
    // The over face was showing before this round, yet enabling brings back the normal one: the
    // checked state is restored, not the last face.
    box->SetDisabled(true);
    box->SetDisabled(false);
    EXPECT_EQ(Face(), box->GetNormalImage());
}

TEST_F(CheckboxTest, DisabledBoxIsSkippedByItsParent) {
    RecordToggles();
    box->SetDisabled(true);
    Click();
    EXPECT_EQ(Face(), box->GetDisabledImage());
    EXPECT_TRUE(toggles.empty());
    // Checking a disabled box leaves the disabled face up; the new state shows once the box is
    // enabled.
    box->SetChecked(true);
    EXPECT_EQ(Face(), box->GetDisabledImage());
    box->SetDisabled(false);
    EXPECT_EQ(Face(), box->GetClickedImage());
}

TEST_F(CheckboxTest, DisabledFaceFallsBackByTheFileOnly) {
    WriteFaces("images/cf", {"normal.png", "over.png", "clicked.png", "clicked_over.png"});
    WriteSolidPng("atlases/faces.png", 64, 64);
    // The atlas offers a disabled face, but no such file is in the folder, so the normal face is
    // expected.
    AddAtlas("faces", 64,
             "<image id='images/cf/disabled.png' x='0' y='0' width='40' height='20' u1='0' v1='0' u2='0.625' "
             "v2='0.3125' ox='0' oy='0' bwidth='40' bheight='20'/>");
    CCheckboxWidget* other = CCheckboxWidget::Create();
    made.push_back(other);
    other->SetTextures("images/cf/");
    EXPECT_EQ(other->GetDisabledImage()->GetTexturePath(), "images/cf/normal.png");
    EXPECT_EQ(box->GetDisabledImage()->GetTexturePath(), "images/cb/disabled.png");
    EXPECT_EQ(other->GetSize(), Vector(40, 20, 0));
}

TEST_F(CheckboxTest, LayoutReadsSoundFolderAndAlpha) {
    CBaseWidget* loaded = LoadText("<root><object type='checkbox' name='c' texture='images/cb' sound='tick' use_alpha='1'/></root>");
    auto* c = dynamic_cast<CCheckboxWidget*>(loaded->GetChildByName("c", false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetSize(), Vector(40, 20, 0));
    EXPECT_EQ(c->GetSound(), "tick");
    EXPECT_TRUE(c->IsUseAlpha());
    // The two points mirror each other about the origin, so their different answers come from the
    // alpha and not from the box.
    EXPECT_TRUE(c->HitTest(Vector(-10, 0, 0)));
    EXPECT_FALSE(c->HitTest(Vector(10, 0, 0)));
}

}  // namespace
}  // namespace widget_test
