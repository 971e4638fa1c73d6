/*
 * Turns text into packed colours, from either eight hex digits or four decimals between blanks,
 * both in the order alpha, red, green, blue. Color::Parse picks the form by a leading "#".
 * ParseHexColor overwrites its output before it checks the text, so Parse gives it a temporary and
 * copies that only on success.
 */
#include "core/Color.h"

#include <cstdlib>

#include "core/StringUtils.h"
#include "platform/Console.h"

namespace QVX {

// Channels keep their low 8 bits and are not clamped: 256 becomes 0 and -1 becomes 255. The cast
// comes before the shift, so an alpha above 127 never lands in the sign bit of an int.
void Color::SetColor(int a, int r, int g, int b) {
    packed = (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::string> SplitBlanks(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Runs of blanks yield no empty pieces, so extra spacing does not upset the count of
            // four.
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

bool ParseHexColor(const std::string& text, Color& out) {
    out = Color();
    if (text.size() != 8) return false;
    int bytes[4];
    for (int i = 0; i < 4; ++i) {
        int hi = HexDigit(text[2 * i]);
        int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = hi * 16 + lo;
    }
    out.SetColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool ParseHexColorW(const std::u16string& text, Color& out) { return ParseHexColor(Utf16ToUtf8(text), out); }

void Color::Parse(const std::string& text) {
    if (!text.empty() && text[0] == '#') {
        Color parsed;
        // A short or non-hex text has no sensible colour; keep the old one.
        if (ParseHexColor(text.substr(1), parsed)) *this = parsed;
        else platform::ConsolePrint(platform::ConsoleKind::Plain, "Error: bad hex color - " + text);
        return;
    }
    auto pieces = SplitBlanks(text);
    if (pieces.size() != 4) {
        platform::ConsolePrint(platform::ConsoleKind::Plain, "Error: color must contain 4 elements! - " + text);
        return;
    }
    // Only the count was checked; atoi turns a piece without leading digits into 0.
    SetColor(std::atoi(pieces[0].c_str()), std::atoi(pieces[1].c_str()), std::atoi(pieces[2].c_str()),
             std::atoi(pieces[3].c_str()));
}

}  // namespace QVX
