/*
 * Checks a window's life from Show to Hide: its hooks, sounds, fade and scaling, input handling
 * and the dark band behind it. Show and Hide take effect on state and input at once, while their
 * animations run in action queues that hang under the window as children and raise the closing
 * hook at the end. The tests therefore have to feed frames through the root before they look at
 * onShown or onHidden results, and may check the rest directly after the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "helpers/ActionQueue.h"
#include "helpers/WindowWidget.h"
#include "platform/RecordingRenderDevice.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CBaseWidget_EventData;
using QVX::stratum::ui::CBaseWidget_EventType;
using QVX::stratum::ui::CWindowWidget;
using QVX::stratum::ui::ReturnCodes_Handled;
using QVX::stratum::ui::ReturnCodes_Ignored;
using QVX::stratum::ui::ReturnCodes_NotHandled;

// A window that writes down its hooks.
class HookWindow : public CWindowWidget {
public:
    // The log is borrowed and must outlive the window. It is set only after construction, and the
    // hooks use it without a null check, so windows of this type are made through here.
    static HookWindow* Create(std::vector<std::string>& log) {
        HookWindow* w = CreateWidget<HookWindow>();
        w->log = &log;
        return w;
    }
    void OnShow() override { log->push_back("show"); }
    void OnShown() override { log->push_back("shown"); }
    void OnHide() override { log->push_back("hide"); }
    void OnHidden() override { log->push_back("hidden"); }

    std::vector<std::string>* log = nullptr;
};

class WindowTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        root = Make("root");
        root->SetCatchTouch(true);
        window = HookWindow::Create(hooks);
        made.push_back(window);
        window->SetSizeF(200, 100, 0);
        root->AddChild(window);
    }
    // Frames of dt seconds until the given time has passed.
    void Run(float seconds, float dt = 0.05f) {
        // The small tolerance absorbs rounding in the summed t: Run(0.1f) steps at 0 and 0.05 and
        // stops near 0.1, two frames, where a sum slightly too low would otherwise add a third.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Frame(root, dt);
    }
    // Counts the animations in progress, since each one is a queue among the window's direct
    // children. A finished queue has to leave the list for this to return to 0.
    size_t Queues() const {
        size_t n = 0;
        for (CBaseWidget* c : window->GetChildren())
            if (dynamic_cast<QVX::stratum::helpers::CActionQueue*>(c)) ++n;
        return n;
    }

    CBaseWidget* root = nullptr;
    HookWindow* window = nullptr;
    std::vector<std::string> hooks;
};

TEST_F(WindowTest, NewWindowIsHiddenDisabledAndTransparent) {
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->IsDisabled());
    EXPECT_EQ(window->GetColor().GetA(), 0);
    EXPECT_FALSE(window->IsModal());
    EXPECT_TRUE(window->IsDarker());
    EXPECT_TRUE(window->IsEscClose());
    EXPECT_EQ(window->GetOpenSound(), "open_window");
    EXPECT_EQ(window->GetCloseSound(), "close_window");
}

TEST_F(WindowTest, ShowRaisesOnShowAtOnceAndOnShownWhenTheAnimationEnds) {
    window->Show();
    EXPECT_EQ(hooks, std::vector<std::string>{"show"});
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsDisabled());
    EXPECT_EQ(sounds.played, std::vector<std::string>{"open_window"});
    // The opening scale is applied by Show itself, before a frame has run; the animation then
    // grows it from 0.4 to 1.
    EXPECT_FLOAT_EQ(window->GetScale().x, 0.4f);
    Run(0.1f);
    EXPECT_EQ(hooks, std::vector<std::string>{"show"});
    Run(0.3f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"show", "shown"}));
    EXPECT_EQ(window->GetColor().GetA(), 255);
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);

    window->Hide();
    EXPECT_EQ(hooks.back(), "hide");
    // Input is cut off as soon as the hide starts, not when the fade is over.
    EXPECT_TRUE(window->IsDisabled());
    Run(0.4f);
    EXPECT_EQ(hooks.back(), "hidden");
    EXPECT_EQ(window->GetColor().GetA(), 0);
    // Closing grows the window from 1 to 1.3 while it fades, rather than shrinking it back to 0.4.
    // The next Show has to set its own start.
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.3f);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"open_window", "close_window"}));
}

// What a child answers to the escape key, and whether the window is still shown afterwards.
struct EscapeCase {
    const char* name;
    ReturnCodes child;
    bool stillShown;
};
// GoogleTest finds this by argument type and prints the case's name instead of the struct's bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class WindowEscapeTest : public WindowTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(WindowEscapeTest, EscapeHidesUnlessAChildHandledIt) {
    Probe* child = MakeProbe("child");
    const ReturnCodes answer = GetParam().child;
    child->SetListener([answer](CBaseWidget*, CBaseWidget_EventType, CBaseWidget_EventData) { return answer; });
    window->AddChild(child);
    window->Show();
    Run(0.5f);
    // Sent through the root, as real input would be. The root reports Handled in each case,
    // because either the child or the closing window took the key, so only IsShown tells them
    // apart.
    EXPECT_EQ(root->OnKeyUp(CWindowWidget::kEscapeKey), ReturnCodes_Handled);
    EXPECT_EQ(window->IsShown(), GetParam().stillShown);
}

INSTANTIATE_TEST_SUITE_P(Children, WindowEscapeTest,
                         ::testing::Values(EscapeCase{"ChildIgnored", ReturnCodes_Ignored, false},
                                           EscapeCase{"ChildDidNotHandle", ReturnCodes_NotHandled, false},
                                           EscapeCase{"ChildHandled", ReturnCodes_Handled, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EscapeDoesNothingWhenSwitchedOff) {
    window->SetEscClose(false);
    window->Show();
    // The key goes straight to the window here, and NotHandled leaves it free for others.
    EXPECT_EQ(window->OnKeyUp(CWindowWidget::kEscapeKey), ReturnCodes_NotHandled);
    EXPECT_TRUE(window->IsShown());
}

TEST_F(WindowTest, ShownModalWindowFreezesEarlierSiblingsButNotTheWheel) {
    std::vector<std::string> log;
    Probe* beneath = MakeProbe("beneath", &log);
    beneath->SetCatchTouch(true);
    // Hovered and large enough to lie under the pointer, so that a missing event is due to the
    // modal window and not to a missed hit.
    beneath->SetHovered(true);
    beneath->SetSizeF(2000, 2000, 0);
    beneath->SetListener([&log](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData) {
        log.push_back("event:" + std::to_string(int(kind)));
        return ReturnCodes_NotHandled;
    });
    // Updates and events only: drawing goes on beneath a modal window.
    auto seen = [&log] {
        std::vector<std::string> out;
        // A result of 0 from rfind with position 0 means the entry starts with that prefix.
        for (const std::string& entry : log)
            if (entry.rfind("u:", 0) == 0 || entry.rfind("event:", 0) == 0) out.push_back(entry);
        return out;
    };
    root->AddChild(beneath);
    // The probe was added after the window and would be the later sibling; a modal window freezes
    // only those before it.
    root->BringChildToFront(window);
    window->SetModal(true);

    Frame(root);
    // Being modal has no effect while the window is hidden: the probe is still updated.
    EXPECT_EQ(seen(), std::vector<std::string>{"u:beneath"});
    log.clear();
    window->Show();
    Run(0.1f);
    // The window's queues go on while the scene beneath stands still.
    EXPECT_GT(window->GetColor().GetA(), 0);
    EXPECT_LT(window->GetColor().GetA(), 255);
    Run(0.4f);
    EXPECT_EQ(window->GetColor().GetA(), 255);
    EXPECT_EQ(root->OnMouseDown(Vector(0, 0, 0), 0), ReturnCodes_Handled);
    EXPECT_EQ(root->OnKeyDown(32), ReturnCodes_Handled);
    root->OnMouseWheel(1);
    // The mouse press and the key were swallowed and no update got through; the one event left is
    // the wheel.
    EXPECT_EQ(seen(), std::vector<std::string>{"event:6"});

    log.clear();
    window->Hide();
    Frame(root);
    // Updates resume with the first frame after Hide.
    EXPECT_EQ(seen(), std::vector<std::string>{"u:beneath"});
}

// The sound ids given to the window and the ones expected to be played, in order.
struct SoundCase {
    const char* name;
    const char* open;
    const char* close;
    std::vector<std::string> played;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class WindowSoundTest : public WindowTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(WindowSoundTest, EmptySoundIdsAreSilent) {
    window->SetOpenSound(GetParam().open);
    window->SetCloseSound(GetParam().close);
    window->Show();
    // No frame runs between the two calls, so the sounds must be requested by Show and Hide
    // themselves and not by their animations.
    window->Hide();
    EXPECT_EQ(sounds.played, GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(Sounds, WindowSoundTest,
                         ::testing::Values(SoundCase{"BothSet", "o", "c", {"o", "c"}},
                                           SoundCase{"SilentOpen", "", "c", {"c"}},
                                           SoundCase{"SilentClose", "o", "", {"o"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, LayoutWithoutIsModalIsNotModal) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<window is_darker='0' esc='0'/>"));
    // Set beforehand to show that a missing is_modal resets the flag instead of leaving it alone.
    window->SetModal(true);
    window->LoadFromXMLNode(doc.first_child(), nullptr);
    EXPECT_FALSE(window->IsModal());
    EXPECT_FALSE(window->IsDarker());
    EXPECT_FALSE(window->IsEscClose());
    ASSERT_TRUE(doc.load_string("<window is_modal='1'/>"));
    window->LoadFromXMLNode(doc.first_child(), nullptr);
    EXPECT_TRUE(window->IsModal());
    // A missing is_darker, unlike is_modal, keeps the present value: still false from the first
    // layout.
    EXPECT_FALSE(window->IsDarker());
}

// A window shown again during its hide must not act on the hide when that animation ends.
TEST_F(WindowTest, OnlyTheLatestShowOrHideRaisesItsHook) {
    // The calls fall at 0, 0.1 and 0.2 s, each before the previous animation has finished. By 0.3
    // s the first show's queue is gone, and neither it nor the hide may raise a closing hook.
    window->Show();
    Run(0.1f);
    window->Hide();
    Run(0.1f);
    window->Show();
    Run(0.1f);
    // The hide's queue still runs beside the newest show's.
    EXPECT_EQ(Queues(), 2u);
    Run(1.0f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"show", "hide", "show", "shown"}));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetColor().GetA(), 255);
    // The hide's queue would leave alpha 0 and scale 1.3; the last show has to win over it.
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);
    EXPECT_EQ(Queues(), 0u);
}

TEST_F(WindowTest, HundredOpeningsKeepTheChildCount) {
    window->SetPersistent(true);
    window->AddChild(MakeProbe("content"));
    Frame(root);
    const size_t before = window->GetChildren().size();
    // Each round runs five frames after Show and five after Hide, enough for both animations to
    // finish. A queue left behind each time would add 200 children by the end.
    for (int i = 0; i < 100; ++i) {
        window->Show();
        Run(0.5f, 0.1f);
        window->Hide();
        Run(0.5f, 0.1f);
    }
    EXPECT_EQ(window->GetChildren().size(), before);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "hidden"), 100);
    // Destroyed with its parent while persistent, the registry would let go of it for good.
    window->SetPersistent(false);
}

class WindowBandTest : public WindowTest {
protected:
    // The band's four edges from the one line it is drawn with.
    struct Edges {
        float left, right, top, bottom;
    };
    // Reads the line as horizontal, taking y1 for its height, and its width as the reach to either
    // side: y1 = 0 with width 385 gives -385 to 385.
    static Edges EdgesOf(const RecordingRender::Line& line) {
        return {line.x1, line.x2, line.y1 - line.width, line.y1 + line.width};
    }
    std::vector<RecordingRender::Line> DrawBand(RecordingRender& r) {
        CRenderState state(&r);
        // Only this draw's lines are returned. Nothing is updated, so a change in the result comes
        // from the window's state and not from time passing.
        r.lines.clear();
        root->DrawTree(state);
        return r.lines;
    }
};

TEST_F(WindowBandTest, BandIsDrawnWhileShownAtHalfTheWindowsAlpha) {
    EXPECT_TRUE(DrawBand(render).empty());
    window->Show();
    Run(0.5f);
    auto lines = DrawBand(render);
    ASSERT_EQ(lines.size(), 1u);
    // Black at alpha 127, which is 255 / 2 rounded down.
    EXPECT_EQ(lines[0].color, 0x7F000000u);
    const Edges e = EdgesOf(lines[0]);
    EXPECT_FLOAT_EQ(e.left, -684);
    EXPECT_FLOAT_EQ(e.right, 684);
    // One unit beyond half the 768 unit canvas height (384), so no strip stays uncovered at the
    // edge.
    EXPECT_FLOAT_EQ(e.top, -385);
    EXPECT_FLOAT_EQ(e.bottom, 385);
    window->SetDarker(false);
    EXPECT_TRUE(DrawBand(render).empty());
    // Switched back on first, so that the empty result below is due to Hide alone. It holds before
    // a single frame of the fade.
    window->SetDarker(true);
    window->Hide();
    EXPECT_TRUE(DrawBand(render).empty());
}

// A 21:9 window shows 1820 canvas units across; the band must reach both edges.
TEST_F(WindowBandTest, BandCoversAWindowWiderThanSixteenByNine) {
    RecordingRender wide;
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>();
    // Scales the 768 unit canvas height to 1080 pixels: s = 1.40625, so half the width is 1280 /
    // s, about 910 units. The 684 that suffices at 16:9 would leave some 226 units bare on each
    // side.
    const float s = 1080.0f / 768.0f;
    ASSERT_TRUE(wide.Create(device, QVX::SRenderViewport{2560, 1080, s, s, 1080}));
    window->Show();
    Run(0.5f);
    auto lines = DrawBand(wide);
    ASSERT_EQ(lines.size(), 1u);
    const Edges e = EdgesOf(lines[0]);
    EXPECT_LE(e.left, -1280 / s);
    EXPECT_GE(e.right, 1280 / s);
    EXPECT_LE(e.top, -385);
    EXPECT_GE(e.bottom, 385);
}

}  // namespace
}  // namespace widget_test
