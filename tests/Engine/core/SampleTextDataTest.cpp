// The sample game's string table and baked fonts read as the engine reads them.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "core/FontManager.h"
#include "core/Localization.h"

namespace {

const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources/";

}  // namespace

TEST(SampleTextData, StringTableHasTheWindowTitle) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kResources + "xml/strings.xml").c_str()));
    QVX::CLocalization loc;
    loc.SetLanguage("en");
    loc.LoadDocument(doc.document_element());
    EXPECT_EQ(loc.GetText("common_window_title"), u"Morvane: Collector's Edition");
    EXPECT_EQ(loc.GetText("common_window_title_tarn"), u"Morvane");
    EXPECT_EQ(loc.GetText("common_back"), u"Cancel");
}

TEST(SampleTextData, EveryListedFontIsBakedWithLatinAndCyrillic) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((kResources + "xml/fonts.xml").c_str()));
    QVX::CFontManager fonts;
    int listed = 0;
    for (pugi::xml_node entry = list.document_element().child("font"); entry; entry = entry.next_sibling("font")) {
        ++listed;
        std::string desc = kResources + entry.attribute("descPath").value();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(desc.c_str())) << desc << " is missing: build the sample_data target";
        const QVX::CFont& font = fonts.LoadFont(entry, doc);
        SCOPED_TRACE(entry.attribute("name").value());
        for (char16_t c : {u'A', u'z', u'\u00E9', u'\u00FF', u'\u0416', u'\u044F', u'\u2026'}) {
            const QVX::SFontGlyph* g = font.FindGlyph(c);
            ASSERT_NE(g, nullptr) << static_cast<int>(c);
            EXPECT_GT(g->advance, 0);
            EXPECT_GT(g->right, g->left);
            EXPECT_LE(g->right, 1.f);
            EXPECT_LE(g->bottom, 1.f);
        }
        EXPECT_GT(font.GetLineHeight(), font.GetHalfSize());
        EXPECT_LT(font.GetKerning('T', 'o'), 0);
        EXPECT_EQ(font.GetGlyphCount(), static_cast<int>(font.GetGlyphs().size()));
    }
    EXPECT_EQ(static_cast<int>(fonts.GetFonts().size()), listed);
    EXPECT_GE(listed, 2);
}
