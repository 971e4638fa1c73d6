#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// Every test program: a parameter shown in a test's listing reads the same in every build,
// which raw bytes (pointers among them) of a case without a printer do not.
TEST(TestNames, EveryParameterHasAPrinter) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            const char* param = test.value_param();
            EXPECT_TRUE(!param || !std::strstr(param, "-byte object <"))
                << suite.name() << "." << test.name() << " shows " << param;
        }
    }
}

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
    // Logs of the applications started by tests stay out of the user's own state folder.
    const std::string state =
        (std::filesystem::temp_directory_path() / ("morvane-test-state-" + std::to_string(getuid()))).string();
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
