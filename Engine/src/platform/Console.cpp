#include "platform/Console.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace QVX::platform {

namespace {

bool StdoutIsTerminal() {
    static const bool tty = isatty(fileno(stdout)) == 1;
    return tty;
}

const char* ColourOf(ConsoleKind kind) {
    switch (kind) {
        case ConsoleKind::Info: return "\x1b[1;96m";
        case ConsoleKind::Success: return "\x1b[1;92m";
        case ConsoleKind::Error: return "\x1b[1;91m";
        case ConsoleKind::Plain: break;
    }
    return "\x1b[1;97m";
}

std::mutex& ConsoleMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void ConsolePrint(ConsoleKind kind, const std::string& line) {
    // The loader thread prints too; keep lines whole.
    std::lock_guard<std::mutex> lock(ConsoleMutex());
    if (StdoutIsTerminal()) {
        // Back to the terminal's own colours afterwards, so the shell prompt is untouched.
        std::fprintf(stdout, "%s%s\x1b[0m\n", ColourOf(kind), line.c_str());
    } else {
        std::fprintf(stdout, "%s\n", line.c_str());
    }
    std::fflush(stdout);
}

}  // namespace QVX::platform
