/*
 * Checks what scripts can do with an object presented under its base class, with objects from a
 * creator or a default constructor, and with pointer and Vector properties. SetUp binds a small
 * class family once, then resets the shared g_ran and g_record before each test. The Run methods
 * leave a word in g_ran, so a test can tell which class a script call really reached.
 */
#include <string>

#include "ScriptTestSupport.h"
#include "core/Vector.h"
#include "scripting/ClassBuilder.h"
#include "ui/BaseWidget.h"

using QVX::Vector;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::ui::CBaseWidget;

// Stand-ins for the game's classes: a person base with two siblings sharing "Run", an object
// branch beside it, and a record with pointer and Vector properties.
namespace standin_test {
// Written by whichever Run was called last. Empty after a script means that no Run was reached.
std::string g_ran;
struct SWalker {
    // A virtual member makes the family polymorphic, which a checked cast from SWalker down to a
    // sibling needs.
    virtual ~SWalker() = default;
    int GetLayer() const { return 3; }
};
struct SGuardish : SWalker {
    void Run() { g_ran = "guard"; }
};
struct SMummyish : SWalker {
    void Run() { g_ran = "mummy"; }
    std::string GetName() const { return "mummy"; }
};
struct SRecord {
    SWalker* walker = nullptr;
    Vector pos;
};
SGuardish g_guard;
SMummyish g_mummy;
SRecord g_record;
// Hands out the same object each time, so two creator calls can be compared by address.
SGuardish* NewGuard() { return &g_guard; }
}  // namespace standin_test

using namespace standin_test;

class StandInTest : public ScriptTest {
protected:
    void SetUp() override {
        static bool bound = false;
        if (!bound) {
            bound = true;
            CClassBuilder<SWalker>("SWalker").Method("GetLayer", &SWalker::GetLayer);
            CClassBuilder<SGuardish>("SGuardish").Creator(&NewGuard).Base<SWalker>().Method("Run", &SGuardish::Run);
            CClassBuilder<SMummyish>("SMummyish")
                .Base<SWalker>()
                .Method("Run", &SMummyish::Run)
                .Method("GetName", &SMummyish::GetName);
            CClassBuilder<SRecord>("SRecord")
                .ConstructorByReference<>()
                .Property("walker", &SRecord::walker)
                .Property("pos", &SRecord::pos);
        }
        g_ran.clear();
        // Assigning keeps the address of g_record, which is what the script global is given.
        g_record = SRecord();
        Scripts().SetGlobal("record", &g_record);
    }
    // Presented as the base, as the runner presents a person.
    std::string RunAsWalker(SWalker* w, const std::string& text) {
        testing::internal::CaptureStdout();
        // The static type SWalker* is all that the call is told about the object's class.
        Scripts().RunScriptAs(w, text, true);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(StandInTest, RunOnASiblingPresentedAsItsBaseReachesItsOwnClass) {
    // SWalker itself has no Run or GetName, so both must be found through the object's real class,
    // although its script type still reads SWalker.
    EXPECT_EQ(RunAsWalker(&g_mummy, "this:Run() print(SLB.type(this), this:GetLayer(), this:GetName())"),
              "SWalker\t3\tmummy\n");
    EXPECT_EQ(g_ran, "mummy");
    RunAsWalker(&g_guard, "this:Run()");
    EXPECT_EQ(g_ran, "guard");
}

TEST_F(StandInTest, AWrongDownCastGivesNoObject) {
    // Naming the class picks the guard's Run for a mummy. The cast yields no object, so the call
    // ends in an error before g_ran is touched.
    EXPECT_EQ(RunAsWalker(&g_mummy, "SGuardish.Run(this)"),
              "ERROR: LUA:: -> [string \"SGuardish.Run(this)\"]:1: Invalid object for this method\n");
    EXPECT_EQ(g_ran, "");
    RunAsWalker(&g_guard, "SGuardish.Run(this)");
    EXPECT_EQ(g_ran, "guard");
}

TEST_F(StandInTest, ACreatorCountsItsArguments) {
    EXPECT_EQ(Run("SGuardish(1)"),
              "ERROR: LUA:: -> [string \"SGuardish(1)\"]:1: Error number of arguments (given 1 -> expected 0)\n");
    // Compares the wrapped addresses, not the script values. Both calls return the one g_guard.
    EXPECT_EQ(Eval("SLB.rawptr(SGuardish()) == SLB.rawptr(SGuardish())"), "true\n");
}

TEST_F(StandInTest, VectorPropertyIsACopyAndANonVectorWriteLeavesTheRecord) {
    // Setting p.x to 5 changes only the copy, so record.pos.x still prints 0. Assigning p back
    // stores 5 and 2. The null walker reads as nil.
    EXPECT_EQ(Run("local p = record.pos p.x = 5 print(record.pos.x, record.walker) p.y = 2 record.pos = p"), "0\tnil\n");
    EXPECT_EQ(g_record.pos.x, 5.0f);
    EXPECT_EQ(g_record.pos.y, 2.0f);
    EXPECT_NE(Run("record.pos = 7"), "");
    EXPECT_EQ(g_record.pos.x, 5.0f);
    // The cast gives the global the same static type as the walker property.
    Scripts().SetGlobal("mummy", static_cast<SWalker*>(&g_mummy));
    Run("record.walker = mummy");
    EXPECT_EQ(g_record.walker, &g_mummy);
}

TEST_F(StandInTest, DefaultRecordsAreHandedOutByReference) {
    // Unlike the creator above, this constructor lets surplus arguments pass. The write to r.pos
    // sticks because r refers to the record itself.
    EXPECT_EQ(Run("local r = SRecord(1, 2) r.pos = Vector(1, 1) print(SLB.type(r), r.pos.x)"), "SRecord\t1\n");
}
