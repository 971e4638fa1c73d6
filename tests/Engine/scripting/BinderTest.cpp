/*
 * Runs Lua snippets against bound C++ classes and checks both ends of the binding: the error text
 * printed and the C++ values that script arguments turn into. Most tests share a fixture whose
 * script global probe points at one C++ object, so a script call leaves its converted argument in
 * a field that the test then reads. Two tables feed parameterized tests, one for messages and one
 * for conversions. The tests of SLB.using create their own Lua states instead, because that
 * function changes how globals are looked up.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <lua.hpp>

#include "ScriptTestSupport.h"
#include "scripting/Binder.h"
#include "scripting/ClassBuilder.h"
#include "ui/BaseWidget.h"

using QVX::stratum::scripting::CBinder;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::ui::CBaseWidget;

namespace binder_test {

// Records what each conversion delivered.
struct SProbe {
    // The number and text fields start at values no case expects, so a call that stored nothing
    // cannot pass: TakeInt({}) has to move i from -99 to 0.
    int32_t i = -99;
    uint32_t u = 99;
    float f = -99.0f;
    bool b = false;
    std::string s = "unset";
    // A non-null marker that must never be dereferenced; FieldText only compares it with null. It
    // lets TakeWidget(Vector(1, 2)) prove that null was really delivered.
    CBaseWidget* w = reinterpret_cast<CBaseWidget*>(1);
    void TakeInt(int32_t v) { i = v; }
    void TakeUnsigned(uint32_t v) { u = v; }
    void TakeFloat(float v) { f = v; }
    void TakeBool(bool v) { b = v; }
    void TakeString(const std::string& v) { s = v; }
    void TakeWidget(CBaseWidget* v) { w = v; }
};
// Scripts reach this object by its address, so a test resets it by assignment and never replaces
// it.
SProbe g_probe;

// Pushed without ever being declared.
struct SUnbound {};
struct SNoPointers {};
struct SAbstract {};

// Runs its body once per process, though every test's SetUp calls it. SUnbound is left out on
// purpose: the unknown-class test needs a type the binder has not been told about.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    CClassBuilder<SProbe>("SProbe")
        .Method("TakeInt", &SProbe::TakeInt)
        .Method("TakeUnsigned", &SProbe::TakeUnsigned)
        .Method("TakeFloat", &SProbe::TakeFloat)
        .Method("TakeBool", &SProbe::TakeBool)
        .Method("TakeString", &SProbe::TakeString)
        .Method("TakeWidget", &SProbe::TakeWidget);
    CClassBuilder<SNoPointers>("SNoPointers").WithoutPointers();
    // No constructor or creator is given, so SAbstract() in a script ends in the "is abstract"
    // message.
    CClassBuilder<SAbstract>("SAbstract");
}

}  // namespace binder_test

using namespace binder_test;

class BinderTest : public ScriptTest {
protected:
    void SetUp() override {
        // SProbe has to be declared before its pointer is pushed below, because pushing an
        // undeclared class is refused as unknown.
        Register();
        g_probe = SProbe();
        Scripts().SetGlobal("probe", &g_probe);
        // Short names keep the snippets within the length Lua shows of a chunk's text.
        Run("vm = debug.getmetatable(Vector(1, 2)) plain = CBaseWidget()");
    }
};

// One failing snippet. The name becomes the test's suffix, so it must be unique and a valid
// identifier part; line is the message without the error prefix and the position, which the test
// adds.
struct SMessageCase {
    const char* name;
    const char* snippet;
    const char* line;
};
// gtest prints a parameter through this operator; without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const SMessageCase& c) { return os << c.name; }

class BinderMessageTest : public BinderTest, public ::testing::WithParamInterface<SMessageCase> {};

// The message follows Lua's position of the call in the snippet.
TEST_P(BinderMessageTest, PrintsTheMessageByteForByte) {
    // Lua names a chunk loaded from text after the text itself, so Vector(1, 2, 3) gives [string
    // "Vector(1, 2, 3)"]:1: here. Snippets must stay on one short line, or Lua shortens that name
    // and the comparison fails.
    const std::string where = std::string("[string \"") + GetParam().snippet + "\"]:1: ";
    EXPECT_EQ(Run(GetParam().snippet), "ERROR: LUA:: -> " + where + GetParam().line + "\n");
}

// A call with a dot passes no object of its own: w.SetTag(5) takes 5 for the object and is
// refused, while w.SetTag(w) takes w for the object and has 0 arguments left. The counts in the
// messages therefore leave the object out. error(5) shows that a number is treated as text and
// gets the position too.
INSTANTIATE_TEST_SUITE_P(
    Messages, BinderMessageTest,
    ::testing::Values(
        SMessageCase{"VectorWithThreeNumbers", "Vector(1, 2, 3)", "Error number of arguments (given 3 -> expected 2)"},
        SMessageCase{"DotWithoutObject", "local w = CBaseWidget() w.SetTag(5)", "Invalid object for this method"},
        SMessageCase{"DotWithObjectButNoArgument", "local w = CBaseWidget() w.SetTag(w)",
                     "Error number of arguments (given 0 -> expected 1)"},
        SMessageCase{"MethodOnNil", "CBaseWidget.GetTag(nil)", "Invalid object for this method"},
        SMessageCase{"DerivedMethodOnAPlainWidget", "CImageWidget.SetUseAlphaMask(plain, true)",
                     "Invalid object for this method"},
        // The base answers to its derived classes' methods; the object must really be one.
        SMessageCase{"DerivedMethodCalledOnAPlainWidget", "plain:SetUseAlphaMask(true)",
                     "Invalid object for this method"},
        SMessageCase{"NoConstructor", "SAbstract()", "ClassInfo 'SAbstract' is abstract ( or doesn't have a constructor ) "},
        SMessageCase{"IsAWithOneArgument", "SLB.isA(1)", "Invalid number of arguments (instance, class)"},
        SMessageCase{"CopyOfAWidget", "SLB.copy(CBaseWidget())", "Can not push a copy of class CBaseWidget"},
        SMessageCase{"PropertyReadOfAForeignValue", "vm.__index({}, 'x')",
                     "Invalid object to get a property from"},
        SMessageCase{"PropertyWriteOfAForeignValue", "vm.__newindex({}, 'x', 1)",
                     "Invalid object to set a property from"},
        SMessageCase{"NumberError", "error(5)", "5"}),
    [](const ::testing::TestParamInfo<SMessageCase>& info) { return std::string(info.param.name); });

// The push of the object fails before any script line runs, so the message carries no chunk
// position and the global ran stays nil. With no declared name to use, the text gives the
// qualified C++ name.
TEST_F(BinderTest, PushingAnUnboundClassReportsAndRunsNothing) {
    SUnbound object;
    testing::internal::CaptureStdout();
    Scripts().RunScriptAs(&object, "ran = true", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: LUA:: -> Unknown class binder_test::SUnbound\n");
    EXPECT_EQ(Eval("ran"), "nil\n");
}

// This class is declared, so the message uses its script name, without the namespace.
TEST_F(BinderTest, PushingAClassWithoutPointersReports) {
    SNoPointers object;
    testing::internal::CaptureStdout();
    Scripts().RunScriptAs(&object, "ran = true", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: LUA:: -> Can not push a ptr of class SNoPointers\n");
}

// One conversion: call is appended to "probe:", field is the letter FieldText looks up, and
// expected is the text it must return.
struct SConversionCase {
    const char* name;
    const char* call;
    const char* field;
    const char* expected;
};
std::ostream& operator<<(std::ostream& os, const SConversionCase& c) { return os << c.name; }

class BinderConversionTest : public BinderTest, public ::testing::WithParamInterface<SConversionCase> {};

// Turns a probe field into text for comparison. std::to_string writes six decimals, so 1.5 becomes
// 1.500000, and the quotes make an empty string visible as ''. A name not listed falls through to
// the widget pointer.
std::string FieldText(const std::string& field) {
    if (field == "i") return std::to_string(g_probe.i);
    if (field == "u") return std::to_string(g_probe.u);
    if (field == "f") return std::to_string(g_probe.f);
    if (field == "b") return g_probe.b ? "true" : "false";
    if (field == "s") return "'" + g_probe.s + "'";
    return g_probe.w ? "widget" : "null";
}

TEST_P(BinderConversionTest, ArrivesAsTheTableSays) {
    // Empty output means no error was reported: an argument of the wrong type is replaced by a
    // default value and does not stop the script.
    EXPECT_EQ(Run(std::string("probe:") + GetParam().call), "");
    EXPECT_EQ(FieldText(GetParam().field), GetParam().expected);
}

// Integers round halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values out of range
// are clamped, 1e300 to 2147483647, and NaN gives 0. Unsigned wraps instead: -1 passes through a
// 64-bit integer whose low 32 bits are 4294967295. Booleans follow Lua, where 0 is true and nil is
// false.
INSTANTIATE_TEST_SUITE_P(
    Conversions, BinderConversionTest,
    ::testing::Values(SConversionCase{"HalfDownToEven", "TakeInt(2.5)", "i", "2"},
                      SConversionCase{"HalfUpToEven", "TakeInt(3.5)", "i", "4"},
                      SConversionCase{"Nearest", "TakeInt(2.6)", "i", "3"},
                      SConversionCase{"NegativeHalf", "TakeInt(-2.5)", "i", "-2"},
                      SConversionCase{"NumberText", "TakeInt('7')", "i", "7"},
                      SConversionCase{"TableIsZero", "TakeInt({})", "i", "0"},
                      SConversionCase{"NaNIsZero", "TakeInt(0/0)", "i", "0"},
                      SConversionCase{"ClampedHigh", "TakeInt(1e300)", "i", "2147483647"},
                      SConversionCase{"ClampedLow", "TakeInt(-1e300)", "i", "-2147483648"},
                      SConversionCase{"UnsignedThroughInt64", "TakeUnsigned(-1)", "u", "4294967295"},
                      SConversionCase{"FloatText", "TakeFloat('1.5')", "f", "1.500000"},
                      SConversionCase{"FloatOfNil", "TakeFloat(nil)", "f", "0.000000"},
                      SConversionCase{"BoolZeroIsTrue", "TakeBool(0)", "b", "true"},
                      SConversionCase{"BoolNilIsFalse", "TakeBool(nil)", "b", "false"},
                      SConversionCase{"StringOfNil", "TakeString(nil)", "s", "''"},
                      SConversionCase{"StringOfNumber", "TakeString(12)", "s", "'12'"},
                      SConversionCase{"WidgetOfAVector", "TakeWidget(Vector(1, 2))", "w", "null"},
                      SConversionCase{"WidgetOfAWidget", "TakeWidget(CBaseWidget())", "w", "widget"}),
    [](const ::testing::TestParamInfo<SConversionCase>& info) { return std::string(info.param.name); });

// The vector arrives as a null widget, and AddChild must leave the child list empty instead of
// storing the null.
TEST_F(BinderTest, AddChildGivenAVectorGetsNull) {
    CBaseWidget* parent = CBaseWidget::Create();
    Run("this:AddChild(Vector(1, 2))", parent);
    EXPECT_TRUE(parent->GetChildren().empty());
    parent->Destroy();
}

TEST_F(BinderTest, AStringKeepsItsZeroBytes) {
    Run("probe:TakeString('a\\0b')");
    // The length 3 is explicit because a string built from the literal alone would stop at the
    // zero byte.
    EXPECT_EQ(g_probe.s, std::string("a\0b", 3));
}

// Lua adds a position to text messages only, so a table raised as an error is reported without
// one.
TEST_F(BinderTest, AnErrorValueWithoutTextIsNamedByItsType) {
    EXPECT_EQ(Run("error({})"), "ERROR: LUA:: -> (error object is a table value)\n");
}

TEST_F(BinderTest, ScriptFunctionsOfTheBinder) {
    // SLB.type(5) returns no value at all, not nil, which would have printed a tab and "nil" after
    // Vector.
    EXPECT_EQ(Eval("SLB.type(Vector(1, 2)), SLB.type(5)"), "Vector\n");
    EXPECT_EQ(Eval("SLB.isA(CImageWidget(), CBaseWidget), SLB.isA(CBaseWidget(), CImageWidget)"), "true\tfalse\n");
    EXPECT_EQ(Eval("SLB.rawptr(probe) == " + std::to_string(reinterpret_cast<uintptr_t>(&g_probe))), "true\n");
    // Writing 9 to the copy leaves v.x at 1, so the copy has storage of its own.
    EXPECT_EQ(Run("local v = Vector(1, 2) local c = SLB.copy(v) c.x = 9 print(v.x, c.x, SLB.type(c))"), "1\t9\tVector\n");
    EXPECT_EQ(Eval("SLB.allTypes().Vector == Vector"), "true\n");
}

// A state of its own, so the globals table is as a fresh state has it.
TEST(BinderUsing, RefusesAGlobalsTableWithAMetatableAndNeedsATable) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    CBinder::GetInstance().Install(L);
    ASSERT_EQ(luaL_loadstring(L, "SLB.using()"), LUA_OK);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(L, -1), "[string \"SLB.using()\"]:1: bad argument #1 to 'using' (table expected, got no value)");
    lua_pop(L, 1);
    // A metatable that something else put on the globals table is refused, not overwritten.
    // Repeated calls of SLB.using itself are allowed, as the next test shows.
    ASSERT_EQ(luaL_loadstring(L, "setmetatable(_G, {}) SLB.using(SLB)"), LUA_OK);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(L, -1),
                 "[string \"setmetatable(_G, {}) SLB.using(SLB)\"]:1: Can not use SLB.using, _G already has a metatable");
    lua_close(L);
}

TEST(BinderUsing, LooksUpInTheTablesInTheOrderGiven) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    CBinder::GetInstance().Install(L);
    // Both tables have a, and the one given first wins, so a is 1 and not 2; b is only in the
    // second and gives 3. SLB is given twice to show that a repeat does no harm.
    ASSERT_EQ(luaL_loadstring(L, "SLB.using({a = 1}) SLB.using({a = 2, b = 3}) SLB.using(SLB) SLB.using(SLB) "
                                 "return a, b, Vector == SLB.Vector"),
              LUA_OK);
    ASSERT_EQ(lua_pcall(L, 0, 3, 0), LUA_OK);
    // The stack was empty before the call, so the three results sit at indexes 1 to 3.
    EXPECT_EQ(lua_tonumber(L, 1), 1);
    EXPECT_EQ(lua_tonumber(L, 2), 3);
    EXPECT_TRUE(lua_toboolean(L, 3));
    lua_close(L);
}
