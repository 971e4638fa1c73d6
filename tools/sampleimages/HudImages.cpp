// The in-game HUD's images, drawn from simple shapes.
#include "HudImages.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "../shadedimage/ShadedImage.h"

namespace {

// A filled disc with a darker rim, transparent around it.
Shader Disc(uint32_t fill, uint32_t rim) {
    return [fill, rim](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > w / 2.0f - 0.5f) return 0;
        return r > w / 2.0f - 2.5f ? rim : fill;
    };
}

// A box with a darker 2-pixel rim and its corners cut.
Shader Box(uint32_t fill, uint32_t rim) {
    return [fill, rim](int x, int y, int w, int h) -> uint32_t {
        if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) return 0;
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? rim : fill;
    };
}

}  // namespace

bool WriteHudImages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "task");
    std::filesystem::create_directories(folder / "resources");
    bool ok = true;
    // A thin light stroke that fades out towards its ends.
    ok &= WritePng(folder / "task" / "separator.png", 6, 32, [](int x, int, int, int) -> uint32_t {
        return x == 2 || x == 3 ? 0xFFE8D8B0u : 0x60E8D8B0u;
    });
    // One texel wide: the goal list stretches it to the panel's width.
    ok &= WritePng(folder / "task" / "bar.png", 1, 48, [](int, int y, int, int h) -> uint32_t {
        const uint32_t shade = uint32_t(40 + 60 * y / (h - 1));
        return 0xD0000000u | shade << 16 | (shade / 2 + 20) << 8 | shade / 4;
    });
    ok &= WritePng(folder / "resources" / "food.png", 24, 24, Disc(0xFFD04030u, 0xFF702018u));
    // Wood: a log seen from its end, rings and all.
    ok &= WritePng(folder / "resources" / "wood.png", 24, 24, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > w / 2.0f - 0.5f) return 0;
        if (r > w / 2.0f - 2.5f) return 0xFF503018u;
        return int(r) % 4 < 2 ? 0xFFC08850u : 0xFFA07038u;
    });
    ok &= WritePng(folder / "resources" / "stone.png", 24, 24, Box(0xFF909090u, 0xFF505050u));
    ok &= WritePng(folder / "resources" / "iron.png", 24, 24, Box(0xFF7088A0u, 0xFF304050u));
    ok &= WritePng(folder / "resources" / "gold.png", 24, 24, Disc(0xFFF0C840u, 0xFF906010u));
    // The order arrow over a field object: pointing down, white so that its colour tints it.
    ok &= WritePng(folder / "arrow_apply.png", 32, 40, [](int x, int y, int w, int h) -> uint32_t {
        const float cx = x + 0.5f - w / 2.0f;
        const int head = h / 2;
        const bool shaft = y < head && std::fabs(cx) < w / 6.0f;
        const bool tip = y >= head && std::fabs(cx) < (h - y) * (w / 2.0f) / (h - head);
        if (!shaft && !tip) return 0;
        const bool rim = tip ? std::fabs(cx) > (h - y) * (w / 2.0f) / (h - head) - 2.0f : std::fabs(cx) > w / 6.0f - 2.0f;
        return rim ? 0xFF909090u : 0xFFFFFFFFu;
    });
    // One dot of a blocked route's trail, white for the same reason.
    ok &= WritePng(folder / "wrong_point.png", 16, 16, Disc(0xFFFFFFFFu, 0xFFC0C0C0u));
    return ok;
}
