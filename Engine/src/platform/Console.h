#pragma once
#include <string>

namespace QVX::platform {

// The four kinds of console line; each has its own colour on a terminal.
enum class ConsoleKind { Plain, Info, Success, Error };

// Prints one line to stdout in the colour of its kind. Colours are ANSI escapes,
// used only when stdout is a terminal, so redirected output stays plain text.
void ConsolePrint(ConsoleKind kind, const std::string& line);

}  // namespace QVX::platform
