// The level preloader's pictures: a paper backdrop, a frame, a loading mark, and a pencil sketch
// of a winding road with a few trees that differs from level to level.
#include "PreloaderImages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

constexpr uint32_t kPaper = 0xFFE8DCC0u;
constexpr uint32_t kPencil = 0xFF5A4A36u;

uint32_t Blend(uint32_t under, uint32_t over, float amount) {
    if (amount <= 0.0f) return under;
    if (amount > 1.0f) amount = 1.0f;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float a = float((under >> shift) & 0xFF), b = float((over >> shift) & 0xFF);
        out |= uint32_t(std::lround(a + (b - a) * amount)) << shift;
    }
    return out;
}

Shader Sketch(int level, uint32_t ink) {
    return [level, ink](int x, int y, int w, int h) -> uint32_t {
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return ink;
        // Paper grain: a faint hash per pixel.
        uint32_t c = Blend(kPaper, 0xFFD0C0A0u, float(HashMix(uint32_t(x * 7919 + y * 104729)) & 0xFF) / 255.0f * 0.25f);
        const float u = float(x) / float(w), v = float(y) / float(h);
        // The road: a sine whose phase and bends follow the level.
        const float phase = float(level) * 1.7f, bends = 1.5f + float(level % 4) * 0.5f;
        const float road = 0.5f + 0.28f * std::sin(u * bends * 6.2831853f + phase);
        const float d = std::fabs(v - road) * float(h);
        if (d < 9.0f && d > 6.5f) c = Blend(c, ink, 0.9f);
        else if (d <= 6.5f && (x / 6 + y / 6) % 2 == 0) c = Blend(c, ink, 0.15f);
        // Trees: circles with a trunk, placed by the level's hash away from the road.
        for (int t = 0; t < 7; ++t) {
            const uint32_t k = HashMix(uint32_t(level * 31 + t));
            const float tx = float(20 + int(k % uint32_t(w - 40)));
            float ty = float(20 + int((k >> 12) % uint32_t(h - 40)));
            const float r = 0.5f + 0.28f * std::sin(tx / float(w) * bends * 6.2831853f + phase);
            if (std::fabs(ty / float(h) - r) < 0.15f) ty = std::fmod(ty + float(h) * 0.4f, float(h - 40)) + 20.0f;
            const float dx = float(x) + 0.5f - tx, dy = float(y) + 0.5f - ty;
            const float rr = std::sqrt(dx * dx + dy * dy);
            if (rr < 11.0f && rr > 9.0f) c = Blend(c, ink, 0.85f);
            if (std::fabs(dx) < 1.0f && dy > 10.0f && dy < 17.0f) c = Blend(c, ink, 0.85f);
        }
        return c;
    };
}

}  // namespace

bool WritePreloaderImages(const std::filesystem::path& folder, const std::vector<int>& levels,
                          const std::vector<int>& luxLevels) {
    const std::filesystem::path own = folder / "level_preloader";
    std::filesystem::create_directories(own / "sketches");
    bool ok = true;
    ok &= WritePng(own / "backdrop.png", 64, 64, [](int, int y, int, int h) -> uint32_t {
        return Blend(0xFF2A2118u, 0xFF4A3A28u, float(y) / float(h));
    });
    // Dark 6-pixel rim, the paper inside: the layout stretches it around the sketch.
    ok &= WritePng(own / "frame.png", 24, 24, [](int x, int y, int w, int h) -> uint32_t {
        if (x < 6 || y < 6 || x >= w - 6 || y >= h - 6) return 0xFF7A5A30u;
        return kPaper;
    });
    // A ring with a gap, the mark the loading text sits beside.
    ok &= WritePng(own / "loading.png", 32, 32, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        return r > 9.0f && r < 14.0f && !(dx > 0 && dy < 0) ? 0xFFE8DCC0u : 0u;
    });
    for (int level : levels) ok &= WritePng(own / "sketches" / (std::to_string(level) + ".png"), 320, 200, Sketch(level, kPencil));
    if (!luxLevels.empty()) std::filesystem::create_directories(folder / "lux" / "level_preloader");
    for (int level : luxLevels)
        ok &= WritePng(folder / "lux" / "level_preloader" / (std::to_string(level) + ".png"), 320, 200,
                       Sketch(level + 100, 0xFF30405Au));
    return ok;
}
