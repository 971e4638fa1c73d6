// Pictures that differ by language or by edition: a round wax seal with two block letters, and
// a small ribbon for the edition.
#include "LocaleImages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// Two capital letters on a 5 x 7 grid, enough for "EN" and "DE".
bool Letter(char c, int gx, int gy) {
    static const char* const kE[7] = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const char* const kN[7] = {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"};
    static const char* const kD[7] = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
    const char* const* rows = c == 'E' ? kE : c == 'N' ? kN : kD;
    return gx >= 0 && gx < 5 && gy >= 0 && gy < 7 && rows[gy][gx] == '#';
}

CentreShader Seal(uint32_t wax, const std::string& letters) {
    return [wax, letters](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2.0f, dy = y - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        // A wavy rim, as pressed wax runs out.
        const float rim = w * 0.46f + 2.0f * std::sin(std::atan2(dy, dx) * 9.0f);
        if (r > rim) return 0;
        if (r > rim - 4.0f || (r > w * 0.32f && r < w * 0.32f + 2.0f)) return 0xFF601010u | (wax & 0x00003030u);
        // The letters, 4 px a cell, side by side in the middle.
        const int cell = 4, gap = 1;
        const float left = w / 2.0f - float(letters.size() * (5 + gap) - gap) * cell / 2.0f;
        const float top = h / 2.0f - 7.0f * cell / 2.0f;
        const int gy = int(std::floor((y - top) / cell));
        const int col = int(std::floor((x - left) / cell));
        const int index = col / (5 + gap), gx = col % (5 + gap);
        if (col >= 0 && index < int(letters.size()) && Letter(letters[size_t(index)], gx, gy)) return 0xFFF0E0B0u;
        return wax;
    };
}

uint32_t Ribbon(float x, float y, float w, float h) {
    // A band with notched ends.
    const float notch = std::fabs(y - h / 2.0f) * 0.5f;
    if (x < notch || x > w - notch) return 0;
    if (y < 2.0f || y > h - 2.0f) return 0xFF6A5020u;
    return (int(x) / 6) % 2 ? 0xFFD8B048u : 0xFFC8A038u;
}

}  // namespace

bool WriteLocaleImages(const std::filesystem::path& folder) {
    bool ok = true;
    const std::filesystem::path seal = std::filesystem::path("images") / "level_preloader" / "seal.png";
    ok &= WriteCentredPng(folder / "localization" / "en" / seal, 72, 72, Seal(0xFFA02020u, "EN"));
    ok &= WriteCentredPng(folder / "localization" / "de" / seal, 72, 72, Seal(0xFF202090u, "DE"));
    ok &= WriteCentredPng(folder / "images" / "editions" / "desktop_paid" / "edition_mark.png", 120, 28, Ribbon);
    return ok;
}
