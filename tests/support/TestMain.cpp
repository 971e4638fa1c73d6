#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    // Headless by default: GL on Mesa without a display, sound on OpenAL's null output.
    // A caller's own choice (e.g. the wave backend in a child run) is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Logs of the applications started by tests stay out of the user's own state folder.
    const std::string state =
        (std::filesystem::temp_directory_path() / ("morvane-test-state-" + std::to_string(getuid()))).string();
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
