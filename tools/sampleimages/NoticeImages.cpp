// The trophy, sticker and credits pictures, drawn from simple shapes in distinct colours so a
// test or a player can tell one from another.
#include "NoticeImages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// A fully saturated colour around the hue wheel.
uint32_t Hue(float turns) {
    const float h = (turns - std::floor(turns)) * 6.0f;
    const auto channel = [h](float offset) {
        float k = std::fmod(offset + h, 6.0f);
        const float v = 1.0f - std::fmax(0.0f, std::fmin(std::fmin(k, 4.0f - k), 1.0f));
        return uint32_t(std::lround(40.0f + 200.0f * v));
    };
    return 0xFF000000u | channel(5.0f) << 16 | channel(3.0f) << 8 | channel(1.0f);
}

// A medal: a coloured disc with a dark rim and n notches around the top.
Shader Medal(uint32_t fill, int notches) {
    return [fill, notches](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        const float outer = w / 2.0f - 1.0f;
        if (r > outer) return 0;
        if (r > outer - 4.0f) return 0xFF302010u;
        if (y < 14 && y > 8 && x % 8 < 3 && x / 8 < notches) return 0xFFFFFFFFu;
        return r < outer * 0.4f ? ShiftColour(fill, 40) : fill;
    };
}

// A sticker: a rounded square with a white border and a coloured middle.
Shader Sticker(uint32_t fill) {
    return [fill](int x, int y, int w, int h) -> uint32_t {
        const float dx = std::fabs(x + 0.5f - w / 2.0f) - (w / 2.0f - 12.0f);
        const float dy = std::fabs(y + 0.5f - h / 2.0f) - (h / 2.0f - 12.0f);
        const float corner = std::sqrt(std::fmax(dx, 0.0f) * std::fmax(dx, 0.0f) + std::fmax(dy, 0.0f) * std::fmax(dy, 0.0f));
        if (corner > 11.0f) return 0;
        if (corner > 5.0f || dx > -6.0f || dy > -6.0f) return 0xFFFFFFFFu;
        return (x / 12 + y / 12) % 2 ? fill : ShiftColour(fill, -40);
    };
}

// A credits picture: a framed landscape of two colour bands.
Shader Picture(uint32_t sky, uint32_t land) {
    return [sky, land](int x, int y, int w, int h) -> uint32_t {
        if (x < 5 || y < 5 || x >= w - 5 || y >= h - 5) return 0xFFE0D0B0u;
        const float ridge = h * 0.6f + 12.0f * std::sin(x * 0.05f);
        return y < ridge ? sky : land;
    };
}

}  // namespace

bool WriteNoticeImages(const std::filesystem::path& folder) {
    bool ok = true;
    for (int n = 4; n <= 30; ++n)
        ok &= WriteCentredPng(folder / "hud" / "trophies" / ("trophy_" + std::to_string(n) + ".png"), 128, 128,
                              [shade = Medal(Hue(n / 27.0f), n % 8 + 1)](float x, float y, float w, float h) {
                                  return shade(int(x), int(y), int(w), int(h));
                              });
    ok &= WriteCentredPng(folder / "lux" / "stickers" / "sticker_cacao.png", 128, 128,
                          [shade = Sticker(0xFF8A4B22u)](float x, float y, float w, float h) {
                              return shade(int(x), int(y), int(w), int(h));
                          });
    for (int i = 1; i <= 3; ++i) {
        const auto write = [&](const char* side, float turn) {
            const uint32_t sky = Hue(turn), land = ShiftColour(Hue(turn + 0.35f), -60);
            ok &= WriteCentredPng(folder / "credits" / (std::string(side) + "_" + std::to_string(i) + ".png"), 220, 160,
                                  [shade = Picture(sky, land)](float x, float y, float w, float h) {
                                      return shade(int(x), int(y), int(w), int(h));
                                  });
        };
        write("left", i / 7.0f);
        write("right", 0.5f + i / 7.0f);
    }
    return ok;
}
