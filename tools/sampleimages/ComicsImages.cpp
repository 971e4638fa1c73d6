// The opening comics' frames: a dusk landscape of sky, moon, hills and a tower, each frame in its
// own light and framed by a dark rim, so a cross-fade and a wrong frame show in a picture.
#include "ComicsImages.h"

#include <cmath>
#include <cstdint>

#include "../shadedimage/ShadedImage.h"

namespace {

struct SScene {
    uint32_t skyTop;
    uint32_t skyLow;
    uint32_t hills;
    // The moon's centre as shares of the width and height; radius 0 leaves it out.
    float moonX, moonY, moonRadius;
    // The tower's centre as a share of the width; 0 leaves it out.
    float towerX;
    // Lit windows in the tower.
    bool lit;
};

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto channel = [&](int shift) {
        const float v = float((a >> shift) & 0xFF) * (1.0f - t) + float((b >> shift) & 0xFF) * t;
        return uint32_t(std::lround(v)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

CentreShader Frame(const SScene& scene) {
    return [scene](float x, float y, float w, float h) -> uint32_t {
        if (x < 8.0f || y < 8.0f || x > w - 8.0f || y > h - 8.0f) return 0xFF101018u;
        const float ridge = h * (0.68f + 0.06f * std::sin(x / w * 7.0f) + 0.03f * std::sin(x / w * 19.0f));
        const float towerLeft = scene.towerX * w - w * 0.035f, towerRight = scene.towerX * w + w * 0.035f;
        if (scene.towerX > 0.0f && x > towerLeft && x < towerRight && y > h * 0.32f) {
            const bool window = scene.lit && std::fmod(y, 60.0f) > 30.0f && std::fmod(y, 60.0f) < 46.0f &&
                                std::fabs(x - scene.towerX * w) < 9.0f;
            return window ? 0xFFFFD860u : 0xFF181420u;
        }
        if (scene.towerX > 0.0f && y > h * 0.25f && y <= h * 0.32f &&
            std::fabs(x - scene.towerX * w) < (y - h * 0.25f) / (h * 0.07f) * w * 0.045f)
            return 0xFF402030u;
        if (y > ridge) return Mix(scene.hills, 0xFF080808u, (y - ridge) / (h - ridge));
        if (scene.moonRadius > 0.0f) {
            const float dx = x - scene.moonX * w, dy = y - scene.moonY * h;
            if (dx * dx + dy * dy < scene.moonRadius * scene.moonRadius) return 0xFFF4F0D8u;
        }
        return Mix(scene.skyTop, scene.skyLow, y / ridge);
    };
}

}  // namespace

bool WriteComicsImages(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "comics";
    bool ok = WriteCentredPng(dir / "backdrop.png", 16, 16, [](float, float, float, float) { return 0xFF060608u; });
    ok &= WriteCentredPng(dir / "start_1.png", 1024, 768,
                          Frame({0xFF20305Au, 0xFFE08850u, 0xFF304828u, 0.25f, 0.3f, 60.0f, 0.0f, false}));
    ok &= WriteCentredPng(dir / "start_2.png", 1024, 768,
                          Frame({0xFF101838u, 0xFF603870u, 0xFF203020u, 0.8f, 0.22f, 50.0f, 0.55f, false}));
    ok &= WriteCentredPng(dir / "start_3.png", 1024, 768,
                          Frame({0xFF080C20u, 0xFF283060u, 0xFF182018u, 0.15f, 0.18f, 40.0f, 0.6f, true}));
    ok &= WriteCentredPng(dir / "start_lux_1.png", 1024, 768,
                          Frame({0xFF301840u, 0xFFD0A040u, 0xFF403018u, 0.7f, 0.35f, 70.0f, 0.3f, true}));
    ok &= WriteCentredPng(dir / "start_lux_2.png", 1024, 768,
                          Frame({0xFF0C1430u, 0xFF405890u, 0xFF283828u, 0.0f, 0.0f, 0.0f, 0.4f, true}));
    return ok;
}
