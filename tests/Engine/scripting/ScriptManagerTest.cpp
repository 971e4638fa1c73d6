/*
 * Drives the one Lua state of the process through whole snippets and compares the exact console
 * text they leave. Run passes a widget as `this` and Eval looks at globals without a run, so the
 * two together show when `this` changes and when it stays. SetUp makes two widgets tagged 1 and 2,
 * and a printed tag tells which of them was `this`. Globals outlive a snippet, so the order of
 * runs inside a test matters.
 */
#include <string>

#include <lua.hpp>

#include "ScriptTestSupport.h"
#include "helpers/ActionQueue.h"
#include "scripting/ClassBuilder.h"
#include "ui/BaseWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;

namespace runner_test {
// A bound call that runs another snippet, as game callbacks do.
struct SNester {
    // The widget that becomes `this` of the nested run. It must be set before a snippet calls
    // RunInner.
    CBaseWidget* inner = nullptr;
    void RunInner(const std::string& text) { CScriptManager::GetInstance().RunScript(inner, text); }
};
// Lives at namespace scope because the script state outlasts the test that hands it this address.
SNester g_nester;
}  // namespace runner_test

class ScriptManagerTest : public ScriptTest {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the binding belongs to the process-wide state, so the
        // flag lets it happen once.
        static bool bound = false;
        if (!bound) {
            bound = true;
            CClassBuilder<runner_test::SNester>("SNester").Method("RunInner", &runner_test::SNester::RunInner);
        }
        a = CBaseWidget::Create();
        a->SetTag(1);
        b = CBaseWidget::Create();
        b->SetTag(2);
    }
    void TearDown() override {
        a->Destroy();
        b->Destroy();
    }
    CBaseWidget* a = nullptr;
    CBaseWidget* b = nullptr;
};

TEST_F(ScriptManagerTest, ASyntaxErrorPrintsOneLineNamingTheChunkAndTheNextSnippetRuns) {
    lua_State* L = Scripts().GetState();
    // A failed load and a snippet returning three values must both leave the stack at this height,
    // or leftovers would pile up from run to run.
    const int top = lua_gettop(L);
    EXPECT_EQ(Run("x = = 1"), "ERROR: LUA:: -> [string \"x = = 1\"]:1: unexpected symbol near '='\n");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(Run("print('next') return 1, 2, 3"), "next\n");
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptManagerTest, ARuntimeErrorNamesChunkAndLine) {
    // A chunk is named by its first source line, with dots for the rest, and error() adds the line
    // it was raised on, here 2.
    EXPECT_EQ(Run("local a = 1\nerror('boom')"), "ERROR: LUA:: -> [string \"local a = 1...\"]:2: boom\n");
}

TEST_F(ScriptManagerTest, SkipEmptyLeavesThisAndRunAlwaysSetsIt) {
    Run("", a);
    testing::internal::CaptureStdout();
    // Empty text makes this call do nothing, so `this` is still widget a. Run with the same empty
    // text does replace it, even by nil.
    Scripts().RunScriptIfAny(b, "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Eval("this:GetTag()"), "1\n");
    Run("", nullptr);
    EXPECT_EQ(Eval("this"), "nil\n");
}

TEST_F(ScriptManagerTest, AStoredFunctionSeesTheLatestThis) {
    // The body looks up the global `this` when called, not when defined: defined under tag 1,
    // called under tag 2, it gives 2.
    Run("stored = function() return this:GetTag() end", a);
    Run("", b);
    EXPECT_EQ(Eval("stored()"), "2\n");
}

TEST_F(ScriptManagerTest, ANestedRunGivesTheOuterThisBack) {
    runner_test::g_nester.inner = b;
    Scripts().SetGlobal("nester", &runner_test::g_nester);
    // The inner snippet writes a global because its locals would be invisible out here. `this`
    // goes 1, then 2 inside, then back to 1.
    EXPECT_EQ(Run("local before = this:GetTag() nester:RunInner('inner = this:GetTag()') print(before, inner, this:GetTag())", a),
              "1\t2\t1\n");
}

TEST_F(ScriptManagerTest, ACallbackActionOfNilPrintsAndEnds) {
    CActionQueue* queue = CActionQueue::Create();
    Scripts().SetGlobal("queue", queue);
    // The nil is accepted here. The error comes only when Update makes the call, and the action
    // then leaves the queue instead of failing again next time.
    Run("queue:AddAction(CCallbackAction(nil))");
    testing::internal::CaptureStdout();
    queue->Update(0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: attempt to call a nil value\n");
    EXPECT_EQ(queue->GetPendingCount(), 0u);
    queue->Destroy();
}

TEST_F(ScriptManagerTest, ACallbackActionRaisingATablePrintsItsType) {
    CActionQueue* queue = CActionQueue::Create();
    Scripts().SetGlobal("queue", queue);
    Run("queue:AddAction(CCallbackAction(function() error({}) end))");
    testing::internal::CaptureStdout();
    queue->Update(0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: (error object is a table value)\n");
    queue->Destroy();
}

TEST_F(ScriptManagerTest, ABinaryChunkIsRefused) {
    // The escape byte followed by "Lua" is the mark of a precompiled chunk, which is enough for a
    // text-only load to refuse it.
    const std::string dumped = std::string("\x1bLua", 4) + "R";
    EXPECT_NE(Run(dumped).find("attempt to load a binary chunk"), std::string::npos);
}
