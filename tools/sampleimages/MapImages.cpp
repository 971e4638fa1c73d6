// The level map: a parchment land with a river, a round wax-seal marker (its faces differ in tint),
// a glowing ring that stands behind the pointed marker, a gold star and a flat stone for the road
// places whose levels come later.
#include "MapImages.h"

#include <cmath>
#include <cstdint>

#include "../shadedimage/ShadedImage.h"

namespace {

uint32_t Lerp(uint32_t a, uint32_t b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float x = float((a >> shift) & 0xFF), y = float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(x + (y - x) * t)) << shift;
    }
    return out;
}

Shader Land(uint32_t paper, uint32_t water) {
    return [paper, water](int x, int y, int w, int h) -> uint32_t {
        const float u = float(x) / float(w), v = float(y) / float(h);
        uint32_t c = Lerp(paper, 0xFFB09A70u, float(HashMix(uint32_t(x / 3 * 7919 + y / 3 * 104729)) & 0xFF) / 255.0f * 0.2f);
        // A river from the top right down to the bottom left.
        const float river = 0.75f - v * 0.55f + 0.05f * std::sin(v * 18.0f);
        const float d = std::fabs(u - river) * float(w);
        if (d < 14.0f) c = Lerp(c, water, 0.8f - d / 40.0f);
        // Darker edges, as an old sheet.
        const float edge = std::fmin(std::fmin(u, 1.0f - u), std::fmin(v, 1.0f - v));
        if (edge < 0.06f) c = Lerp(c, 0xFF5A4020u, (0.06f - edge) / 0.06f * 0.6f);
        return c;
    };
}

CentreShader Disc(uint32_t rim, uint32_t inner) {
    return [rim, inner](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2.0f, dy = y - h / 2.0f, r = std::sqrt(dx * dx + dy * dy), R = w / 2.0f - 1.0f;
        if (r > R) return 0u;
        if (r > R - 4.0f) return rim;
        // A light from the upper left.
        return Lerp(inner, 0xFFFFFFFFu, std::fmax(0.0f, -(dx + dy) / (2.0f * R)) * 0.35f);
    };
}

}  // namespace

bool WriteMapImages(const std::filesystem::path& folder) {
    const std::filesystem::path own = folder / "map";
    std::filesystem::create_directories(own / "marker");
    bool ok = true;
    ok &= WriteJpeg(own / "backdrop.jpg", 512, 384, Land(0xFFE0CC9Cu, 0xFF4A7AA0u), 85);
    ok &= WriteJpeg(own / "backdrop_lux.jpg", 512, 384, Land(0xFFCCC0E0u, 0xFF7A4AA0u), 85);
    ok &= WriteCentredPng(own / "marker" / "normal.png", 56, 56, Disc(0xFF6A1A10u, 0xFFB83020u));
    ok &= WriteCentredPng(own / "marker" / "over.png", 56, 56, Disc(0xFF6A1A10u, 0xFFE04A30u));
    ok &= WriteCentredPng(own / "marker" / "clicked.png", 56, 56, Disc(0xFF4A1008u, 0xFF8A2018u));
    ok &= WriteCentredPng(own / "marker" / "disabled.png", 56, 56, Disc(0xFF505050u, 0xFF8A8A8Au));
    ok &= WriteCentredPng(own / "pointer.png", 88, 88, [](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2.0f, dy = y - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        const float glow = 1.0f - std::fabs(r - 36.0f) / 8.0f;
        if (glow <= 0.0f) return 0u;
        return (uint32_t(std::lround(glow * 255.0f)) << 24) | 0x00FFE070u;
    });
    ok &= WriteCentredPng(own / "star.png", 20, 20, [](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2.0f, dy = y - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx);
        // Five points: the radius swings between the inner and the outer one.
        const float reach = 5.0f + 4.5f * (0.5f + 0.5f * std::cos(5.0f * a + 1.5708f));
        if (r > reach) return 0u;
        return r > reach - 1.5f ? 0xFF8A5A00u : 0xFFFFD030u;
    });
    ok &= WriteCentredPng(own / "stone.png", 24, 16, [](float x, float y, float w, float h) -> uint32_t {
        const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
        const float d = dx * dx + dy * dy;
        if (d > 1.0f) return 0u;
        return d > 0.7f ? 0xFF6A6050u : 0xFFA89C88u;
    });
    return ok;
}
