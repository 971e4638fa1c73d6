/*
 * Loads small XML tables into CLocalization and checks which text an id yields in a given
 * language. Two layouts are covered: a table with one attribute per language, and spreadsheet rows
 * whose columns are named by a header row. Where a test picks a language it does so before
 * loading, then reads through GetText. The placeholders differ by cause, so the expected strings
 * show whether an id is unknown, untranslated or blank.
 */
#include "core/Localization.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

using QVX::CLocalization;

namespace {

// ASSERT_TRUE here leaves only this helper, so after a parse failure the calling test runs on with
// nothing loaded. The document is destroyed on return, so loc must by then hold its own copy of
// whatever it needs.
void LoadXml(CLocalization& loc, const char* xml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    loc.LoadDocument(doc.document_element());
}

// A text starting with # redirects to another id. The rows cover a chain of two redirects, a
// missing target, a cycle of two, a self-reference, an id that leads into a cycle and a repeated
// key.
const char* kAttributeTable = R"(<table version="KVT">
  <languages><language name="en"/><language name="ru"/></languages>
  <strings>
    <s key="title" en="Morvane" ru="Морвейн"/>
    <s key="only_en" en="English only"/>
    <s key="empty_ru" en="Hello" ru=""/>
    <s key="alias" en="#title" ru="#title"/>
    <s key="chain" en="#alias" ru="x"/>
    <s key="dangling" en="#no_such_id"/>
    <s key="loop_a" en="#loop_b"/>
    <s key="loop_b" en="#loop_a"/>
    <s key="self" en="#self"/>
    <s key="tail" en="#loop_a"/>
    <s key="dup" en="first"/>
    <s key="dup" en="second"/>
  </strings>
</table>)";

}  // namespace

TEST(Localization, AttributeTableTextsAndMissingTranslations) {
    struct Case { const char* language; const char* id; std::u16string expected; };
    // A missing and an empty translation are treated alike and show the id in a TRANSLATE ME
    // marker. An unknown id gives default_text, and so does a known id in a language the table
    // does not list. Of two rows with the same key the later one wins.
    for (const Case& c : {Case{"en", "title", u"Morvane"}, Case{"ru", "title", u"Морвейн"},
                          Case{"ru", "only_en", u"!!!TRANSLATE ME - only_en!!!"},
                          Case{"ru", "empty_ru", u"!!!TRANSLATE ME - empty_ru!!!"},
                          Case{"en", "dup", u"second"}, Case{"en", "unknown", u"default_text"},
                          Case{"de", "title", u"default_text"}}) {
        CLocalization loc;
        loc.SetLanguage(c.language);
        LoadXml(loc, kAttributeTable);
        EXPECT_EQ(loc.GetText(c.id), c.expected) << c.language << " " << c.id;
    }
}

TEST(Localization, RedirectsAreFollowedAndCyclesEnd) {
    // One object serves both passes; a fresh one per case would never read a result stored by an
    // earlier lookup.
    CLocalization loc;
    loc.SetLanguage("en");
    LoadXml(loc, kAttributeTable);
    struct Case { const char* id; std::u16string expected; };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the stored results
        // chain goes to alias, then title, then Morvane. tail is the hard case: it runs into
        // loop_a, loop_b, loop_a and never returns to tail, so a check that only looks for the
        // starting id would not end.
        for (const Case& c : {Case{"chain", u"Morvane"}, Case{"alias", u"Morvane"},
                              Case{"dangling", u"default_text"}, Case{"loop_a", u"default_text"},
                              Case{"loop_b", u"default_text"}, Case{"self", u"default_text"},
                              Case{"tail", u"default_text"}, Case{"title", u"Morvane"}}) {
            EXPECT_EQ(loc.GetText(c.id), c.expected) << c.id << " pass " << pass;
        }
    }
}

TEST(Localization, ReloadReplacesEveryText) {
    CLocalization loc;
    loc.SetLanguage("en");
    LoadXml(loc, kAttributeTable);
    // The language is not set again, so it has to survive a second load while the texts of the
    // first do not.
    LoadXml(loc, R"(<t version="KVT"><languages><language name="en"/></languages>
                    <strings><s key="new" en="New"/></strings></t>)");
    EXPECT_EQ(loc.GetText("new"), u"New");
    EXPECT_EQ(loc.GetText("title"), u"default_text");
}

TEST(Localization, SpreadsheetRows) {
    // The header is the row whose first cell is "id", not the first row. It puts en in the third
    // column and de in the fifth; the fourth has no name, so "stray" must be ignored. The last row
    // follows the irregular ones to show that they neither stop the reading nor shift the columns.
    const char* xml = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Texts"><Table>
  <Row><Cell><Data ss:Type="String">ignored header</Data></Cell></Row>
  <Row><Cell><Data>id</Data></Cell><Cell><Data>comment</Data></Cell>
       <Cell><Data>en</Data></Cell><Cell/><Cell><Data>de</Data></Cell></Row>
  <Row><Cell><Data>start</Data></Cell><Cell><Data>note</Data></Cell>
       <Cell><Data>Start</Data></Cell><Cell><Data>stray</Data></Cell><Cell><Data>Los</Data></Cell></Row>
  <Row><Cell ss:MergeAcross="4"><Data>Section heading</Data></Cell></Row>
  <Row><Cell><Data></Data></Cell><Cell/><Cell><Data>no id</Data></Cell></Row>
  <Row><Cell><Data>short</Data></Cell><Cell/><Cell><Data>Short</Data></Cell></Row>
  <Row><Cell><Data>blank</Data></Cell><Cell/><Cell><Data></Data></Cell><Cell/><Cell><Data><![CDATA[Leer]]></Data></Cell></Row>
  <Row><Cell><Data>after</Data></Cell><Cell/><Cell><Data>After</Data></Cell><Cell/><Cell><Data>Danach</Data></Cell></Row>
 </Table></Worksheet>
</Workbook>)";
    struct Case { const char* language; const char* id; std::u16string expected; };
    // Here an absent cell and an empty one both give !no_text!, unlike the TRANSLATE ME marker of
    // the attribute layout. CDATA counts as ordinary text.
    for (const Case& c : {Case{"en", "start", u"Start"}, Case{"de", "start", u"Los"},
                          Case{"en", "Section heading", u"default_text"}, Case{"en", "short", u"Short"},
                          Case{"de", "short", u"!no_text!"}, Case{"en", "blank", u"!no_text!"},
                          Case{"de", "blank", u"Leer"}, Case{"en", "after", u"After"},
                          Case{"de", "after", u"Danach"}}) {
        CLocalization loc;
        loc.SetLanguage(c.language);
        LoadXml(loc, xml);
        EXPECT_EQ(loc.GetText(c.id), c.expected) << c.language << " " << c.id;
    }
    // HasId tells a row that was skipped from one stored with a placeholder: neither the empty id
    // nor the merged heading may be registered, even with no language set.
    CLocalization loc;
    LoadXml(loc, xml);
    EXPECT_FALSE(loc.HasId(""));
    EXPECT_FALSE(loc.HasId("Section heading"));
}

TEST(Localization, LanguageFallsBackToEnglishWithoutItsFolder) {
    std::set<std::string> folders = {"localization/", "localization/de"};
    // Captures folders by reference, so the assignment inside the loop changes what the next
    // lookup finds.
    auto exists = [&](const std::string& f) { return folders.count(f) != 0; };
    struct Case { const char* locale; std::set<std::string> folders; const char* expected; };
    // The folder asked for is "localization/" plus the locale, so an empty locale asks for
    // "localization/" itself and stays empty if that exists. English is the last resort and is
    // chosen even when its own folder is not in the set.
    for (const Case& c : {Case{"de", {"localization/de"}, "de"}, Case{"fr", {"localization/de"}, "en"},
                          Case{"", {"localization/"}, ""}, Case{"", {}, "en"}}) {
        folders = c.folders;
        CLocalization loc;
        loc.ChooseLanguage(c.locale, exists);
        EXPECT_EQ(loc.GetLanguage(), c.expected) << c.locale;
    }
}

// A language that names a fallback shows the fallback's text where it has none of its own; a
// redirect taken over from the fallback is followed in the language itself.
TEST(Localization, ALanguageWithAFallbackShowsItsTextsWhereItHasNone) {
    // ru names itself as its fallback, which must end the search instead of looping.
    const char* table = R"(<table version="KVT">
  <languages><language name="en"/><language name="de" fallback="en"/><language name="ru" fallback="ru"/></languages>
  <strings>
    <s key="title" en="Morvane" de="Morwana"/>
    <s key="only_en" en="English only"/>
    <s key="empty_de" en="Hello" de=""/>
    <s key="alias" en="#title"/>
    <s key="nowhere" ru=""/>
  </strings>
</table>)";
    struct Case { const char* language; const char* id; std::u16string expected; };
    // For de, alias takes "#title" from en, but title is then looked up in de, giving Morwana and
    // not Morvane. nowhere has no text in de or en, so the marker remains; the empty ru entry
    // plays no part.
    for (const Case& c : {Case{"de", "title", u"Morwana"}, Case{"de", "only_en", u"English only"},
                          Case{"de", "empty_de", u"Hello"}, Case{"de", "alias", u"Morwana"},
                          Case{"de", "nowhere", u"!!!TRANSLATE ME - nowhere!!!"}, Case{"en", "title", u"Morvane"},
                          Case{"ru", "only_en", u"!!!TRANSLATE ME - only_en!!!"}}) {
        CLocalization loc;
        loc.SetLanguage(c.language);
        LoadXml(loc, table);
        EXPECT_EQ(loc.GetText(c.id), c.expected) << c.language << " " << c.id;
    }
}
