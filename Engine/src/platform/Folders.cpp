/*
 * Works out per-user folders from environment variables, each with a fallback. Environment paths
 * count only when absolute, and the trailing slash is stripped from them so that callers can
 * append "/name". Only RuntimeFolder creates anything, and only when its variable is of no use.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QVX::platform {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// An absolute path from the environment; relative values are ignored as the XDG rules say.
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v == '/') ? std::string(v) : std::string();
}

// Stops at one character so that the root "/" survives.
std::string StripTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    // Lines look like: XDG_DOCUMENTS_DIR="$HOME/Documents"
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // A missing file skips the loop, and an entry that does not end up absolute is passed over;
    // both can lead to the default below.
    while (std::getline(dirs, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/user", "$HOME/Papers" becomes "/home/user/Papers"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return StripTrailingSlash(value);
    }
    return home + "/Documents";
}

std::string StateFolder() {
    if (std::string xdg = AbsoluteEnv("XDG_STATE_HOME"); !xdg.empty()) return StripTrailingSlash(xdg);
    return HomeFolder() + "/.local/state";
}

std::string RuntimeFolder() {
    if (std::string xdg = AbsoluteEnv("XDG_RUNTIME_DIR"); !xdg.empty()) return StripTrailingSlash(xdg);
    std::string tmp = AbsoluteEnv("TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    // The user id in the name keeps users of one temporary folder apart.
    const std::string folder = StripTrailingSlash(tmp) + "/morvane-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    // A shared temporary folder: someone else may have made this name first.
    struct stat st {};
    // The mkdir result is not checked, as the folder often exists from an earlier run; this test
    // decides instead. lstat does not follow a link, so a link is refused. Mode 0755 leaves 055
    // under the mask and fails, 0700 leaves 0 and passes.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return folder;
}

}  // namespace QVX::platform
