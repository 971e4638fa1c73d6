/*
 * Tests the text button, which keeps four text faces and shows one of them depending on hover,
 * press and disabled state. Pointer events mostly enter through the root widget, as they would on
 * a screen, and reach the button from there. The fixture counts two separate outputs: the
 * callback, which reports clicks, and the event listener, which hears the press as well as a
 * normal click. Played sounds and drawn lines are read from recording services.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TextTestSupport.h"
#include "ui/TextButtonWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CTextButtonWidget;
using QVX::stratum::ui::CTextButtonWidget_EventType;

class TextButtonTest : public TextTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests use button without
    // checking it for null.
    void SetUp() override {
        TextTest::SetUp();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string("<strings_table version='KVT'><languages><language name='en'/></languages>"
                                    "<strings><s key='ok' en='ok'/></strings></strings_table>"));
        strings.LoadDocument(doc.first_child());
        strings.SetLanguage("en");
        root = LoadText(
            "<root touch='1'><object type='text_button' name='b' width='100' height='30' font='test' text='ok'"
            " color_normal='#FFFFFFFF' color_over='#FFFF0000' color_clicked='#FF00FF00' color_disabled='#FF808080'"
            "/></root>");
        root->SetCatchTouch(true);
        button = dynamic_cast<CTextButtonWidget*>(root->GetChildByName("b", false));
        ASSERT_NE(button, nullptr);
        button->SetCallback([this](CBaseWidget* sender, CTextButtonWidget_EventType kind) {
            EXPECT_EQ(sender, button);
            clicks.push_back(kind);
        });
        // Only events sent by the button itself are counted. A full click therefore adds two, one
        // for the press and one for the click.
        button->AddEventListener(0, [this](const QVX::CEvent& e) {
            if (e.sender == button) ++events;
        });
    }
    CTextWidget* Face() const { return button->GetCurrentText(); }

    CBaseWidget* root = nullptr;
    CTextButtonWidget* button = nullptr;
    std::vector<CTextButtonWidget_EventType> clicks;
    int events = 0;
    // Both points are in the root's coordinates: the first lies on the 100 x 30 button, the second
    // well away from it.
    const Vector inside{10, 5, 0};
    const Vector outside{300, 200, 0};
};

TEST_F(TextButtonTest, LayoutGivesFourFacesInTheirColoursWithTheNormalOneShowing) {
    const std::pair<CTextWidget*, uint32_t> faces[] = {{button->GetNormalText(), 0xFFFFFFFFu},
                                                       {button->GetOverText(), 0xFFFF0000u},
                                                       {button->GetClickedText(), 0xFF00FF00u},
                                                       {button->GetDisabledText(), 0xFF808080u}};
    for (const auto& [face, color] : faces) {
        EXPECT_EQ(face->GetTemplateText(), u"ok");
        EXPECT_EQ(face->GetFont(), Font());
        EXPECT_EQ(face->GetOwnColor().GetPackedColor(), color);
        // Exactly one face may be visible at a time, otherwise the texts would be drawn over each
        // other.
        EXPECT_EQ(face->IsVisible(), face == button->GetNormalText());
    }
    EXPECT_EQ(Face(), button->GetNormalText());
    // Sound, line offset and underline are not in the layout, so these are the defaults.
    EXPECT_EQ(button->GetSound(), "button_click");
    EXPECT_FLOAT_EQ(button->GetLineY(), 8);
    EXPECT_TRUE(button->IsUnderline());
}

TEST_F(TextButtonTest, PressLeaveAndReleaseOutsideGivesNoClick) {
    root->OnMouseMove(inside);
    EXPECT_EQ(Face(), button->GetOverText());
    root->OnMouseDown(inside, 0);
    EXPECT_EQ(Face(), button->GetClickedText());
    root->OnMouseMove(outside);
    // Leaving while pressed keeps the clicked face.
    EXPECT_EQ(Face(), button->GetClickedText());
    root->OnMouseUp(outside, 0);
    // The release ends the press, and with the pointer away the button falls back to the normal
    // face and not to the hover one.
    EXPECT_EQ(Face(), button->GetNormalText());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events, 1);  // the press only: a click raises the same key again
    EXPECT_TRUE(sounds.played.empty());
    // Coming back and releasing without a press does not click either.
    root->OnMouseMove(inside);
    root->OnMouseUp(inside, 0);
    EXPECT_TRUE(clicks.empty());
}

// A press survives leaving the button: what decides the click is where the release happens, not
// whether the pointer stayed inside.
TEST_F(TextButtonTest, PressLeaveAndComeBackClicksWithTheSound) {
    button->SetSound("tick");
    root->OnMouseMove(inside);
    root->OnMouseDown(inside, 0);
    root->OnMouseMove(outside);
    root->OnMouseMove(inside);
    EXPECT_EQ(Face(), button->GetClickedText());
    root->OnMouseUp(inside, 0);
    EXPECT_EQ(clicks, (std::vector<CTextButtonWidget_EventType>{QVX::stratum::ui::TextButtonEvent_Clicked}));
    EXPECT_EQ(events, 2);  // the press and the click
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"tick"}));
    // The pointer is still on the button after the click, so the hover face follows the clicked
    // one.
    EXPECT_EQ(Face(), button->GetOverText());
    EXPECT_EQ(button->GetNormalText()->IsVisible(), false);
    EXPECT_EQ(button->GetOverText()->IsVisible(), true);
}

TEST_F(TextButtonTest, ClicksWithoutASoundServiceSayOnceThatTheSoundWasNotPlayed) {
    services.sounds = nullptr;
    const std::string out = CaptureStdout([&] {
        for (int i = 0; i < 2; ++i) {
            root->OnMouseMove(inside);
            root->OnMouseDown(inside, 0);
            root->OnMouseUp(inside, 0);
        }
    });
    EXPECT_EQ(clicks.size(), 2u);
    const std::string report = "no sound service: 'button_click' not played\n";
    // This must be an ASSERT: if the report were not found, npos + 1 would wrap to 0 and the
    // search below would start from the beginning. Searching from one past the first match shows
    // that the second click added no further report.
    ASSERT_NE(out.find(report), std::string::npos) << out;
    EXPECT_EQ(out.find(report, out.find(report) + 1), std::string::npos) << out;
}

TEST_F(TextButtonTest, DisabledButtonShowsItsFaceAndReportsDisabledClicks) {
    button->SetDisabled(true);
    EXPECT_EQ(Face(), button->GetDisabledText());
    // The events go straight to the button here, not through the root. The disabled face stays
    // through the press, and the release reports its own kind of click, with no sound and no
    // second event.
    button->OnMouseDown(inside, 0);
    EXPECT_EQ(Face(), button->GetDisabledText());
    button->OnMouseUp(inside, 0);
    EXPECT_EQ(clicks, (std::vector<CTextButtonWidget_EventType>{QVX::stratum::ui::TextButtonEvent_ClickedDisabled}));
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(events, 1);  // the press only
    button->SetDisabled(false);
    EXPECT_EQ(Face(), button->GetNormalText());
}

TEST_F(TextButtonTest, UnderlineRunsUnderTheNormalTextWhileAnotherFaceShows) {
    CRenderState state(&render);
    button->Draw(state);
    // Under the normal face no line is drawn, although underlining is on by default.
    EXPECT_TRUE(render.lines.empty());

    root->OnMouseMove(inside);
    button->Draw(state);
    ASSERT_EQ(render.lines.size(), 1u);
    const auto& line = render.lines[0];
    CTextWidget* normal = button->GetNormalText();
    // The normal text is hidden while the hover face shows, so its bounds are brought up to date
    // before its corners are read.
    normal->UpdateBounds();
    const Vector topLeft = normal->GetCorners()[0];
    EXPECT_FLOAT_EQ(line.width, 2);
    // The line takes the colour of the face that shows, here the hover red, but its place and
    // length come from the normal text.
    EXPECT_EQ(line.color, 0xFFFF0000u);
    EXPECT_NEAR(line.x1, topLeft.x, 1e-3);
    EXPECT_NEAR(line.x2, topLeft.x + normal->GetSize().x, 1e-3);
    // The line lies 8 pixels, the default offset, below the bottom of the normal text.
    EXPECT_NEAR(line.y1, topLeft.y + 8 + normal->GetSize().y, 1e-3);
    EXPECT_FLOAT_EQ(line.y1, line.y2);

    button->SetUnderline(false);
    button->Draw(state);
    // The recorded lines are not cleared between draws, so a count that stays at 1 means the last
    // draw added none.
    EXPECT_EQ(render.lines.size(), 1u);
}

}  // namespace
}  // namespace widget_test
