// The trophy list's backs, closed picture and badge: a warm back for an earned trophy, a grey
// one for the rest, so the two read apart at a glance and in a test.
#include "TrophyListImages.h"

#include <cmath>
#include <cstdint>
#include <system_error>

#include "../shadedimage/ShadedImage.h"

namespace {

// A rounded panel with a darker rim.
Shader Back(uint32_t fill, uint32_t rim) {
    return [fill, rim](int x, int y, int w, int h) -> uint32_t {
        const float dx = std::fabs(x + 0.5f - w / 2.0f) - (w / 2.0f - 14.0f);
        const float dy = std::fabs(y + 0.5f - h / 2.0f) - (h / 2.0f - 14.0f);
        const float corner = std::sqrt(std::fmax(dx, 0.0f) * std::fmax(dx, 0.0f) + std::fmax(dy, 0.0f) * std::fmax(dy, 0.0f));
        if (corner > 13.0f) return 0;
        if (corner > 9.0f || dx > -4.0f || dy > -4.0f) return rim;
        return y < h / 2 ? fill : ShiftColour(fill, -16);
    };
}

// A grey medal with a keyhole: the trophy is still to be earned.
uint32_t ClosedTrophy(int x, int y, int w, int h) {
    const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
    const float outer = w / 2.0f - 1.0f;
    if (r > outer) return 0;
    if (r > outer - 4.0f) return 0xFF404040u;
    const bool hole = (dx * dx + (dy + 10.0f) * (dy + 10.0f) < 120.0f) || (std::fabs(dx) < 5.0f && dy > -10.0f && dy < 20.0f);
    return hole ? 0xFF202020u : 0xFF8C8C8Cu;
}

// A gold five-pointed star.
uint32_t Badge(int x, int y, int w, int h) {
    const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx) + 1.5707963f;
    const float spike = std::fabs(std::fmod(angle * 5.0f / 6.2831853f + 10.0f, 1.0f) - 0.5f) * 2.0f;
    const float edge = (w / 2.0f - 1.0f) * (0.45f + 0.55f * spike);
    if (r > edge) return 0;
    return r > edge - 2.5f ? 0xFF7A4E00u : 0xFFFFC830u;
}

}  // namespace

bool WriteTrophyListImages(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "hud" / "trophy_list";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    bool ok = true;
    ok &= WritePng(dir / "open_back.png", 390, 140, Back(0xFFE8C078u, 0xFF8A5A20u));
    ok &= WritePng(dir / "closed_back.png", 390, 140, Back(0xFF9A9A9Au, 0xFF505050u));
    ok &= WritePng(dir / "closed_trophy.png", 128, 128, ClosedTrophy);
    ok &= WritePng(dir / "lux_badge.png", 40, 40, Badge);
    return ok;
}
