#include "platform/Wallpaper.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace QVX::platform {

namespace {

constexpr auto kWaitLimit = std::chrono::seconds(5);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// Runs the program found on PATH and waits for it; true when it exits with 0.
bool RunAndWait(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return false;
        // A desktop bus that never answers must not freeze the game.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

bool SetDesktopWallpaper(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    const std::string uri = FileUri(path);
    const std::string schema = "org.gnome.desktop.background";
    if (!RunAndWait({"gsettings", "set", schema, "picture-uri", uri})) return false;
    // Newer desktops keep a second picture for the dark style; older ones lack the key.
    RunAndWait({"gsettings", "set", schema, "picture-uri-dark", uri});
    return true;
}

}  // namespace QVX::platform
