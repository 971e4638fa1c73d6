// The sample game's string table and baked fonts read as the engine reads them.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"

namespace {

class SampleTextData : public ::testing::Test {
protected:
    QVX::CFileSystem fs{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CResourceManager cache{fs};
    QVX::CValuesStore config;
};

}  // namespace

TEST_F(SampleTextData, StringTableHasTheWindowTitle) {
    QVX::CLocalization loc;
    loc.Init(&cache, &fs, &config);
    loc.Load("xml/strings.xml");
    EXPECT_EQ(loc.GetLanguage(), "en");
    EXPECT_EQ(loc.GetText("common_window_title"), u"Morvane: Collector's Edition");
    EXPECT_EQ(loc.GetText("common_window_title_tarn"), u"Morvane");
    EXPECT_EQ(loc.GetText("common_back"), u"Cancel");
}

// German has a folder of its own and a few texts; the rest of its table shows the English
// texts, redirects included, and a language without a folder falls back to English whole.
TEST_F(SampleTextData, GermanShowsItsFewTextsAndEnglishForTheRest) {
    struct Case {
        const char* locale;
        const char* language;
        const char* id;
        std::u16string expected;
    };
    for (const Case& c : {Case{"de", "de", "common_cancel", u"Abbrechen"}, Case{"de", "de", "map_back", u"Zur\u00FCck"},
                          Case{"de", "de", "common_back", u"Abbrechen"},
                          Case{"de", "de", "common_window_title", u"Morvane: Collector's Edition"},
                          Case{"de", "de", "sg_1_hints", u"Food keeps the workers going; wood and stone are there for the taking."},
                          Case{"fr", "en", "common_cancel", u"Cancel"}, Case{"en", "en", "map_back", u"Back"}}) {
        config.SetString("locale", c.locale);
        QVX::CLocalization loc;
        loc.Init(&cache, &fs, &config);
        loc.Load("xml/strings.xml");
        EXPECT_EQ(loc.GetLanguage(), c.language) << c.locale;
        EXPECT_EQ(loc.GetText(c.id), c.expected) << c.locale << " " << c.id;
        // The preloader's seal is named through "%LOCALE%": each chosen language has its picture.
        EXPECT_TRUE(fs.FileExists("localization/" + loc.GetLanguage() + "/images/level_preloader/seal.png"))
            << c.language;
    }
}

TEST_F(SampleTextData, EveryListedFontIsBakedWithLatinAndCyrillic) {
    QVX::CFontManager fonts;
    fonts.Init(&cache);
    fonts.LoadFonts("xml/fonts.xml");
    ASSERT_GE(fonts.GetFonts().size(), 2u);
    for (const auto& [name, font] : fonts.GetFonts()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(font.GetGlyphs().empty()) << "not baked: build the sample_data target";
        EXPECT_TRUE(fs.FileExists(font.GetTexturePath())) << font.GetTexturePath();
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
}
