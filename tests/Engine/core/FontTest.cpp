/*
 * Parses small font descriptions written as XML in the tests and checks the tables built from
 * them. Glyphs must end up sorted by character id, with texture coordinates scaled to the page,
 * and kerning pairs grouped by their first character. Several tests use wrong counts and ids that
 * do not fit 16 bits, since the description is outside data. The last test loads two fonts of one
 * name through the manager.
 */
#include "core/Font.h"
#include "core/FontManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

using QVX::CFont;
using QVX::CFontManager;

namespace {

CFont Parse(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    CFont font;
    font.ParseDescription(doc);
    return font;
}

// The count is passed as text and apart from the characters, so a test can make it too small,
// negative or empty. extra goes behind the character table, where the kernings belong.
std::string Description(const std::string& chars, const std::string& count, const std::string& extra = "") {
    return R"(<font><info face="Test" size="25"/>
      <common lineHeight="22.7" scaleW="256" scaleH="128" letter_spacing="1.5"/>
      <chars count=")" + count + R"(">)" + chars + "</chars>" + extra + "</font>";
}

}  // namespace

TEST(Font, GlyphsAreSortedAndReindexed) {
    // The characters are given out of order, and one id is in hexadecimal, so both the sorting and
    // the reading of 0x41 as 65 are covered.
    CFont font = Parse(Description(R"(<char id="66" x="10" y="20" width="8" height="12" xoffset="1" yoffset="2" xadvance="9"/>
        <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
        <char id="0x41" x="64" y="32" width="16" height="32" xoffset="-1" yoffset="3" xadvance="14"/>)", "3"));
    const auto& g = font.GetGlyphs();
    ASSERT_EQ(g.size(), 3u);
    for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i].index, static_cast<int>(i));
    EXPECT_EQ(g[0].id, 32);
    EXPECT_EQ(g[1].id, 'A');
    EXPECT_EQ(g[2].id, 'B');
    EXPECT_EQ(font.GetSpaceAdvance(), 5);
    // Fractions are cut off, not rounded: half of 25 is 12, and the line height of 22.7 becomes
    // 22.
    EXPECT_EQ(font.GetHalfSize(), 12);
    EXPECT_EQ(font.GetLineHeight(), 22);
    EXPECT_FLOAT_EQ(font.GetLetterSpacing(), 1.5f);

    const QVX::SFontGlyph* a = font.FindGlyph(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(font.FindGlyphIndex(u'A'), 1);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 3);
    EXPECT_EQ(a->advance, 14);
    // Edges are pixels divided by the page size of 256 x 128: left 64 / 256, top 32 / 128, right
    // (64 + 16) / 256, bottom (32 + 32) / 128. Width and height stay in pixels.
    EXPECT_FLOAT_EQ(a->left, 0.25f);
    EXPECT_FLOAT_EQ(a->top, 0.25f);
    EXPECT_FLOAT_EQ(a->right, 80.f / 256);
    EXPECT_FLOAT_EQ(a->bottom, 0.5f);
    EXPECT_FLOAT_EQ(a->width, 16);
    EXPECT_FLOAT_EQ(a->height, 32);
    EXPECT_EQ(font.FindGlyph(u'C'), nullptr);
    EXPECT_EQ(font.FindGlyphIndex(u'\0'), -1);
}

TEST(Font, SpaceAdvanceDefaultsToEight) {
    // No character with id 32 is given, so there is no advance to take for the space and the
    // default applies.
    CFont font = Parse(Description(R"(<char id="65" xadvance="14"/>)", "1"));
    EXPECT_EQ(font.GetSpaceAdvance(), 8);
}

TEST(Font, SecondChildIsTheCommonElementWhateverItsName) {
    // The element is taken by its position, so "metrics" serves as well as "common". The glyph's
    // right edge is (32 + 32) / 64 = 1.
    CFont font = Parse(R"(<font><info size="10"/><metrics lineHeight="30" scaleW="64" scaleH="64"/>
        <chars count="1"><char id="65" x="32" width="32"/></chars></font>)");
    EXPECT_EQ(font.GetLineHeight(), 30);
    EXPECT_FLOAT_EQ(font.GetGlyphs().at(0).right, 1.f);
}

TEST(Font, GlyphTableStaysWithinCount) {
    const std::string threeChars = R"(<char id="67"/><char id="65"/><char id="66"/>)";
    struct Case { std::string count; std::vector<uint16_t> ids; };
    // The count limits how many characters are read in document order, and sorting comes after:
    // with 2, the ids 67 and 65 are kept and 66 is dropped. A huge count must stop at the three
    // that exist.
    for (const Case& c : {Case{"2", {65, 67}}, Case{"0", {}}, Case{"-4", {}}, Case{"", {}},
                          Case{"2147483647", {65, 66, 67}}}) {
        CFont font = Parse(Description(threeChars, c.count));
        std::vector<uint16_t> ids;
        for (const auto& g : font.GetGlyphs()) ids.push_back(g.id);
        EXPECT_EQ(ids, c.ids) << "count " << c.count;
    }
    pugi::xml_document doc;
    // Here the count attribute is absent altogether, which must act like a count of zero.
    doc.load_string(R"(<font><info/><common/><chars><char id="65"/></chars></font>)");
    CFont font;
    font.ParseDescription(doc);
    EXPECT_TRUE(font.GetGlyphs().empty());
}

TEST(Font, IdsOutsideSixteenBitsAreNotAliased) {
    // Cut to 16 bits, 0x10041 would become 0x41, the letter A, and -1 would become 65535 and
    // compete with the real entry of that id. Both must be dropped instead.
    CFont font = Parse(Description(R"(<char id="0x10041" xadvance="99"/><char id="-1"/><char id="66" xadvance="7"/>
        <char id="65535" xadvance="3"/>)", "4"));
    EXPECT_EQ(font.FindGlyph(u'A'), nullptr);
    ASSERT_NE(font.FindGlyph(u'B'), nullptr);
    EXPECT_EQ(font.FindGlyph(u'B')->advance, 7);
    ASSERT_NE(font.FindGlyph(u'\xFFFF'), nullptr);
    EXPECT_EQ(font.FindGlyph(u'\xFFFF')->advance, 3);
}

TEST(Font, KerningPairsKeepDocumentOrderPerFirstCharacter) {
    CFont font = Parse(Description(R"(<char id="65"/>)", "1", R"(<kernings count="3">
        <kerning first="65" second="86" amount="-2"/>
        <kerning first="84" second="111" amount="-3"/>
        <kerning first="65" second="84" amount="-1"/></kernings>)"));
    EXPECT_EQ(font.GetKerningCount(), 3);
    // Unlike the glyphs, the pairs are not sorted: 86 stays before 84 as in the document.
    const auto& pairs = font.GetKernings().at(65);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].second, 86);
    EXPECT_EQ(pairs[1].second, 84);
    EXPECT_EQ(font.GetKerning(65, 84), -1);
    EXPECT_EQ(font.GetKerning(84, 111), -3);
    // A pair has a direction, so 84 before 65 gives 0 although 65 before 84 is listed.
    EXPECT_EQ(font.GetKerning(84, 65), 0);
}

TEST(FontManager, LaterEntryOfTheSameNameWins) {
    pugi::xml_document list;
    list.load_string(R"(<fonts><font name="main" descPath="a.xml" texturePath="fonts/a.png"/>
                               <font name="main" descPath="b.xml" texturePath="fonts/b.png"/></fonts>)");
    pugi::xml_document a, b;
    a.load_string(Description(R"(<char id="65"/>)", "1").c_str());
    b.load_string(Description(R"(<char id="65"/><char id="66"/>)", "2").c_str());
    CFontManager fonts;
    pugi::xml_node first = list.document_element().child("font");
    fonts.LoadFont(first, a);
    fonts.LoadFont(first.next_sibling("font"), b);
    // The second font replaces the first as a whole, so texture path and glyphs must both come
    // from b.
    ASSERT_EQ(fonts.GetFonts().size(), 1u);
    const CFont* f = fonts.GetFont("main");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetTexturePath(), "fonts/b.png");
    EXPECT_EQ(f->GetGlyphs().size(), 2u);
    EXPECT_EQ(fonts.GetFont("other"), nullptr);
}
