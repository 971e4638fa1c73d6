/*
 * Drives a text entry widget through the event calls of a root widget and checks its text, caret,
 * focus and mask. A test clicks first to give an entry the focus, then sends keys to the root,
 * which passes them on to the focused entry. The typed character travels apart from the key code,
 * in an input manager that the fixture and the widgets share through the services. Expected
 * results are therefore about both the entry and what remains in that manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "core/InputManager.h"
#include "ui/InputTextWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CInputTextWidget;

class InputTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // The widgets read typed characters from the same object that Key fills, so this must be
        // set before a key is sent.
        services.input = &input;
        root = Make("root");
        root->SetCatchTouch(true);
        root->SetSizeF(1024, 768, 0);
        entry = MakeEntry(0);
    }
    CInputTextWidget* MakeEntry(float y) {
        CInputTextWidget* e = CInputTextWidget::Create();
        made.push_back(e);
        e->SetSizeF(200, 30, 0);
        e->SetPositionF(0, y, 0);
        e->SetFont(Font());
        root->AddChild(e);
        return e;
    }
    // Entries in these tests are 30 high and 100 apart, so y alone decides which one is hit.
    void Click(float y) {
        root->OnMouseDown(Vector(0, y), 0);
        root->OnMouseUp(Vector(0, y), 0);
    }
    // One key press, typing the character when it is not 0.
    QVX::stratum::ui::ReturnCodes Key(int code, char16_t typed = 0) {
        // Each press starts here, before its character is set, so that a character refused earlier
        // does not count as typed by this press.
        input.BeginKeyPress();
        if (typed) input.SetInputChar(typed);
        return root->OnKeyDown(code);
    }
    // The code is 65 whatever the letter, because the inserted text comes from the input character
    // and not from the key code.
    void Type(const std::u16string& text) {
        for (char16_t c : text) Key(65, c);
    }
    QVX::CInputManager input;
    CBaseWidget* root = nullptr;
    CInputTextWidget* entry = nullptr;
};

TEST_F(InputTextTest, TakesUpToTenCharactersAndEditsWithinTheText) {
    Click(0);
    ASSERT_TRUE(entry->IsFocused());
    // Twelve letters are sent and the last two are refused, which leaves ten with the caret behind
    // the tenth.
    Type(u"abcdefghijkl");
    EXPECT_EQ(entry->GetText(), u"abcdefghij");
    EXPECT_EQ(entry->GetCaretIndex(), 10);
    // A refused character falls through and stays typed.
    EXPECT_EQ(Key(65, u'k'), ReturnCodes::ReturnCodes_NotHandled);
    EXPECT_EQ(input.GetInputChar(), u"k");
    Key(39);
    EXPECT_EQ(entry->GetCaretIndex(), 10);
    // Twelve steps left from index 10 would pass the start, so this also checks that the caret
    // stops at 0.
    for (int i = 0; i < 12; ++i) Key(37);
    EXPECT_EQ(entry->GetCaretIndex(), 0);
    // At index 0 there is nothing to the left to delete, yet the key still counts as handled.
    EXPECT_EQ(Key(8), ReturnCodes::ReturnCodes_Handled);
    EXPECT_EQ(entry->GetText(), u"abcdefghij");
    Key(46);
    EXPECT_EQ(entry->GetText(), u"bcdefghij");
    Key(39);
    // Code 46 removed 'a' after the caret. Code 39 then moved the caret to 1, so code 8 removes
    // 'b' before it and brings it back to 0.
    Key(8);
    EXPECT_EQ(entry->GetText(), u"cdefghij");
    EXPECT_EQ(entry->GetCaretIndex(), 0);
}

TEST_F(InputTextTest, SpaceIsRefusedAndStrayCharactersToo) {
    Click(0);
    // A space is handled but not inserted, unlike the refused 'k' above, which comes back as not
    // handled.
    EXPECT_EQ(Key(32, u' '), ReturnCodes::ReturnCodes_Handled);
    Key(65, u'.');
    Key(65, u'\u00D0');  // what a misread UTF-8 lead byte of a Cyrillic letter looks like
    EXPECT_EQ(entry->GetText(), u"");
}

TEST_F(InputTextTest, TheDefaultMaskHoldsTheCyrillicAndUkrainianLetters) {
    Click(0);
    Type(u"Жжяїєі");
    EXPECT_EQ(entry->GetText(), u"Жжяїєі");
    for (char16_t c : CInputTextWidget::GetDefaultMask()) EXPECT_TRUE(c < 0x80 || (c >= 0x400 && c < 0x500)) << int(c);
}

TEST_F(InputTextTest, AHashMaskTakesItsCharactersFromTheStringTable) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<strings_table version='KVT'><languages><language name='en'/></languages>"
                                "<strings><s key='digits' en='123'/></strings></strings_table>"));
    strings.LoadDocument(doc.first_child());
    strings.SetLanguage("en");
    CBaseWidget* loaded = LoadText(
        "<root><object type='input_text' name='e' font='test' mask='#digits' max_symbols='3'/></root>");
    // The cast gives null both for a missing child and for one of another type, so the assertion
    // below covers both.
    auto* e = dynamic_cast<CInputTextWidget*>(loaded->GetChildByName("e", false));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMask(), u"123");
    EXPECT_EQ(e->GetMaxSymbols(), 3);
    ASSERT_NE(e->GetTextWidget(), nullptr);
}

TEST_F(InputTextTest, AShiftAfterALetterTypedWithNoEntryFocusedInsertsNothing) {
    // With no focus the 'q' is not consumed. Code 16 below types nothing, so an entry that picked
    // up the leftover 'q' would fail here.
    EXPECT_EQ(Key(65, u'q'), ReturnCodes::ReturnCodes_NotHandled);
    Click(0);
    Key(16);
    EXPECT_EQ(entry->GetText(), u"");
    Key(65, u'w');
    EXPECT_EQ(entry->GetText(), u"w");
}

TEST_F(InputTextTest, FocusMovesWithClicksInsideAndOutside) {
    CInputTextWidget* other = MakeEntry(100);
    Click(0);
    EXPECT_TRUE(entry->IsFocused());
    EXPECT_TRUE(entry->GetCaret()->IsVisible());
    Click(100);
    EXPECT_FALSE(entry->IsFocused());
    EXPECT_FALSE(entry->GetCaret()->IsVisible());
    EXPECT_TRUE(other->IsFocused());
    Type(u"ab");
    EXPECT_EQ(other->GetText(), u"ab");
    EXPECT_EQ(entry->GetText(), u"");
    // The caret stands after the two letters of 10 pixels.
    EXPECT_NEAR(other->GetCaret()->GetPosition().x, 20.0f, 6.0f);
}

TEST_F(InputTextTest, TheCaretBlinksOnTheFrameTime) {
    double frame = 0.4;
    services.frameTime = &frame;
    Click(0);
    Type(u"a");
    ASSERT_TRUE(entry->GetCaret()->IsVisible());
    // Update gets 0, so the blink can come only from frameTime. After 0.4 the caret still shows
    // and after 0.8 it is hidden.
    entry->Update(0.0f);
    EXPECT_TRUE(entry->GetCaret()->IsVisible());
    entry->Update(0.0f);
    EXPECT_FALSE(entry->GetCaret()->IsVisible());
}

}  // namespace
}  // namespace widget_test
