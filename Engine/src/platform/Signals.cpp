#include "platform/Signals.h"

#include <csignal>

namespace QVX::platform {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int) { g_quitSignal = 1; }

}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Closing the terminal: a quit like any other, so what is saved at exit is not lost.
    ::sigaction(SIGHUP, &action, nullptr);
}

bool QuitSignalReceived() { return g_quitSignal != 0; }

}  // namespace QVX::platform
