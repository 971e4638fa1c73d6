/*
 * Wraps a few Linux process services: handing a web link to the desktop, measuring resident memory
 * and trimming the heap.
 */
#include "platform/Processes.h"

#include <malloc.h>

#include <cctype>
#include <cstdio>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace QVX::platform {

namespace {

// The prefix must be written in lower case, since only the text is lowered. The cast keeps bytes
// above 127 from reaching tolower as negative values.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsOpenableLink(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() <= rest) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) return false;
    std::string program = "xdg-open";
    // The argument vector needs writable strings, hence the copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The child outlives us: the game quits right after asking for the link.
    return ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
}

uint64_t GetWorkingSetBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    // The second field of statm counts resident pages: 2560 pages of 4096 bytes give 10485760.
    unsigned long long total = 0, resident = 0;
    const int read = std::fscanf(file, "%llu %llu", &total, &resident);
    std::fclose(file);
    const long page = sysconf(_SC_PAGESIZE);
    if (read != 2 || page <= 0) return 0;
    return static_cast<uint64_t>(resident) * static_cast<uint64_t>(page);
}

void ReturnFreeHeap() { malloc_trim(0); }

}  // namespace QVX::platform
