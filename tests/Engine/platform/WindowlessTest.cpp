#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Window.h"

namespace {

// Video starts once a process, so each case runs in a fresh child: the "threadsafe" style
// starts the test program again instead of forking this one.
TEST(Windowless, WithoutAnyDisplayTheGameSaysItRunsWithoutAWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            QVX::platform::GetDesktopMetrics();
            bool requested = true;
            std::fprintf(stderr, "%s\n", QVX::platform::WindowlessReason(requested).c_str());
            std::exit(requested ? 1 : 0);
        },
        testing::ExitedWithCode(0),
        "no display could be opened \\(neither DISPLAY nor WAYLAND_DISPLAY is set\\): the game runs without a "
        "window");
}

TEST(Windowless, AnOffscreenDriverAskedForIsSaidAsAsked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            QVX::platform::GetDesktopMetrics();
            bool requested = false;
            std::fprintf(stderr, "%s\n", QVX::platform::WindowlessReason(requested).c_str());
            std::exit(requested ? 0 : 1);
        },
        testing::ExitedWithCode(0), "SDL_VIDEODRIVER asks for the video driver \"offscreen\"");
}

}  // namespace
