/*
 * Checks who frees an object that both Lua and the engine refer to. Values and actions nobody took
 * go with the garbage collector, while widgets in the tree and actions in a queue belong to the
 * engine and must outlive their script instances. Destructors add to two global counters, so a
 * leak and a double delete both show as a wrong count. Tests force the outcome by running the
 * collector from a script, or by destroying a widget and then flushing the registry.
 */
#include <string>

#include "ScriptTestSupport.h"
#include "helpers/ActionQueue.h"
#include "helpers/BaseAction.h"
#include "managers/WidgetRegistry.h"
#include "scripting/ClassBuilder.h"
#include "ui/BaseWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CBaseAction;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::ui::CBaseWidget;

namespace lifetime_test {
int g_valuesDestroyed = 0;
int g_actionsDestroyed = 0;
struct SCounted {
    // Has to be spelled out, because declaring the copy constructor removes the implicit default
    // one that the binding uses.
    SCounted() = default;
    SCounted(const SCounted&) = default;
    ~SCounted() { ++g_valuesDestroyed; }
};
struct SCountedAction : CBaseAction {
    ~SCountedAction() override { ++g_actionsDestroyed; }
};
// Returns an object without an owner; the script instance frees it unless a queue takes it first.
SCountedAction* NewCountedAction() { return new SCountedAction(); }
}  // namespace lifetime_test

using namespace lifetime_test;

class LifetimeTest : public ScriptTest {
protected:
    void SetUp() override {
        // The classes are bound once per process, while SetUp runs before every test.
        static bool bound = false;
        if (!bound) {
            bound = true;
            CClassBuilder<SCounted>("SCounted").Constructor<>();
            CClassBuilder<SCountedAction>("SCountedAction").Creator(&NewCountedAction).Base<CBaseAction>();
        }
        g_valuesDestroyed = g_actionsDestroyed = 0;
        Run("collectgarbage()");
    }
};

TEST_F(LifetimeTest, ACollectedValueAndItsCopyAreEachDestroyedOnce) {
    // Collected by a later run: a finished chunk's registers no longer hold them.
    Run("local v = SCounted() local c = SLB.copy(v)");
    // The second pass picks up whatever the finalizers of the first one released.
    Run("collectgarbage() collectgarbage()");
    // One for v and one for its copy; 1 would mean a leak or a shared object, 3 a double delete.
    EXPECT_EQ(g_valuesDestroyed, 2);
}

TEST_F(LifetimeTest, AScriptMadeWidgetInTheTreeAndAnActionInAQueueSurviveTheCollector) {
    CBaseWidget* parent = CBaseWidget::Create();
    // No script variable holds the action, so its instance can be collected while the queue still
    // needs the object. AddAction must therefore have moved the ownership to the queue.
    Run("local w = CBaseWidget() w:SetTag(7) this:AddChild(w) local q = CActionQueue() w:AddChild(q) "
        "q:AddAction(SCountedAction()) collectgarbage() collectgarbage()",
        parent);
    ASSERT_EQ(parent->GetChildren().size(), 1u);
    CBaseWidget* child = parent->GetChildren().front();
    EXPECT_EQ(child->GetTag(), 7);
    auto* queue = dynamic_cast<CActionQueue*>(child->GetChildren().front());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetActionCount(), 1u);
    EXPECT_EQ(g_actionsDestroyed, 0);
    parent->Destroy();
    // Destroyed widgets are freed by the flush, so the count is read after it.
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(g_actionsDestroyed, 1) << "the queue deleted its action once";
}

TEST_F(LifetimeTest, AnActionNobodyTookGoesWithItsInstance) {
    Run("local a = SCountedAction()");
    Run("collectgarbage() collectgarbage()");
    EXPECT_EQ(g_actionsDestroyed, 1);
}

TEST_F(LifetimeTest, AWidgetFlushedByTheRegistryTurnsItsInstancesDead) {
    Run("kept = CBaseWidget() also = g_Cast:ToImage(kept) kept:Destroy()");
    // The global kept still refers to the instance after the widget is freed. A method call must
    // then report an invalid object and not touch the memory, while SLB.type still knows the
    // class.
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(Run("kept:SetTag(1)"), "ERROR: LUA:: -> [string \"kept:SetTag(1)\"]:1: Invalid object for this method\n");
    EXPECT_EQ(Eval("SLB.type(kept)"), "CBaseWidget\n");
}

TEST_F(LifetimeTest, AnActionFreedWithItsQueueTurnsItsInstancesDead) {
    // act is a global so that its instance outlives the queue that owned and freed the action.
    Run("act = CCallbackAction(function() end) local q = CActionQueue() q:AddAction(act) q:Destroy()");
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(Run("act:Start()"), "ERROR: LUA:: -> [string \"act:Start()\"]:1: Invalid object for this method\n");
    // Collects the dead instance, which must not delete the action a second time.
    Run("act = nil collectgarbage()");
}

TEST_F(LifetimeTest, AnActionHeldByAQueueIsRefusedByASprite) {
    // Two owners would each delete the action, so the second one is refused. The search is for
    // part of the output because an error prefix comes before the message.
    EXPECT_NE(Run("local a = CCallbackAction(function() end) local q = CActionQueue() q:AddAction(a) "
                  "local s = CSpriteAnimationWidget('x', 1, 0.1, 0, 0) s:SetCallback(0, a) q:Destroy() s:Destroy()")
                  .find("the action has an owner already"),
              std::string::npos);
    CWidgetRegistry::GetInstance().Flush();
}
