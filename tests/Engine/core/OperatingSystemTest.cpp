/*
 * Covers how COperatingSystem picks a window size for a desktop and how it handles window events.
 * The size tests call static functions with made-up desktop metrics. The event tests build
 * SWindowEvent values, pass them to HandleEvent of an application without a window, and compare
 * what its callbacks wrote to a shared log or what state the input and screen ended up in.
 */
#include <gtest/gtest.h>

#include "ApplicationFixture.h"
#include "core/GameApplication.h"

namespace {

using QVX::COperatingSystem;
using QVX::Vector;
using QVX::platform::SDesktopMetrics;
using QVX::platform::SWindowEvent;
using Kind = SWindowEvent::Kind;

// chosen is what the output must hold afterwards, also when fits is false.
struct ChooseCase {
    SDesktopMetrics desktop;
    bool fits;
    Vector chosen;
};

// GoogleTest finds this through the argument's type and prints it in place of the raw bytes when a
// case fails.
void PrintTo(const ChooseCase& c, std::ostream* os) {
    *os << "desktop " << c.desktop.width << "x" << c.desktop.height << " at " << c.desktop.dpiX << "x" << c.desktop.dpiY
        << " dpi -> " << (c.fits ? "" : "none, ") << c.chosen.x << "x" << c.chosen.y;
}

class WindowSize : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(WindowSize, FirstCandidateThatFits) {
    const ChooseCase& c = GetParam();
    // Start values that no candidate has, so an untouched result can be told apart. The z of 7
    // must survive even when a size is chosen.
    Vector out(-5, -5, 7);
    EXPECT_EQ(COperatingSystem::ChooseSizeFor(c.desktop, Vector(1366, 768), Vector(1024, 768), out), c.fits);
    EXPECT_EQ(out, c.chosen);
}

// The order of the candidates shows in the results: 1280 x 1024 has room for both 1024 x 768 and
// 1067 x 600 and gets the former, while 1280 x 720 is too low for it and gets the latter.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowSize, ::testing::Values(
    ChooseCase {{1920, 1080, 96, 96}, true, Vector(1366, 768, 7)},
    ChooseCase {{1280, 720, 96, 96}, true, Vector(1067, 600, 7)},
    // 144 dpi counts 1920 x 1080 as 1280 x 720.
    ChooseCase {{1920, 1080, 144, 144}, true, Vector(1067, 600, 7)},
    ChooseCase {{1280, 1024, 96, 96}, true, Vector(1024, 768, 7)},
    ChooseCase {{800, 600, 96, 96}, true, Vector(640, 480, 7)},
    // Nothing fits: out is untouched.
    ChooseCase {{640, 480, 96, 96}, false, Vector(-5, -5, 7)}));

TEST(WindowSize, MarginIsStrictAndMinusOneMeansWindowed) {
    // Exactly 50 larger than 1366 x 768 in both directions, which is not enough; 1365 x 767 leaves
    // 51 and fits.
    const SDesktopMetrics desktop {1416, 818, 96, 96};
    EXPECT_FALSE(COperatingSystem::FitsDesktop(desktop, Vector(1366, 768), Vector(1366, 768)));
    EXPECT_TRUE(COperatingSystem::FitsDesktop(desktop, Vector(1365, 767), Vector(1366, 768)));
    // With -1 the size in the last argument is measured instead: 1366 x 768 is refused here as
    // above, and 800 x 600 fits.
    EXPECT_FALSE(COperatingSystem::FitsDesktop(desktop, Vector(-1, -1), Vector(1366, 768)));
    EXPECT_TRUE(COperatingSystem::FitsDesktop(desktop, Vector(-1, -1), Vector(800, 600)));
}

// The message handling of a windowless application.
class Messages : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // There is no window to report its size, so the viewport is set by hand. The mouse and
        // resize tests depend on these numbers.
        m_app.GetScreen().SetViewport(Vector(1366, 768), m_app.GetBaseSize(), m_app.GetRequestedSize());
        m_app.MouseDownCallback = [this](int b) { m_log.push_back("down " + std::to_string(b)); };
        m_app.MouseUpCallback = [this](int b) { m_log.push_back("up " + std::to_string(b)); };
        m_app.SetMouseWheelCallback([this](int n) { m_log.push_back("wheel " + std::to_string(n)); });
        m_app.SetFocusChangeCallback([this](QVX::FocusChangeType t) { m_log.push_back("focus " + std::to_string(t)); });
        m_app.SetKeyDownCallback([this](int key) {
            // Read inside the callback, so the log shows the typed character as a key handler
            // would see it at that moment.
            const auto& typed = m_app.GetInput().GetInputChar();
            m_log.push_back("key " + std::to_string(key) + " typed " + (typed.empty() ? std::string("-") : std::string(1, static_cast<char>(typed[0]))));
        });
    }

    COperatingSystem& Os() { return static_cast<COperatingSystem&>(m_app.GetOperatingSystem()); }

    // Puts a into every field that some kind of event may read, so one helper serves them all. b
    // is the y coordinate, or for KeyDown the typed character, where 0 means no text.
    void Send(Kind kind, int a = 0, int b = 0) {
        SWindowEvent e;
        e.kind = kind;
        e.key = a;
        e.button = a;
        e.wheelDelta = a;
        e.x = a;
        e.y = b;
        if (kind == Kind::KeyDown && b != 0) e.typedText = std::string(1, static_cast<char>(b));
        Os().HandleEvent(e);
    }

    std::vector<std::string> m_log;
};

TEST_F(Messages, ActivationClickIsDroppedUntilATurnHasRun) {
    Send(Kind::FocusGained);
    Send(Kind::ButtonDown, 0);
    Send(Kind::ButtonUp, 0);
    // Neither the press nor the release of the click that activated the window reaches the
    // callbacks; only the focus change does.
    EXPECT_EQ(m_log, (std::vector<std::string> {"focus 0"}));
    Os().RunTurn();
    Send(Kind::ButtonDown, 2);
    EXPECT_EQ(m_log.back(), "down 2");
}

TEST_F(Messages, FocusLossPausesAndTheInactiveTimeIsNotAFrame) {
    Send(Kind::FocusLost);
    EXPECT_TRUE(m_app.IsPaused());
    m_clock->Advance(5000);
    Send(Kind::FocusGained);
    EXPECT_FALSE(m_app.IsPaused());
    m_clock->Advance(5);
    m_app.UpdateFrame();
    // Only the 5 ms after the focus came back count. The 5000 ms spent inactive would otherwise
    // turn up as one huge frame.
    EXPECT_NEAR(m_app.GetFrameTime(), 0.005, 1e-9);
    EXPECT_EQ(m_log, (std::vector<std::string> {"focus 1", "focus 0"}));
}

TEST_F(Messages, HalfANotchRaisesZeroAndDispatchesTheZoomInFactor) {
    std::vector<float> factors;
    m_app.GetInput().GetDispatcher().AddEventListener(0, [&](const QVX::CEvent& e) { factors.push_back(e.factor); }, 0);
    Send(Kind::Wheel, 60);
    Send(Kind::Wheel, -240);
    // A notch is 120 units and the division drops the rest: 60 gives 0 and -240 gives -2.
    EXPECT_EQ(m_log, (std::vector<std::string> {"wheel 0", "wheel -2"}));
    // The factor follows the direction of the raw delta and not the notch count, so half a notch
    // still zooms in and two notches back give a single 0.9.
    EXPECT_EQ(factors, (std::vector<float> {1.1f, 0.9f}));
}

TEST_F(Messages, TypedCharacterIsSetBeforeKeyDown) {
    Send(Kind::KeyDown, 65, 'a');
    Send(Kind::KeyDown, 37, 0);  // an arrow types nothing and keeps the last character
    EXPECT_EQ(m_log, (std::vector<std::string> {"key 65 typed a", "key 37 typed a"}));
    EXPECT_TRUE(m_app.GetInput().IsKeyDown(65));
    Send(Kind::KeyUp, 65);
    EXPECT_FALSE(m_app.GetInput().IsKeyDown(65));
}

// The window hands typed text up as UTF-8; one whole UTF-16 unit becomes the typed character.
TEST_F(Messages, TypedTextIsDecodedFromUtf8) {
    struct SCase {
        std::string utf8;
        char16_t expected;  // 0: the previous character stays
    };
    const SCase cases[] = {
        {"\xC3\xA9", u'\u00E9'},          // two bytes
        {"\xD0\x96", u'\u0416'},          // Cyrillic
        {"\xE2\x82\xAC", u'\u20AC'},      // three bytes
        {"\xF0\x9F\x98\x80", 0},         // outside the basic plane: no single unit
        {"", 0},
    };
    for (const SCase& c : cases) {
        // A known character set before each case makes it visible when the text leaves the old one
        // in place.
        m_app.GetInput().SetInputChar(u'x');
        SWindowEvent e;
        e.kind = Kind::KeyDown;
        e.key = 65;
        e.typedText = c.utf8;
        Os().HandleEvent(e);
        const std::u16string& typed = m_app.GetInput().GetInputChar();
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_EQ(typed[0], c.expected ? c.expected : u'x') << c.utf8;
    }
}

TEST_F(Messages, KeyAboveTheTableRaisesTheCallbackOnly) {
    int upKey = 0;
    m_app.SetKeyUpCallback([&](int key) { upKey = key; });
    Send(Kind::KeyDown, 300, 0);
    Send(Kind::KeyUp, 300);
    EXPECT_EQ(m_log, (std::vector<std::string> {"key 300 typed -"}));
    EXPECT_EQ(upKey, 300);
    // Reading every entry also catches an index cut down to a byte, where 300 would mark key 44.
    for (int k = 0; k < 256; ++k) EXPECT_FALSE(m_app.GetInput().IsKeyDown(k)) << k;
}

TEST_F(Messages, MouseMoveStoresTheCanvasPointFirst) {
    QVX::Vector seen(99, 99);
    m_app.MouseMoveCallback = [&] { seen = m_app.GetInput().GetMousePosition(); };
    // The middle of the 1366 x 768 viewport, which is the origin of the canvas. The callback reads
    // the stored position, so it would see an old point if it ran before the store.
    Send(Kind::MouseMove, 683, 384);
    EXPECT_EQ(seen, Vector(0, 0));
}

TEST_F(Messages, CloseQuitsOnce) {
    Send(Kind::Close);
    // The second close must leave the quit state as it is.
    Send(Kind::Close);
    EXPECT_TRUE(m_app.IsQuit());
}

TEST_F(Messages, ZeroSizedResizeKeepsTheViewport) {
    Send(Kind::Resized, 0, 0);
    // A size of 0 x 0 has to be ignored, so the viewport from SetUp is still there.
    EXPECT_EQ(m_app.GetScreen().GetSize(), Vector(1366, 768));
    Send(Kind::Resized, 1024, 1024);
    // The window is 256 taller than 768, and half of that, 128, lies on each side.
    EXPECT_FLOAT_EQ(m_app.GetScreen().GetOffsetY(), -128);
}

}  // namespace
