// The string table and the fonts read through the file system and the resource cache.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"

using QVX::CFileSystem;
using QVX::CResourceManager;

namespace {

// The loader takes the root for a string table because of version="KVT". Both listed languages
// translate the single key, so the text that comes back shows which language was chosen.
const char* kStrings = R"(<t version="KVT"><languages><language name="en"/><language name="de"/></languages>
  <strings><s key="hello" en="Hello" de="Hallo"/></strings></t>)";

// The member order matters: cache is built on fs, so fs is declared first and destroyed last. The
// config starts empty and names no locale until SetLocale fills it.
struct Services {
    explicit Services(const TempDir& dir) : fs(nullptr, (dir.Path() / "Resources").string()), cache(fs) {}
    CFileSystem fs;
    CResourceManager cache;
    QVX::CValuesStore config;
};

// The locale goes through the same Parse as a real configuration. It is pasted into the XML as it
// stands, so it must hold no quotes or markup; an empty one gives an entry with an empty value,
// not a missing entry.
void SetLocale(QVX::CValuesStore& config, const char* locale) {
    pugi::xml_document doc;
    std::string xml = std::string(R"(<elements><element id="locale" type="string" value=")") + locale + R"("/></elements>)";
    doc.load_string(xml.c_str());
    config.Parse(doc.child("elements"));
}

// GetResource takes a reference of its own, so one is subtracted to leave what others still hold,
// and it is given back before returning. The result is used without a null check, so the path must
// be one that gives a resource.
int RefCount(CResourceManager& cache, const std::string& path) {
    QVX::IResource* r = cache.GetResource(path);
    int held = r->GetRefCount() - 1;
    cache.ReleaseResource(r);
    return held;
}

}  // namespace

TEST(LocalizationLoad, LocaleFolderChoosesTheLanguage) {
    struct Case { const char* locale; bool folder; const char* language; std::u16string text; };
    // The locale counts only when it has a folder: "de" with one gives German, while "de" without
    // one and the empty locale both fall back to English.
    for (const Case& c : {Case{"de", true, "de", u"Hallo"}, Case{"de", false, "en", u"Hello"},
                          Case{"", false, "en", u"Hello"}}) {
        TempDir dir;
        dir.Write("Resources/xml/strings.xml", kStrings);
        // The folder exists only because a file is written into it; what the file says does not
        // matter.
        if (c.folder) dir.Write(std::string("Resources/localization/") + c.locale + "/readme.txt", "x");
        Services s(dir);
        SetLocale(s.config, c.locale);
        QVX::CLocalization loc;
        loc.Init(&s.cache, &s.fs, &s.config);
        loc.Load("xml/strings.xml");
        EXPECT_EQ(loc.GetLanguage(), c.language) << c.locale;
        EXPECT_EQ(loc.GetText("hello"), c.text) << c.locale;
        // Load must give its reference back, or ReleaseUnused could never drop the document.
        EXPECT_EQ(RefCount(s.cache, "xml/strings.xml"), 0);
    }
}

TEST(LocalizationLoad, ReloadKeepsTheFirstLocaleAndReplacesTexts) {
    TempDir dir;
    dir.Write("Resources/xml/strings.xml", kStrings);
    dir.Write("Resources/localization/de/readme.txt", "x");
    dir.Write("Resources/localization/en/readme.txt", "x");
    Services s(dir);
    SetLocale(s.config, "de");
    QVX::CLocalization loc;
    loc.Init(&s.cache, &s.fs, &s.config);
    loc.Load("xml/strings.xml");

    // The new table has another key and no English at all, so a text left over from the first load
    // would show up at once.
    dir.Write("Resources/xml/strings.xml",
              R"(<t version="KVT"><languages><language name="de"/></languages><strings><s key="bye" de="Tschüss"/></strings></t>)");
    SetLocale(s.config, "en");
    // Load kept no reference, so this drops the cached document. Without it the second Load could
    // be handed the old XML again instead of reading the changed file.
    s.cache.ReleaseUnused();
    loc.Load("xml/strings.xml");
    // The locale is settled by the first Load: the configuration now says "en" and that folder
    // exists, yet German stays.
    EXPECT_EQ(loc.GetLanguage(), "de");
    EXPECT_EQ(loc.GetText("bye"), u"Tschüss");
    // An unknown key reads as "default_text", which shows that the old entries are gone and not
    // merged with the new ones.
    EXPECT_EQ(loc.GetText("hello"), u"default_text");
}

TEST(LocalizationLoad, MissingFileLeavesAnEmptyTable) {
    TempDir dir;
    // Nothing was written, so even the Resources folder is absent; Load still has to return
    // normally.
    Services s(dir);
    QVX::CLocalization loc;
    loc.Init(&s.cache, &s.fs, &s.config);
    loc.Load("xml/strings.xml");
    EXPECT_EQ(loc.GetText("hello"), u"default_text");
}

// A file that is there but broken or of another kind says what is wrong with it, never that it is missing.
TEST(TextResourcesLoad, BrokenOrForeignFilesSayWhatIsWrong) {
    struct Case {
        bool fonts;  // the fonts list, else the string table
        const char* content;
        std::string expected;
    };
    // For broken XML the expected text ends at the colon, because the parser's own description
    // follows it. Plain words count as broken too, since they hold no root element. The other rows
    // are well-formed XML of the wrong kind or with a part missing.
    const Case cases[] = {
        {false, "<t version='KVT'><strings>", "ERROR: xml/strings.xml is not valid XML: "},
        {false, "just words", "ERROR: xml/strings.xml is not valid XML: "},
        {false, "<elements><element id='a' type='int' value='1'/></elements>",
         "ERROR: strings file xml/strings.xml: the root element <elements> is neither a string table "
         "(version=\"KVT\") nor a spreadsheet (<Worksheet> with <Table>)"},
        {false, "<t version='KVT'><languages/></t>",
         "ERROR: strings file xml/strings.xml: the string table <t> has no <strings> element"},
        {true, "<fonts><font name='a'", "ERROR: xml/fonts.xml is not valid XML: "},
        {true, "<strings_table version='KVT'/>",
         "ERROR: fonts file xml/fonts.xml: the root element <strings_table> holds no <font> elements"},
    };
    for (const Case& c : cases) {
        // A folder and a cache of its own for each case keep one broken document from being served
        // to the next.
        TempDir dir;
        const std::string path = c.fonts ? "xml/fonts.xml" : "xml/strings.xml";
        dir.Write("Resources/" + path, c.content);
        Services s(dir);
        // The capture starts before the loader is made and is ended once after both branches,
        // since captures of one stream cannot be nested.
        testing::internal::CaptureStdout();
        if (c.fonts) {
            QVX::CFontManager fonts;
            fonts.Init(&s.cache);
            fonts.LoadFonts(path);
        } else {
            QVX::CLocalization loc;
            loc.Init(&s.cache, &s.fs, &s.config);
            loc.Load(path);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.content << "\n" << out;
        // The first letter is left out so that both "No such file" and "no such file" are caught.
        EXPECT_EQ(out.find("o such file"), std::string::npos) << c.content << "\n" << out;
    }
}

TEST(FontManagerLoad, ListAndDescriptionsComeThroughTheCache) {
    TempDir dir;
    dir.Write("Resources/xml/fonts.xml", R"(<fonts>
        <font name="main" descPath="fonts/main.xml" texturePath="fonts/main.png"/>
        <font name="lost" descPath="fonts/lost.xml" texturePath="fonts/lost.png"/></fonts>)");
    // One id is decimal and the other hexadecimal: 66 is 'B' and 0x41 is 65, 'A'. Looking up 'A'
    // and finding the advance 11, not 9, shows that both notations are read.
    dir.Write("Resources/fonts/main.xml", R"(<font><info size="20"/><common lineHeight="23" scaleW="64" scaleH="64"/>
        <chars count="2"><char id="66" xadvance="9"/><char id="0x41" xadvance="11"/></chars></font>)");
    Services s(dir);
    QVX::CFontManager fonts;
    fonts.Init(&s.cache);
    fonts.LoadFonts("xml/fonts.xml");

    const QVX::CFont* main = fonts.GetFont("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetTexturePath(), "fonts/main.png");
    EXPECT_EQ(main->GetHalfSize(), 10);
    ASSERT_NE(main->FindGlyph(u'A'), nullptr);
    EXPECT_EQ(main->FindGlyph(u'A')->advance, 11);

    // A font whose description is missing is still registered, without glyphs and with a space
    // advance of 8, so callers get a usable object and not null.
    const QVX::CFont* lost = fonts.GetFont("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(lost->GetGlyphs().empty());
    EXPECT_EQ(lost->GetSpaceAdvance(), 8);

    // The list and the description are both needed only while loading, so neither may stay
    // referenced.
    EXPECT_EQ(RefCount(s.cache, "xml/fonts.xml"), 0);
    EXPECT_EQ(RefCount(s.cache, "fonts/main.xml"), 0);
}

// A configuration that names no locale reads as English, also when language folders exist
// (an empty language would show "default_text" everywhere).
TEST(LocalizationLoad, AConfigurationWithoutALocaleReadsAsEnglish) {
    TempDir dir;
    dir.Write("Resources/xml/strings.xml", kStrings);
    dir.Write("Resources/localization/de/readme.txt", "x");
    // SetLocale is not called here, so the store has no locale entry at all, unlike the earlier
    // case where the entry exists but is empty.
    Services s(dir);
    QVX::CLocalization loc;
    loc.Init(&s.cache, &s.fs, &s.config);
    loc.Load("xml/strings.xml");
    EXPECT_EQ(loc.GetLanguage(), "en");
    EXPECT_EQ(loc.GetText("hello"), u"Hello");
}
