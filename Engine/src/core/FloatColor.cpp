/*
 * Reads a colour from text and packs one into 32 bits, with alpha first both in the text and in
 * the highest byte.
 */
#include "core/FloatColor.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/Console.h"

namespace QVX {

void FloatColor::Parse(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> pieces;
    for (std::string p; in >> p;) pieces.push_back(p);
    if (pieces.size() != 4) {
        platform::ConsolePrint(platform::ConsoleKind::Plain, "Error: color must contain 4 elements! - " + text);
        return;
    }
    // atoi keeps whole numbers only: "12.7" gives 12, and a piece without leading digits gives 0.
    a = float(std::atoi(pieces[0].c_str()));
    r = float(std::atoi(pieces[1].c_str()));
    g = float(std::atoi(pieces[2].c_str()));
    b = float(std::atoi(pieces[3].c_str()));
}

uint32_t FloatColor::GetPackedColor() const {
    auto ch = [](float v) { return static_cast<uint32_t>(static_cast<int64_t>(v)); };
    // Channels a=255, r=1, g=2, b=3 give 0xFF010203.
    return ((ch(a) * 256u + ch(r)) * 256u + ch(g)) * 256u + ch(b);
}

}  // namespace QVX
