/*
 * Checks the engine classes and constants that scripts use by running Lua snippets against real
 * widgets, actions and queues. A test can hand a widget to the script as "this", let the script
 * call its methods, and then compare the printed text or read the state back in C++. No clock is
 * involved: action queues advance only when a test calls Update with a fixed time step. Widgets
 * created in C++ are destroyed by the test that made them.
 */
#include <set>
#include <string>

#include "ScriptTestSupport.h"
#include "helpers/ActionQueue.h"
#include "helpers/VideoWidget.h"
#include "scripting/Binder.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CVideoWidget;

class EngineInterfaceTest : public ScriptTest {};

// The 3-4-5 triangle gives a whole length, and the z left out of the constructor reads as 0.
TEST_F(EngineInterfaceTest, VectorOfTwoNumbers) {
    EXPECT_EQ(Eval("Vector(3, 4):GetLength(), Vector(3, 4).z"), "5\t0\n");
}

TEST_F(EngineInterfaceTest, EveryClassMemberAndConstantIsThere) {
    // The script prints a line for each name it cannot find, so a complete interface leaves just
    // the final line of constants. Each class must also be the same table in the globals as in
    // SLB.allTypes(). Members are looked up through the class table, which does not tell declared
    // from inherited ones: CImageWidget is asked for SetTag. An empty list checks that the class
    // exists.
    const char* check = R"(
local want = {
  Vector = {"Normalize", "DotProduct", "GetLength", "x", "y", "z"},
  FloatColor = {"SetColor", "Normalize", "GetPackedColor", "a", "r", "g", "b"},
  Color = {"SetColor", "Normalize", "GetPackedColor", "GetA", "GetR", "GetG", "GetB", "SetA", "SetR", "SetG", "SetB"},
  CBaseWidget = {"SetBaseEventListener", "Destroy", "AddChild", "RemoveChild", "MoveToParent", "GetParent",
    "GetChildByTag", "GetChildByName", "SetDisabled", "SetVisible", "SetCatchTouch", "SetCascadeColorChange",
    "SetTag", "GetTag", "SetLayer", "GetLayer", "SetColor", "GetColor", "SetRotation", "GetRotation", "SetOpacity",
    "SetScale", "SetScaleOne", "SetScaleF", "SetScaleX", "SetScaleY", "SetPositionX", "SetPositionY",
    "SetPositionF", "SetPosition", "GetPosition", "SetNormalBlending", "SetAdditiveBlending",
    "SetScreenBlending", "SetModBlending"},
  CImageWidget = {"SetTexture", "SetUseAlphaMask", "SetTag"},
  CSpriteAnimationWidget = {"Play", "RandomFrame", "Stop", "SetCallback", "SetFramesMap", "SetTexture"},
  CVideoObject = {"Init", "Play", "Stop", "SetCallback", "SetTag"},
  CWindowWidget = {"Show", "Hide"},
  CEmmiterWidget = {"Play", "Stop", "Shoot"},
  CClipWidget = {"LoadFromXML", "Play", "SetAnimationType", "Stop"},
  CBaseAction = {},
  CActionQueue = {"AddAction", "Stop", "SkipAction", "Pause", "SetRepeatType"},
  CAlphaToAction = {}, CMoveToParticleAction = {}, CMoveToAction = {}, CMoveByAction = {},
  CMoveToBezierAction = {}, CSleepAction = {}, CHideAction = {}, CShowAction = {}, CScaleToAction = {},
  CScaleByAction = {},
  CCallbackAction = {"IsEnded", "Start"},
  CSoundManager = {"Play", "IsPlaying", "Stop"},
  CCastHelper = {"ToVideo", "ToClip", "ToSpriteAnimation", "ToImage", "ToEmmiter"},
}
local all = SLB.allTypes()
for class, members in pairs(want) do
  if not all[class] or _G[class] ~= all[class] then print("missing class " .. class) end
  for _, m in ipairs(members) do
    if all[class] and all[class][m] == nil then print("missing " .. class .. "." .. m) end
  end
end
print(RepeatType_Unlimited, AnimationType_ForwardOnce, AnimationType_BackwardOnce, AnimationType_ForwardLoop,
      AnimationType_BackwardLoop, AnimationType_PingPong, SLB.type(g_Cast))
)";
    // The first number is RepeatType_Unlimited; the animation types follow as 0 to 4 in the order
    // printed. A changed enum value fails here.
    EXPECT_EQ(Run(check), "2\t0\t1\t2\t3\t4\tCCastHelper\n");
}

TEST_F(EngineInterfaceTest, MoveToReachesItsEndInOneSecondThenTheNextStarts) {
    CBaseWidget* w = CBaseWidget::Create();
    CActionQueue* queue = CActionQueue::Create();
    // As a child of w the queue goes away with it, so only w is destroyed at the end.
    w->AddChild(queue);
    Scripts().SetGlobal("queue", queue);
    Run("queue:AddAction(CMoveToAction(this, 1, Vector(100, 200))) queue:AddAction(CCallbackAction(function() print('next') end))", w);
    testing::internal::CaptureStdout();
    // Ten steps of 0.1 add up to the one second of the move. The float sum need not be exactly 1,
    // so the position is compared within 0.001.
    for (int i = 0; i < 10; ++i) queue->Update(0.1f);
    const std::string before = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(w->GetPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(w->GetPosition().y, 200.0f, 1e-3f);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) queue->Update(0.1f);
    // The callback may run in the tenth step or in one of the three extra ones, so both captures
    // are joined. It must print exactly once.
    EXPECT_EQ(before + testing::internal::GetCapturedStdout(), "next\n");
    w->Destroy();
}

// Delay 0 lets the next action start at once; -1 makes it wait the whole duration.
TEST_F(EngineInterfaceTest, HideDelayOrdersTheNextAction) {
    for (const char* delay : {"0", "-1"}) {
        CBaseWidget* w = CBaseWidget::Create();
        CActionQueue* queue = CActionQueue::Create();
        w->AddChild(queue);
        Scripts().SetGlobal("queue", queue);
        Run(std::string("started = false queue:AddAction(CHideAction(this, 0.3, ") + delay +
                "))  queue:AddAction(CCallbackAction(function() started = true end))",
            w);
        // Two steps make 0.2 of the 0.3 seconds. With delay 0 the callback has run by now; with -1
        // it is still waiting for the hide to finish.
        queue->Update(0.1f);
        queue->Update(0.1f);
        EXPECT_EQ(Eval("started"), std::string(delay) == "0" ? "true\n" : "false\n") << delay;
        // Three more steps reach 0.5 seconds, well past 0.3, so rounding cannot keep the second
        // action waiting.
        for (int i = 0; i < 3; ++i) queue->Update(0.1f);
        EXPECT_EQ(Eval("started"), "true\n") << delay;
        w->Destroy();
    }
}

TEST_F(EngineInterfaceTest, GetPositionReturnsACopy) {
    CBaseWidget* w = CBaseWidget::Create();
    w->SetPositionF(5, 6, 0);
    // Setting p.x to 99 changes just the script's copy and the widget stays at 5. A script has to
    // call a position setter to move it.
    EXPECT_EQ(Run("local p = this:GetPosition() p.x = 99 print(p.x, this:GetPosition().x)", w), "99\t5\n");
    w->Destroy();
}

TEST_F(EngineInterfaceTest, CastsCheckTheRealClass) {
    CImageWidget* image = CImageWidget::Create();
    CBaseWidget* plain = CBaseWidget::Create();
    // A cast of nil gives nil and raises no error. The result of a successful cast compares equal
    // to the instance it came from, so scripts can use either as the same object.
    EXPECT_EQ(Run("print(g_Cast:ToImage(nil)) local i = g_Cast:ToImage(this) print(SLB.type(i), i == this)", image),
              "nil\nCImageWidget\ttrue\n");
    // The object's real class decides: a plain widget is neither an image nor a clip, so both
    // casts give nil.
    EXPECT_EQ(Run("print(g_Cast:ToImage(this), g_Cast:ToClip(this))", plain), "nil\tnil\n");
    image->Destroy();
    plain->Destroy();
}

// No video manager here: Init only keeps its settings, which is what the script can be seen to set.
TEST_F(EngineInterfaceTest, AScriptMakesAndCastsAVideoAndCallsItsMethods) {
    CVideoWidget* video = CVideoWidget::Create();
    // A parent with a size places the child without the canvas.
    video->SetSizeF(10, 10, 0);
    // The four flags are the exact opposite of those given to the constructor further down, so
    // IsOpaque must read false here and true there. A binding that dropped the flag would fail one
    // of the two.
    EXPECT_EQ(Run("local v = g_Cast:ToVideo(this) print(SLB.type(v), v == this) "
                  "v:Init('videos/a.ogv', false, false, true, false) v:Play() v:Stop() "
                  "v:SetCallback(CCallbackAction(function() end))",
                  video),
              "CVideoObject\ttrue\n");
    EXPECT_EQ(video->GetVideoPath(), "videos/a.ogv");
    EXPECT_TRUE(video->IsDestroyAtEnd());
    EXPECT_FALSE(video->IsOpaque());
    EXPECT_NE(video->GetEndAction(), nullptr);
    // The second video is made by the script and given to the first as a child, so destroying the
    // parent at the end covers both.
    EXPECT_EQ(Run("local n = CVideoObject('videos/b.ogv', true, true, false, true) this:AddChild(n) "
                  "print(SLB.type(n), g_Cast:ToVideo(n) == n)",
                  video),
              "CVideoObject\ttrue\n");
    // Must stop the test on failure, since front() of an empty list is undefined.
    ASSERT_EQ(video->GetChildren().size(), 1u);
    auto* made = dynamic_cast<CVideoWidget*>(video->GetChildren().front());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetVideoPath(), "videos/b.ogv");
    EXPECT_TRUE(made->IsOpaque());
    video->Destroy();
}

// An image is a widget but not a video, so the cast has to give nil and not a mistyped pointer.
TEST_F(EngineInterfaceTest, ToVideoOfAnotherWidgetIsNil) {
    CImageWidget* image = CImageWidget::Create();
    EXPECT_EQ(Run("print(g_Cast:ToVideo(this), g_Cast:ToVideo(nil))", image), "nil\tnil\n");
    image->Destroy();
}

// Play and Stop on a manager made by a script are accepted without an error, and the sound still
// reads as not playing.
TEST_F(EngineInterfaceTest, AScriptMadeSoundManagerIsInert) {
    EXPECT_EQ(Run("local s = CSoundManager(1, 2) s:Play('x') s:Stop('x') print(s:IsPlaying('x'))"), "false\n");
}

TEST_F(EngineInterfaceTest, ColorsAndFloatColors) {
    // The hex text has alpha first, so 80 gives 128 and FF gives red 255. 0x1FF is 511, and green
    // reads 255; clamping and keeping the low byte both give that, so the test does not settle
    // which is done.
    EXPECT_EQ(Run("local c = Color('#80FF0000') c:SetG(0x1FF) print(c:GetA(), c:GetR(), c:GetG(), c:GetB())"),
              "128\t255\t255\t0\n");
    // The text form is decimal in the order a, r, g, b, and Normalize leaves values already
    // between 0 and 255 alone.
    EXPECT_EQ(Run("local f = FloatColor('255 16 32 48') f:Normalize() print(f.a, f.r, f.g, f.b)"), "255\t16\t32\t48\n");
}
