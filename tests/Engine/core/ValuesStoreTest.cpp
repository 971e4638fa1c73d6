/*
 * Checks how elements with an id, a type and a value turn into typed values, and what a store
 * holds after a good, a missing or a broken file. The getters write into the caller's variable
 * only when a value of that type exists, so the tests put the default into the variable first.
 * Each load replaces the whole content.
 */
#include "core/ValuesStore.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TempDir.h"

using QVX::CValuesStore;

namespace {

// The document dies on return, so the store that is handed back has only what Parse took from it.
CValuesStore FromXml(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    CValuesStore s;
    s.Parse(doc.child("elements"));
    return s;
}

}  // namespace

TEST(ValuesStore, TypedValuesAndDefaults) {
    auto s = FromXml(R"(<elements>
        <element id="use_log" type="bool" value="true"/>
        <element id="players_count" type="int" value="8"/>
        <element id="half" type="float" value="0.5"/>
        <element id="prefix" type="int" value="12abc"/>
        <element id="letters" type="int" value="abc"/>
        <element id="huge" type="int" value="99999999999"/>
        <element id="neg" type="int" value=" -7"/>
        <element id="Cap" type="Bool" value="true"/>
        <element id="cap_true" type="bool" value="True"/>
        <element id="one" type="bool" value="1"/>
        <element id="dup" type="int" value="1"/>
        <element id="dup" type="int" value="2"/>
        <element id="both" type="int" value="3"/>
        <element id="both" type="string" value="three"/>
        <element id="novalue" type="string"/>
    </elements>)");

    bool b = false;
    s.GetBool("use_log", b);
    EXPECT_TRUE(b);

    struct IntCase { const char* id; int def; int expected; };
    // An entry that exists is used even when it is poor: "abc" gives 0 and not the default 5,
    // "12abc" gives 12, and a number too large ends at the int maximum. Of two equal ids the later
    // wins. Only "absent" keeps its default, 42.
    for (const IntCase& c : {IntCase{"players_count", 0, 8}, IntCase{"prefix", 0, 12}, IntCase{"letters", 5, 0},
                             IntCase{"huge", 0, 2147483647}, IntCase{"neg", 0, -7}, IntCase{"dup", 0, 2},
                             IntCase{"both", 0, 3}, IntCase{"absent", 42, 42}}) {
        int v = c.def;
        s.GetInt(c.id, v);
        EXPECT_EQ(v, c.expected) << c.id;
    }

    float f = 0;
    s.GetFloat("half", f);
    EXPECT_FLOAT_EQ(f, 0.5f);

    struct BoolCase { const char* id; bool def; bool expected; };
    // All start from true, which separates a stored false from no value. "True" and "1" are stored
    // as false, while the type "Bool" is not recognised and leaves the default.
    for (const BoolCase& c : {BoolCase{"Cap", true, true}, BoolCase{"cap_true", true, false},
                              BoolCase{"one", true, false}}) {
        bool v = c.def;
        s.GetBool(c.id, v);
        EXPECT_EQ(v, c.expected) << c.id;
    }
    EXPECT_FALSE(s.HasBool("Cap"));

    std::string str = "default";
    // The same id may exist once for each type: the int 3 and this string do not disturb each
    // other.
    s.GetString("both", str);
    EXPECT_EQ(str, "three");
    str = "default";
    // A missing value attribute counts as an empty string and still overwrites the default.
    s.GetString("novalue", str);
    EXPECT_EQ(str, "");
}

TEST(ValuesStore, ReloadReplacesContentAndMissingFileEmpties) {
    TempDir dir;
    auto a = dir.Write("a.xml", R"(<elements><element id="x" type="int" value="1"/></elements>)");
    auto b = dir.Write("b.xml", R"(<elements><element id="y" type="int" value="2"/></elements>)");
    CValuesStore s;
    EXPECT_TRUE(s.LoadFromFile(a));
    EXPECT_TRUE(s.HasInt("x"));
    EXPECT_TRUE(s.LoadFromFile(b));
    EXPECT_FALSE(s.HasInt("x"));
    EXPECT_TRUE(s.HasInt("y"));
    EXPECT_EQ(s.GetName(), b);
    // A missing file also returns true, so the result does not tell whether anything was read; the
    // values of b.xml are gone all the same.
    EXPECT_TRUE(s.LoadFromFile((dir.Path() / "missing.xml").string()));
    EXPECT_TRUE(s.Ints().empty());
}

TEST(ValuesStore, MalformedFileGivesEmptyStore) {
    TempDir dir;
    // The element lacks only its closing bracket, yet nothing of it is kept.
    auto bad = dir.Write("bad.xml", "<elements><element id=\"x\" type=\"int\" value=\"1\"");
    CValuesStore s;
    EXPECT_TRUE(s.LoadFromFile(bad));
    EXPECT_TRUE(s.Ints().empty());
}

TEST(ValuesStore, SampleConfigHasTheEngineKeys) {
    CValuesStore s;
    // The result is ignored because it is true for a missing file as well; the two keys below
    // prove that the file was read.
    s.LoadFromFile(std::string(MORVANE_SOURCE_DIR) + "/Resources/xml/config.xml");
    EXPECT_TRUE(s.HasBool("use_log"));
    EXPECT_TRUE(s.HasBool("cheats"));
}
