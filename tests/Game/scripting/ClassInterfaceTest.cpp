// The script interface of the game's classes: the names, the object and argument tests, the
// conversions, the links between classes and the records scripts make.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BindingsTestSupport.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameTasks.h"
#include "gameplay/LevelScripts.h"
#include "objects/BasePathObject.h"
#include "objects/Market.h"
#include "persons/Mummy.h"
#include "persons/Person.h"
#include "scripting/Binder.h"
#include "scripting/ScriptRecords.h"

using bindings_test::ScriptErrors;
using scripted_level::Lines;
using QVX::stratum::scripting::CBinder;
using QVX::stratum::scripting::CScriptManager;

namespace {

// Runs short Lua texts against the game's bound classes and compares what they print, or the one
// error they raise, with fixed strings. The fixture gives the scene a task list, resets the script
// helper's level state and lays a small road. Captured output is split by Printed into ordinary
// lines and by Error into a bare message, while RunAs hands an object to a script under a chosen
// class. The closing test uses no fixture, because it needs a process in which no level load has
// bound the classes yet.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ClassInterfaceTest : public bindings_test::BindingsTest {
protected:
    void SetUp() override {
        BindingsTest::SetUp();
        scene->SetTasks(Keep(CGameTasks::Create()));
        CGameLuaHelper::GetInstance()->ResetLevel();
        // Two points at x = 0 and x = 20, linked in both directions and known to scripts as point0
        // and point1.
        MakeRoad(2, 20.0f, true);
    }
    void TearDown() override {
        // The task list is one of the fixture's kept widgets, so the scene lets go of it before
        // the base tear-down runs.
        scene->SetTasks(nullptr);
        CGameLuaHelper::GetInstance()->ResetLevel();
        BindingsTest::TearDown();
    }
    // The lines a script printed, without the missing-file reports of the bare test level.
    static std::vector<std::string> Printed(const std::string& out) {
        std::vector<std::string> printed;
        // Script errors are dropped here along with the file reports, so a caller that expects
        // none has to check ScriptErrors as well.
        for (const std::string& line : Lines(out))
            if (line.rfind("ERROR", 0) != 0) printed.push_back(line);
        return printed;
    }
    // The one script error of a run, without the chunk's position.
    static std::string Error(const std::string& out) {
        const std::vector<std::string> errors = ScriptErrors(out);
        // With no error or several, the result is a text such as "(0 errors)". The caller's
        // comparison then fails and shows the count, and front() is not called on an empty vector.
        if (errors.size() != 1) return "(" + std::to_string(errors.size()) + " errors)";
        const std::string& line = errors.front();
        const size_t position = line.find("]:1: ");
        return position == std::string::npos ? line.substr(line.find("-> ") + 3) : line.substr(position + 5);
    }
    // T is the object's real class and Presented the class the script sees it as, so a market can
    // be handed over as a plain path object. T must be Presented or derive from it.
    template <class T, class Presented>
    static std::string RunAs(T* object, const std::string& text) {
        testing::internal::CaptureStdout();
        CScriptManager::GetInstance().RunScriptAs<Presented>(object, text, false);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(ClassInterfaceTest, EveryNameFailsWithTheMessageOnAWrongObject) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    scripts.SetGlobal<CBasePathObject>("plain_object", Keep(CBasePathObject::Create()));
    scripts.SetGlobal<CPerson>("plain_person", Keep(CPerson::Create()));
    scripts.SetGlobal<QVX::stratum::ui::CBaseWidget>("plain_widget", Keep(QVX::stratum::ui::CBaseWidget::Create()));
    // The file should only define its function and print nothing. If it could not be opened, the
    // text would be empty and this check would pass; the failure would show in the next run, which
    // calls the function.
    EXPECT_EQ(Run(ReadSource("tests/Game/scripting/ScriptNames.lua")), "");
    // Each entry pairs a label with a value to try as the object, from plain Lua values to real
    // game objects of other classes.
    const std::string out = Run(
        "check_script_names({{'number', 7}, {'string', 'x'}, {'nil', nil}, {'table', {}}, {'widget', plain_widget}, "
        "{'object', plain_object}, {'person', plain_person}, {'inventory', CInventory()}, "
        "{'helper', g_GameHelper}, {'queue', g_ActionManager}})");
    EXPECT_EQ(Printed(out), std::vector<std::string>{"failures 0"}) << out;
}

// One row of the table of calls. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct SCallCase {
    const char* name;
    const char* script;
    // The printed lines, or the one error when `error` is set.
    const char* expected;
    // Chooses the comparison: true matches `expected` against the single error message, false
    // splits it at line breaks and matches it against the printed lines.
    bool error;
};

// GoogleTest finds this overload by argument type and shows a failing row by its name instead of
// its raw bytes.
void PrintTo(const SCallCase& c, std::ostream* os) { *os << c.name; }

class ClassInterfaceCalls : public ClassInterfaceTest, public ::testing::WithParamInterface<SCallCase> {};

// Lua's print separates values with a tab, hence the \t in the expected texts. Tasks and resources
// are numbered independently: wood is task 2 but resource 1, and gold is task 3 but resource 4, so
// one cannot stand in for the other. In PositionIsACopy, changing v.x to 5 leaves the record at 0
// until v is assigned back, and only then does it print 5.
const SCallCase kCalls[] = {
    {"AddWithOneArgument", "g_Tasks:Add(E_TASK_WOOD)", "Error number of arguments (given 1 -> expected 2)", true},
    {"CreatorWithAnArgument", "CGuard(1)", "Error number of arguments (given 1 -> expected 0)", true},
    {"FacadeCreatorWithAnArgument", "CGameLuaHelper(1)", "Error number of arguments (given 1 -> expected 0)", true},
    {"RecordIgnoresArguments", "print(SLB.type(SGamePoint(1)), SLB.type(CInventory('x', 2)))",
     "SGamePoint\tCInventory", false},
    {"FacadeCreatorIsTheFacade", "print(CGameLuaHelper() == g_GameHelper, CGameActionManager() == g_ActionManager)",
     "true\ttrue", false},
    {"ItemCountRoundsUp", "g_Inventory:AddItem('x', 2.6) print(g_Inventory:GetItemCount('x'))", "3", false},
    // Halves go to the even neighbour; numeric strings count, anything else is 0.
    {"IntConversions",
     "local p = CPerson() local out = {} "
     "for _, v in ipairs({2.5, -2.5, 3.5, '7', ' 8 ', '0x10', 'x', {}, true}) do "
     "p:SetFieldLayer(v) out[#out + 1] = p:GetFieldLayer() end print(table.concat(out, ' ')) p:Destroy()",
     "2 -2 4 7 8 16 0 0 0", false},
    {"StringFromANumber", "g_Inventory:AddItem(12, 1) print(g_Inventory:GetItemCount('12'))", "1", false},
    {"NoResultIsNil", "local r = g_Tasks:Add(E_TASK_WOOD, 3) print(r == nil, select('#', g_Tasks:Add(E_TASK_FOOD, 1)))",
     "true\t0", false},
    {"NumericGlobals",
     "print(E_TASK_FOOD, E_TASK_WOOD, E_TASK_STONE, E_TASK_IRON, E_TASK_GOLD, E_RESOURCE_FOOD, E_RESOURCE_WOOD, "
     "E_RESOURCE_STONE, E_RESOURCE_IRON, E_RESOURCE_GOLD)",
     "1\t2\t4\t5\t3\t0\t1\t2\t3\t4", false},
    {"PositionIsACopy",
     "local r = g_GameHelper:GetFunicularPoint('a') print(r.p1) local v = r.p1Pos v.x = 5 print(r.p1Pos.x) "
     "r.p1Pos = v print(r.p1Pos.x)",
     "nil\n0\n5", false},
    {"PositionTakesOnlyAVector",
     "local r = g_GameHelper:GetFunicularPoint('a') r.p1Pos = Vector(1, 2) "
     "if not pcall(function() r.p1Pos = 3 end) then print(r.p1Pos.x, r.p1Pos.y) end",
     "1\t2", false},
    {"ResultIsPushedAsItsClass", "local o = CBasePathObject() print(SLB.type(o:GetQuestMark())) o:Destroy()",
     "CQuestMark", false},
};

TEST_P(ClassInterfaceCalls, GiveTheirResultOrTheBindersMessage) {
    const SCallCase& c = GetParam();
    const std::string out = Run(c.script);
    if (c.error) {
        EXPECT_EQ(Error(out), c.expected) << out;
    } else {
        EXPECT_TRUE(ScriptErrors(out).empty()) << out;
        std::vector<std::string> expected;
        std::stringstream lines(c.expected);
        // "nil\n0\n5" becomes three entries; the last needs no closing line break.
        for (std::string line; std::getline(lines, line);) expected.push_back(line);
        EXPECT_EQ(Printed(out), expected) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClassInterfaceCalls, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<SCallCase>& info) { return info.param.name; });

TEST_F(ClassInterfaceTest, AMarketHeldAsAFieldObjectAnswersTheMarketsMethodOthersFail) {
    CMarket* market = Keep(CMarket::Create());
    CBasePathObject* plain = Keep(CBasePathObject::Create());
    // The script sees a CBasePathObject, as the printed type shows, yet the market's method works:
    // the binding goes by what the object really is, not by the class it was presented as.
    std::string out = RunAs<CMarket, CBasePathObject>(market, "this:AddItemToQueue(3) print(SLB.type(this))");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    EXPECT_EQ(Printed(out), std::vector<std::string>{"CBasePathObject"});
    EXPECT_EQ(market->GetQueue().size(), 1u);
    // Same presented class and same call, but the object is no market, so the conversion down
    // fails.
    out = RunAs<CBasePathObject, CBasePathObject>(plain, "this:AddItemToQueue(3)");
    EXPECT_EQ(Error(out), "Invalid object for this method");
    // An argument that does not convert down is nil.
    CScriptManager::GetInstance().SetGlobal<CBasePathObject>("plain", plain);
    out = RunAs<CMarket, CBasePathObject>(market, "print(g_GameHelper:ToMarket(this) ~= nil, g_GameHelper:ToMarket(plain))");
    EXPECT_EQ(Printed(out), std::vector<std::string>{"true\tnil"});
}

TEST_F(ClassInterfaceTest, RunOnAMummyPresentedAsAPersonRunsTheMummys) {
    auto* mummy = Keep(CMummy::Create());
    // The mummy is put on the field layer and given both road points as its patrol before the
    // script tells it to run.
    scene->GetField().GetFieldLayer()->AddChild(mummy);
    mummy->AddPoint(scene->GetField().GetPoints()[0], 0.0f, 0);
    mummy->AddPoint(scene->GetField().GetPoints()[1], 0.0f, 1);
    const std::string out = RunAs<CMummy, CPerson>(mummy, "this:Run()");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    EXPECT_TRUE(mummy->GetPatrol().IsStarted());
    CPerson* person = Keep(CPerson::Create());
    const std::string refused = RunAs<CPerson, CPerson>(person, "this:Run()");
    EXPECT_EQ(Error(refused), "Invalid object for this method");
}

TEST_F(ClassInterfaceTest, ScriptRecordsLastUntilTheNextLevelReset) {
    CScriptRecords& records = CScriptRecords::GetInstance();
    CGameLuaHelper::GetInstance()->ResetLevel();
    // The count checked further down is absolute, so no record may be left from before.
    ASSERT_EQ(records.GetCount(), 0u);
    EXPECT_EQ(Run("for i = 1, 200 do local p = SGamePoint() local f = CFunicularPoint() f.p1 = p local i = CInventory() "
                  "i:AddItem('x', 1) end collectgarbage() "
                  "kept_point, kept_record, kept_items = SGamePoint(), CFunicularPoint(), CInventory() "
                  "kept_record.p2 = kept_point kept_items:AddItem('x', 2)"),
              "");
    // The collector does not free them: the game may hold their addresses.
    EXPECT_EQ(records.GetCount(), 603u);
    CGameLuaHelper::GetInstance()->ResetLevel();
    EXPECT_EQ(records.GetCount(), 0u);
    // The Lua globals survive the reset but the records behind them do not. Reading a field,
    // calling a method and passing one as an argument must each end in one script error.
    for (const char* use : {"print(kept_record.p2)", "kept_items:AddItem('x', 1)", "g_GameHelper:SetJumpPoint(kept_point)"}) {
        const std::string out = Run(use);
        EXPECT_EQ(ScriptErrors(out).size(), 1u) << use << "\n" << out;
    }
    // Clears the stale globals and collects them, so later tests sharing this Lua state do not
    // meet them.
    Run("kept_point, kept_record, kept_items = nil, nil, nil collectgarbage()");
}

// Before the first level load the game's classes are not there; the load binds them.
TEST(ClassInterfaceStartTest, ConstructorsFailUntilTheFirstLevelLoad) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    if (!scripts.GetState()) scripts.Init();
    // The check for already bound classes makes the result depend on test order: run after a test
    // that loaded a level, this one is skipped.
    if (CBinder::GetInstance().FindByLuaName("CGuard")) GTEST_SKIP() << "the classes were bound by an earlier test";
    // Installing the runner binds nothing by itself, which the failing constructor calls below
    // confirm.
    CGameLuaHelper::InstallScriptRunner();
    auto run = [&scripts](const char* text) {
        testing::internal::CaptureStdout();
        scripts.RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    };
    for (const char* call : {"CGuard()", "SGamePoint()", "CInventory()", "CGameLuaHelper()"}) {
        const std::string out = run(call);
        // Lua's own wording for calling a nil value, which is what an unbound class name is.
        EXPECT_NE(out.find("attempt to call"), std::string::npos) << call << "\n" << out;
    }
    EXPECT_EQ(run("print(g_GameHelper, E_TASK_WOOD)"), "nil\tnil\n");
    ASSERT_NE(ILevelScripts::GetInstalled(), nullptr);
    // This reset is the step that binds the classes, so the same names work right after it.
    ILevelScripts::GetInstalled()->ResetLevel();
    EXPECT_EQ(run("print(SLB.type(SGamePoint()), g_GameHelper == CGameLuaHelper(), E_TASK_WOOD)"),
              "SGamePoint\ttrue\t2\n");
    // The SGamePoint made above is a script record, and no fixture tear-down follows to release
    // it.
    CGameLuaHelper::GetInstance()->ReleaseScriptRecords();
}

}  // namespace
