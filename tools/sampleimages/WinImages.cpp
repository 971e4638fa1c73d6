// The win window's stars and the in-game fade cover, drawn from simple shapes.
#include "WinImages.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "../shadedimage/ShadedImage.h"

namespace {

// A five-pointed star: inside when the radius is below the star's outline at that angle.
Shader Star(uint32_t fill, uint32_t rim) {
    return [fill, rim](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float outer = w / 2.0f - 1.0f, inner = outer * 0.45f;
        // Angle folded into one of ten half-points, measured from the upward spike.
        const float sector = 3.14159265f / 5.0f;
        float a = std::atan2(dx, -dy);
        if (a < 0) a += 2 * 3.14159265f;
        float t = std::fmod(a, 2 * sector) / sector;
        if (t > 1) t = 2 - t;
        const float edge = outer + (inner - outer) * t;
        if (r > edge) return 0;
        return r > edge - 2.5f ? rim : fill;
    };
}

}  // namespace

bool WriteWinImages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "game" / "win");
    std::filesystem::create_directories(folder / "hud");
    bool ok = true;
    ok &= WritePng(folder / "game" / "win" / "star.png", 72, 72, Star(0xFFFFD040u, 0xFFB07010u));
    ok &= WritePng(folder / "game" / "win" / "star_empty.png", 72, 72, Star(0x60303030u, 0xC0808080u));
    // One black texel: the layout stretches it over the canvas.
    ok &= WritePng(folder / "hud" / "fade_cover.png", 1, 1, [](int, int, int, int) -> uint32_t { return 0xFF000000u; });
    return ok;
}
