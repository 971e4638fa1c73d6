#include <gtest/gtest.h>

#include <cstdlib>

#include "managers/WidgetRegistry.h"

int main(int argc, char** argv)
{
    // Headless by default: GL on Mesa without a display, sound on OpenAL's null output.
    // A caller's own choice (e.g. the wave backend in a child run) is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The owner every widget registers with, as the game has it.
    QVX::stratum::managers::CWidgetRegistry::GetInstance();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
