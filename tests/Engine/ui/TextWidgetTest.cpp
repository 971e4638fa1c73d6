#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TextTestSupport.h"
#include "core/StringUtils.h"

namespace widget_test {
namespace {

using LineList = std::vector<std::pair<int, int>>;

// x positions of the glyph images in use, in placing order.
std::vector<float> GlyphXs(const CTextWidget* t) {
    std::vector<float> xs;
    for (uint32_t i = 0; i < t->GetGlyphsUsed(); ++i) xs.push_back(t->GetGlyphImages()[i]->GetPosition().x);
    return xs;
}

struct CutCase {
    const char* name;
    const char16_t* text;
    float maxWidth;
    bool cjk;
    LineList lines;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class TextLineCut : public TextTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TextLineCut, CutsLinesWhereTheRulesSay) {
    const CutCase& c = GetParam();
    strings.SetLanguage(c.cjk ? "jp" : "en");
    CTextWidget* t = MakeText(c.text, c.maxWidth);
    EXPECT_EQ(Lines(t), c.lines);
}

// Letters are 10 wide and a blank 6; the width test is made at blanks, line feeds and the end.
INSTANTIATE_TEST_SUITE_P(
    Table, TextLineCut,
    ::testing::Values(
        // 66 wide only at the last letter: the break falls at the blank.
        CutCase{"TwoWordsBreakAtTheBlank", u"aaa bbb", 50, false, {{0, 3}, {4, 7}}},
        CutCase{"FittingTextStaysOneLine", u"aaa bbb", 70, false, {{0, 7}}},
        // A word wider than the box keeps its line, which breaks after it.
        CutCase{"LongWordKeepsItsLine", u"aaaaaaaa bb", 50, false, {{0, 8}, {9, 11}}},
        CutCase{"LongLastWordIsNotCut", u"aaaaaaaa", 50, false, {{0, 8}}},
        CutCase{"EveryWordOnItsOwnLine", u"aa bb cc dd", 35, false, {{0, 2}, {3, 5}, {6, 8}, {9, 11}}},
        // The space marker of an earlier line must not send the cut backwards.
        CutCase{"WordsWiderThanTheBoxAndALineFeed", u"aaaaaaaa bbbbbbbb\ncccccccc", 50, false,
                {{0, 8}, {9, 17}, {18, 26}}},
        CutCase{"LineFeedsWithoutWrapping", u"ab\ncd\n", 0, false, {{0, 2}, {3, 5}, {6, 6}}},
        CutCase{"NoWrappingIgnoresWidth", u"aaaa aaaa aaaa", 0, false, {{0, 14}}},
        // Japanese and Chinese break between any two characters.
        CutCase{"CjkOverflowAtTheFifthStartsTheNextLine", u"aaaaaaa", 45, true, {{0, 4}, {4, 7}}},
        CutCase{"CjkCharacterWiderThanTheBoxHasALineOfItsOwn", u"aaa", 5, true, {{0, 1}, {1, 2}, {2, 3}}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, ColourTagsColourTheirSpanAndTakeNoRoom) {
    CTextWidget* plain = MakeText(u"xred y");
    CTextWidget* t = MakeText(u"x<color:FFFF0000>red</color> y");
    EXPECT_EQ(t->GetText(), u"xred y");
    ASSERT_EQ(t->GetColorMap().size(), 3u);
    for (int i : {1, 2, 3}) EXPECT_EQ(t->GetColorMap().at(i).GetPackedColor(), 0xFFFF0000u) << i;
    EXPECT_EQ(GlyphXs(t), GlyphXs(plain));
    EXPECT_EQ(t->GetSize().x, plain->GetSize().x);

    // The widget's colour reaches the other glyphs; the tagged ones stay red.
    t->SetColor(Color(0xFF0000FFu), true);
    EXPECT_EQ(Glyph(t, 0)->GetColor().GetPackedColor(), 0xFF0000FFu);
    for (size_t i : {1, 2, 3}) EXPECT_EQ(Glyph(t, i)->GetColor().GetPackedColor(), 0xFFFF0000u) << i;
    EXPECT_EQ(Glyph(t, 4)->GetColor().GetPackedColor(), 0xFF0000FFu);
}

TEST_F(TextTest, MalformedColourTagsNeverReadPastTheText) {
    // Unclosed: coloured to the end.
    CTextWidget* open = MakeText(u"ab<color:FF00FF00>cd");
    EXPECT_EQ(open->GetText(), u"abcd");
    EXPECT_EQ(open->GetColorMap().size(), 2u);
    EXPECT_EQ(open->GetColorMap().count(2), 1u);
    EXPECT_EQ(open->GetColorMap().count(3), 1u);
    // Cut short or not hexadecimal: shown as the text it is.
    for (const std::u16string text : {u"ab<color:FF00", u"<color:", u"a<color:GG00FF00>b</color>"}) {
        CTextWidget* t = MakeText(text);
        EXPECT_EQ(t->GetText(), text);
        EXPECT_TRUE(t->GetColorMap().empty());
    }
    // A closing tag before the opening one does not end its span.
    CTextWidget* early = MakeText(u"a</color>b<color:FFFF0000>c</color>d");
    EXPECT_EQ(early->GetText(), u"a</color>bcd");
    ASSERT_EQ(early->GetColorMap().size(), 1u);
    EXPECT_EQ(early->GetColorMap().count(10), 1u);
}

TEST_F(TextTest, HiddenSpansAreNotDrawnButMeasuredAsSpaces) {
    CTextWidget* t = MakeText(u"ab^cd^ef");
    const auto& codes = t->GetCharacterCodes();
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(codes[size_t(i)], CTextWidget::kHiddenCode) << i;
    // Four glyphs, placed without the hidden room.
    EXPECT_EQ(GlyphXs(t), (std::vector<float>{0, 10, 20, 30}));
    // The width counts each hidden character as a blank of 6.
    EXPECT_FLOAT_EQ(t->MeasureRange(0, 8), 40 + 4 * 6);
    EXPECT_FLOAT_EQ(t->GetSize().x, 64);
    // So a centred line is offset by half of that.
    t->SetHotSpot(1, Vector());
    EXPECT_FLOAT_EQ(GlyphXs(t)[0], -32);
}

TEST_F(TextTest, CodesClassifyBlanksLineFeedsAndMissingGlyphs) {
    CTextWidget* t = MakeText(u"a \n#");
    EXPECT_EQ(t->GetCharacterCodes(),
              (std::vector<int32_t>{t->FindGlyph(u'a'), CTextWidget::kSpaceCode, CTextWidget::kNewlineCode,
                                    CTextWidget::kMissingCode}));
    EXPECT_EQ(t->FindGlyph(u'a'), Font()->FindGlyphIndex(u'a'));
    // A missing glyph takes no room.
    EXPECT_FLOAT_EQ(t->MeasureRange(3, 4), 0);
    EXPECT_FLOAT_EQ(t->MeasureRange(5, 9), 0);
}

TEST_F(TextTest, HeightsOfOneAndTwoLines) {
    EXPECT_FLOAT_EQ(MakeText(u"ab\ncd")->GetSize().y, 42);  // 2 x half size 10 + line height 22
    EXPECT_FLOAT_EQ(MakeText(u"ab")->GetSize().y, 0);       // unwrapped single line
    EXPECT_FLOAT_EQ(MakeText(u"ab", 100)->GetSize().y, 16); // the tallest glyph, "b"
    EXPECT_FLOAT_EQ(MakeText(u"ab\ncd\nef")->GetSize().y, 64);
}

TEST_F(TextTest, KerningAppliesBetweenGlyphsAcrossBlanks) {
    CTextWidget* t = MakeText(u"AV A V");
    EXPECT_EQ(GlyphXs(t), (std::vector<float>{0, 8, 24, 38}));
    EXPECT_FLOAT_EQ(t->MeasureRange(0, 2), 18);
    EXPECT_FLOAT_EQ(t->MeasureRange(3, 6), 24);
}

TEST_F(TextTest, LinesAlignByTheHotSpot) {
    struct Case {
        int kind;
        float firstX, firstY;
    };
    // "aaa" (30) over "a" (10); y is the line's y minus the half size for the lower rows.
    for (const Case c : {Case{0, 0, 0}, Case{1, -15, 0}, Case{2, -30, 0}, Case{4, -15, -10}, Case{8, -30, -10}}) {
        CTextWidget* t = MakeText(u"aaa\na", 0, c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_FLOAT_EQ(Glyph(t, 0)->GetPosition().x, c.firstX);
        EXPECT_FLOAT_EQ(Glyph(t, 0)->GetPosition().y, c.firstY);
        EXPECT_FLOAT_EQ(Glyph(t, 3)->GetPosition().y, c.firstY + 22);
        EXPECT_FLOAT_EQ(t->GetSize().x, 30);
    }
}

TEST_F(TextTest, ChangingTheHotSpotLaysTheTextOutAgainKeepingItsColours) {
    CTextWidget* t = MakeText(u"<color:FFFF0000>ab</color> cd\nx");
    EXPECT_EQ(GlyphXs(t), (std::vector<float>{0, 10, 26, 36, 0}));
    t->SetHotSpot(4, Vector());
    // Centred: "ab cd" is 46 wide, "x" 10.
    EXPECT_EQ(GlyphXs(t), (std::vector<float>{-23, -13, 3, 13, -5}));
    EXPECT_EQ(t->GetColorMap().size(), 2u);
    EXPECT_EQ(Glyph(t, 0)->GetColor().GetPackedColor(), 0xFFFF0000u);
    // The container moves up by half of the half size and the lines after the first.
    EXPECT_FLOAT_EQ(t->GetGlyphContainer()->GetPosition().y, -(10 + 22) * 0.5f);
}

TEST_F(TextTest, UnusedGlyphImagesAreHiddenAndReused) {
    CTextWidget* t = MakeText(u"abcdef");
    const std::vector<CImageWidget*> images = t->GetGlyphImages();
    t->SetText(u"ab");
    EXPECT_EQ(t->GetGlyphsUsed(), 2u);
    EXPECT_EQ(t->GetGlyphImages(), images);
    for (size_t i = 2; i < images.size(); ++i) EXPECT_FALSE(images[i]->IsVisible());
    t->SetText(u"xyz");
    EXPECT_EQ(t->GetGlyphImages(), images);
    EXPECT_TRUE(images[2]->IsVisible());
    EXPECT_EQ(images[2]->GetTag(), t->FindGlyph(u'z') - CTextWidget::kGlyphTagOffset);
}

TEST_F(TextTest, SetFontAttachesTheContainerOnceAndGivesTheOldTextureBack) {
    std::vector<TestGlyph> wide;
    for (char16_t c = u'a'; c <= u'z'; ++c) wide.push_back({c, 20, 30});
    // The same characters, so each glyph keeps its index and its image is reused as it is.
    wide.insert(wide.end(), {{u'A', 20, 30}, {u'V', 20, 30}, {u' ', 12, 0}});
    const QVX::CFont* big = AddFont("big", FontDescription(wide, 40, 44), "fonts/big.png");

    CTextWidget* t = MakeText(u"ab");
    ASSERT_NE(t->GetFontTexture(), nullptr);
    // The widget and each glyph image hold one reference.
    EXPECT_EQ(RefCount("fonts/test.png"), 3);
    t->SetFont(Font(), u"ab");
    EXPECT_EQ(RefCount("fonts/test.png"), 3);
    EXPECT_EQ(t->GetChildren().size(), 1u);

    const QVX::SUVRect oldRect = Glyph(t, 1)->GetTextureRect();
    t->SetFont(big, u"ab");
    EXPECT_EQ(t->GetChildren().size(), 1u);
    EXPECT_EQ(RefCount("fonts/test.png"), 0);
    EXPECT_EQ(RefCount("fonts/big.png"), 3);
    // The same glyph index in the new font: the reused image takes the new texture and metrics.
    CImageWidget* b = Glyph(t, 1);
    EXPECT_EQ(b->GetTextureResource(), t->GetFontTexture());
    EXPECT_EQ(b->GetSize().x, 20);
    EXPECT_EQ(b->GetSize().y, 30);
    EXPECT_NE(b->GetTextureRect().left, oldRect.left);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 20);
    EXPECT_EQ(t->GetHalfSize(), 20);

    t->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(RefCount("fonts/big.png"), 0);
}

TEST_F(TextTest, WithoutAFontNothingIsShown) {
    CTextWidget* t = MakeText(u"ab");
    t->SetFont(nullptr, u"cd");
    EXPECT_EQ(t->GetGlyphsUsed(), 0u);
    for (CImageWidget* image : t->GetGlyphImages()) EXPECT_FALSE(image->IsVisible());
    EXPECT_EQ(RefCount("fonts/test.png"), 0);
    EXPECT_EQ(t->GetTemplateText(), u"cd");
}

TEST_F(TextTest, ATextNeverGivenAFontEndsItsContainerWithIt) {
    CTextWidget* t = CTextWidget::Create();
    CBaseWidget* container = t->GetGlyphContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetParent(), nullptr);
    auto& registry = CWidgetRegistry::GetInstance();
    t->Destroy();
    registry.Flush();
    registry.Flush();
    EXPECT_FALSE(registry.IsLive(container));
}

TEST_F(TextTest, LayoutAttributes) {
    QVX::CLocalization table;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<strings_table version='KVT'><languages><language name='en'/></languages>"
                                "<strings><s key='hello' en='hello world'/></strings></strings_table>"));
    table.LoadDocument(doc.first_child());
    table.SetLanguage("en");
    services.strings = &table;

    CBaseWidget* root = LoadText(
        "<root><object type='text' name='t' font='test' text='#hello' max_width='60' space_size='4.9'/>"
        "<object type='text' name='u' font='test' text='a\xC3\xA9' line_height='30'/>"
        "<object type='text' name='v' font='nope' text='ab'/></root>");
    auto* t = dynamic_cast<CTextWidget*>(root->GetChildByName("t", false));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetText(), u"hello world");
    EXPECT_EQ(t->GetTemplateText(), u"hello world");
    EXPECT_EQ(t->GetSpaceSize(), 4);
    EXPECT_EQ(Lines(t), (LineList{{0, 5}, {6, 11}}));

    auto* u = dynamic_cast<CTextWidget*>(root->GetChildByName("u", false));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetText(), u"a\u00E9");
    EXPECT_EQ(u->GetLineHeight(), 30);

    // From a template: the element's common attributes do not leave the text without its size.
    WriteFile("xml/screens/text_template.xml", "<t type='text' font='test' text='abc' hot_spot='HS_DL'/>");
    CBaseWidget* templated =
        LoadText("<root><object type='text' name='w' template='xml/screens/text_template.xml' hot_spot='HS_DL'/></root>");
    auto* w = dynamic_cast<CTextWidget*>(templated->GetChildByName("w", false));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetText(), u"abc");
    EXPECT_FLOAT_EQ(w->GetSize().x, 30);

    auto* v = dynamic_cast<CTextWidget*>(root->GetChildByName("v", false));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetFont(), nullptr);
    EXPECT_EQ(v->GetGlyphsUsed(), 0u);
}

}  // namespace
}  // namespace widget_test
