#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/Signals.h"

namespace {

// Each signal is raised in a child process of its own: one the handlers miss ends that child.
TEST(QuitSignals, EachEndsTheGameThroughTheNormalQuit) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                QVX::platform::InstallQuitSignalHandlers();
                std::raise(signal);
                std::exit(QVX::platform::QuitSignalReceived() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "signal " << signal;
    }
}

}  // namespace
