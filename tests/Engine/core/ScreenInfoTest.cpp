/*
 * Checks how a window is mapped to the game's canvas, how mouse positions go back through that
 * mapping, and where the resource, generated and state folders are found. SetViewport computes
 * scale, visible size and offsets, which the mouse conversion then reads, so it has to run first.
 * The folder tests work on the real file system, with temporary folders where they create
 * anything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/InputManager.h"
#include "core/ScreenInfo.h"

namespace {

// One window size and the metrics expected for it. Offsets are in window pixels, half of the
// scaled canvas minus the window: (1024 - 1366) / 2 = -171.
struct ViewportCase {
    float width, height;
    float scaleX, scaleY;
    float visibleX, visibleY;
    float offsetX, offsetY;
    bool fillsWindow;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ViewportCase. A
// failure then names the window instead of dumping bytes.
void PrintTo(const ViewportCase& c, std::ostream* os) { *os << "window " << c.width << "x" << c.height; }

class Viewport : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(Viewport, FitsTheCanvas) {
    const ViewportCase& c = GetParam();
    QVX::CScreenInfo screen;
    // Starts at another size, so the check below proves that SetViewport writes the canvas back as
    // 1024 x 768.
    QVX::Vector canvas(1366, 768);
    screen.SetViewport(QVX::Vector(c.width, c.height), QVX::Vector(1024, 768), canvas);
    EXPECT_EQ(canvas, QVX::Vector(1024, 768));
    EXPECT_FLOAT_EQ(screen.GetScale().x, c.scaleX);
    EXPECT_FLOAT_EQ(screen.GetScale().y, c.scaleY);
    EXPECT_FLOAT_EQ(screen.GetCanvasSize().x, c.visibleX);
    EXPECT_FLOAT_EQ(screen.GetCanvasSize().y, c.visibleY);
    EXPECT_FLOAT_EQ(screen.GetOffsetX(), c.offsetX);
    EXPECT_FLOAT_EQ(screen.GetOffsetY(), c.offsetY);
    EXPECT_EQ(screen.VisibleCanvasFillsWindow(), c.fillsWindow);
}

INSTANTIATE_TEST_SUITE_P(Windows, Viewport, ::testing::Values(
    ViewportCase {1366, 768, 1, 1, 1366, 768, -171, 0, true},             // wide: more canvas shows
    ViewportCase {1280, 1024, 1.25f, 1024.0f / 768.0f, 1024, 768, 0, 0, true},  // 5:4 stretches
    ViewportCase {800, 600, 0.78125f, 0.78125f, 1024, 768, 0, 0, true},   // 4:3 height fit
    ViewportCase {1333, 767, 767.0f / 768, 767.0f / 768, 1333.0f / (767.0f / 768), 768,
                  (767.0f / 768 * 1024 - 1333) / 2, 0, true},                         // scale not exact
    ViewportCase {1024, 1024, 1, 1, 1024, 768, 0, -128, false}));          // narrow: width fit, bands

TEST(Viewport, ZeroSizedWindowKeepsTheMetrics) {
    QVX::CScreenInfo screen;
    QVX::Vector canvas;
    screen.SetViewport(QVX::Vector(1366, 768), QVX::Vector(1024, 768), canvas);
    // A zero size would lead to a scale of 0 and divisions by it; the call is ignored and the
    // earlier metrics stay.
    screen.SetViewport(QVX::Vector(0, 0), QVX::Vector(1024, 768), canvas);
    EXPECT_EQ(screen.GetSize(), QVX::Vector(1366, 768));
    EXPECT_FLOAT_EQ(screen.GetOffsetX(), -171);
    EXPECT_FLOAT_EQ(screen.GetScale().x, 1);
}

// Canvas coordinates have their origin in the middle of the window, so the left edge of a
// 1366-wide window is -683, beyond the 512 of the base canvas.
TEST(MouseToCanvas, CentreOriginAndClampedHeight) {
    QVX::CScreenInfo screen;
    QVX::Vector canvas;
    screen.SetViewport(QVX::Vector(1366, 768), QVX::Vector(1024, 768), canvas);
    QVX::CInputManager input;
    input.SetScreen(&screen, &canvas);
    input.SetMousePosition(683, 384, true);
    EXPECT_FLOAT_EQ(input.GetMouseX(), 0);
    EXPECT_FLOAT_EQ(input.GetMouseY(), 0);
    input.SetMousePosition(0, 0, true);
    EXPECT_FLOAT_EQ(input.GetMouseX(), -683);
    EXPECT_FLOAT_EQ(input.GetMouseY(), -384);
    // With false the position is taken as given, without conversion.
    input.SetMousePosition(10, 20, false);
    EXPECT_FLOAT_EQ(input.GetMouseX(), 10);
    EXPECT_FLOAT_EQ(input.GetMouseY(), 20);
}

TEST(MouseToCanvas, BelowTheLetterboxedCanvasClampsToItsEdge) {
    QVX::CScreenInfo screen;
    QVX::Vector canvas;
    // 1024 x 1024: the canvas fills the width with 128-pixel bands above and below.
    screen.SetViewport(QVX::Vector(1024, 1024), QVX::Vector(1024, 768), canvas);
    // 1010 lies 498 below the centre at 512, inside the lower band, and is limited to half the
    // canvas height, 384.
    const QVX::Vector below = QVX::CInputManager::WindowToCanvas(screen, canvas, 512, 1010);
    EXPECT_FLOAT_EQ(below.x, 0);
    EXPECT_FLOAT_EQ(below.y, 384);
    const QVX::Vector above = QVX::CInputManager::WindowToCanvas(screen, canvas, 0, 5);
    EXPECT_FLOAT_EQ(above.x, -512);  // x is not clamped, y is
    EXPECT_FLOAT_EQ(above.y, -384);
}

// The tests sit in the build's bin/ as the game does, so they find its generated data the same way.
TEST(ScreenInfo, FindsTheBuildsGeneratedDataBesideBin) {
    if (!std::filesystem::is_directory(MORVANE_GENERATED_DIR)) GTEST_SKIP() << "sample data not built";
    QVX::CScreenInfo screen;
    screen.Init();
    // Normalised because the folders are compared as text; the added slash matches the trailing
    // one in the result.
    EXPECT_EQ(screen.GetGeneratedFolder(), std::filesystem::path(MORVANE_GENERATED_DIR "/").lexically_normal().string());
}

// The log's folder: the XDG state folder, then the names the data folder is made of.
TEST(UserStateFolder, XdgStateHomeThenTheGamesFolderNames) {
    TempDir dir;
    // Kept in a named string because the cases store its c_str() pointer.
    const std::string state = (dir.Path() / "state").string();
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* company;
        const char* product;
        const char* publisher;
        std::string expected;
    };
    const Case cases[] = {
        {state.c_str(), "", "", "", state + "/morvane/"},
        {state.c_str(), "QVX", "Morvane", "", state + "/QVX/Morvane/"},
        {state.c_str(), "QVX", "Morvane", "Pub", state + "/Pub/QVX/Morvane/"},
        // Unset or relative: ~/.local/state, made with its parents.
        {nullptr, "", "", "", dir.Path().string() + "/.local/state/morvane/"},
        {"relative/state", "", "", "", dir.Path().string() + "/.local/state/morvane/"},
    };
    // Set before the loop, so the fallback cases create their folders under the temporary folder
    // and not in the user's home.
    const ScopedEnv home("HOME", dir.Path().c_str());
    for (const Case& k : cases) {
        const ScopedEnv xdg("XDG_STATE_HOME", k.xdg);
        EXPECT_EQ(QVX::GetUserStateFolder(k.company, k.product, k.publisher), k.expected) << k.expected;
        // The call also creates the folder. Nothing under the temporary folder exists at first, so
        // missing parents must be made too.
        EXPECT_TRUE(std::filesystem::is_directory(k.expected)) << k.expected;
    }
}

TEST(ResourceFolder, AMissingOneNamesEveryPlaceLookedIn) {
    TempDir dir;
    // Only a path, never created on disk. The search tries Resources beside the program, then two
    // levels up, which is the temporary folder itself.
    const std::string program = (dir.Path() / "game" / "bin").string();
    QVX::CScreenInfo screen;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(screen.FindResourceFolder(program));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: resource folder not found; looked in " + program + "/Resources/, " +
                       dir.Path().string() + "/Resources/\n");

    // Found in the second place: no message, and that is the folder.
    dir.Write("Resources/x.xml", "<x/>");
    testing::internal::CaptureStdout();
    // The same object is asked again, so an earlier failure must not stick.
    EXPECT_TRUE(screen.FindResourceFolder(program));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(screen.GetResourceFolderUtf8(), dir.Path().string() + "/Resources/");
}

}  // namespace
