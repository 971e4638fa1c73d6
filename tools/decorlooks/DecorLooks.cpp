// Writes the sample decorations' and the ifrit's pictures under an images folder:
//   decorlooks <folder>
// <folder>/elements/decor/<bush|tree>/<n>.png (the shared set) and the same per skin under
// <folder>/elements/<day|night>/decor/..., the fog banks <folder>/misc/fog/<n>.png, the cave
// trolley <folder>/misc/cave_trolley/{body,gold,wood}.png with its wheel's frames
// wheel/<1..3>.png, and the ifrit <folder>/misc/level_36_ifrit/ifrit.png.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlantTypes = 4;
constexpr int kFogTypes = 2;
constexpr int kWheelFrames = 3;
constexpr float kPi = 3.14159265f;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

uint32_t Night(uint32_t c) {
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return Argb(a, r * 55 / 100, g * 60 / 100, b * 80 / 100 + 30);
}

enum class ESkin { Shared, Day, Night };

uint32_t InSkin(uint32_t c, ESkin skin) { return skin == ESkin::Night ? Night(c) : c; }

// A round bush of a few overlapping leaf blobs on a short dark base; the type moves the blobs
// and tints the leaves.
CentreShader Bush(int type, ESkin skin) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float tint = float(type) / float(kPlantTypes);
        const uint32_t leaf = InSkin(Argb(255, uint32_t(40 + 60 * tint), uint32_t(120 + 40 * tint), 40), skin);
        const uint32_t dark = InSkin(Argb(255, 30, uint32_t(80 + 20 * tint), 30), skin);
        const float blobs[4][3] = {{0.5f, 0.45f, 0.32f}, {0.28f, 0.6f, 0.24f}, {0.72f, 0.6f, 0.24f},
                                   {0.5f, 0.3f + 0.05f * float(type % 2), 0.22f}};
        for (const auto& blob : blobs) {
            const float dx = (x - blob[0] * w) / (blob[2] * w), dy = (y - blob[1] * h) / (blob[2] * h * 1.1f);
            const float r = dx * dx + dy * dy;
            if (r <= 1.0f) return r > 0.75f || (int(x / 6.0f + y / 5.0f) % 3 == 0) ? dark : leaf;
        }
        if (y > h * 0.78f && y < h * 0.92f && std::fabs(x - w / 2) < w * 0.35f) return InSkin(0xFF4A3A24u, skin);
        return 0;
    };
}

// A tree: a brown trunk and a crown of layered green discs; the type changes the crown's shape.
CentreShader Tree(int type, ESkin skin) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const uint32_t bark = InSkin(0xFF6A4A2Au, skin);
        const uint32_t crown = InSkin(Argb(255, uint32_t(30 + 30 * type), uint32_t(110 + 15 * type), 40), skin);
        const uint32_t rim = InSkin(0xFF1E5A1Eu, skin);
        if (y > h * 0.55f && std::fabs(x - w / 2) < w * (0.06f + 0.02f * float(y / h))) return bark;
        const float tall = 0.5f + 0.05f * float(type);
        const float cx = w / 2, cy = h * tall * 0.55f;
        const float rx = w * (0.42f - 0.04f * float(type % 2)), ry = h * tall * 0.5f;
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        const float r = dx * dx + dy * dy;
        if (r > 1.0f) return 0;
        return r > 0.82f ? rim : crown;
    };
}

// A fog bank: pale, soft-edged, its alpha falling off to the rim with a few denser swirls.
CentreShader Fog(int type) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        const float r = dx * dx + dy * dy;
        if (r >= 1.0f) return 0;
        const float swirl = 0.5f + 0.5f * std::sin(x / w * kPi * (4.0f + 2.0f * float(type)) + y / h * 3.0f);
        const float alpha = (1.0f - r) * (0.55f + 0.45f * swirl) * 200.0f;
        return Argb(uint32_t(alpha), 220, 226, 236);
    };
}

// The trolley's body: a trapezoid tub of planks with iron bands.
CentreShader TrolleyBody() {
    return [](float x, float y, float w, float h) -> uint32_t {
        const float top = h * 0.1f, bottom = h * 0.9f;
        if (y < top || y > bottom) return 0;
        const float t = (y - top) / (bottom - top);
        const float half = w * (0.5f - 0.1f * t);
        if (std::fabs(x - w / 2) > half) return 0;
        if (std::fabs(x - w / 2) > half - 3.0f || y < top + 4.0f) return 0xFF404048u;
        if (std::fmod(x, 16.0f) < 2.0f) return 0xFF505058u;
        return std::fmod(y, 10.0f) < 1.0f ? 0xFF5A3A1Au : 0xFF8A5A2Au;
    };
}

// A spoked wheel; each frame turns the spokes by a third of their spacing.
CentreShader Wheel(int frame) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2, dy = y - h / 2;
        const float r = std::sqrt(dx * dx + dy * dy) / (w / 2);
        if (r > 1.0f) return 0;
        if (r > 0.75f) return 0xFF303034u;
        if (r < 0.2f) return 0xFF909098u;
        const float angle = std::atan2(dy, dx) + float(frame - 1) * (kPi / 2.0f) / float(kWheelFrames);
        const float spoke = std::fabs(std::sin(2.0f * angle));
        return spoke < 0.18f ? 0xFF606068u : 0;
    };
}

// The cargo heaped over the tub: gold nuggets or a stack of logs.
CentreShader Cargo(bool gold) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        if (gold) {
            const float dx = (x - w / 2) / (w / 2), dy = (y - h) / h;
            if (dx * dx + dy * dy > 1.0f) return 0;
            return (int(x / 7.0f) + int(y / 6.0f)) % 2 ? 0xFFE8C030u : 0xFFB89020u;
        }
        const float row = std::fmod(y, h / 3.0f) / (h / 3.0f);
        if (std::fabs(x - w / 2) > w / 2 - 2.0f) return 0;
        return row < 0.15f || row > 0.85f ? 0xFF5A3A1Au : 0xFF9A6A3Au;
    };
}

// The ifrit: a tall flame-shaped figure, hot at its core, with two eyes.
CentreShader Ifrit() {
    return [](float x, float y, float w, float h) -> uint32_t {
        const float t = y / h;
        const float half = w * 0.45f * std::sin(kPi * std::min(1.0f, t * 1.15f)) * (0.7f + 0.3f * t);
        const float cx = w / 2 + w * 0.06f * std::sin(t * 9.0f);
        const float d = std::fabs(x - cx);
        if (d > half || t < 0.04f) return 0;
        const float eyeY = h * 0.28f;
        for (const float ex : {-0.12f, 0.12f}) {
            const float ddx = x - (cx + ex * w), ddy = y - eyeY;
            if (ddx * ddx + ddy * ddy < (w * 0.05f) * (w * 0.05f)) return 0xFFFFFFE0u;
        }
        const float core = 1.0f - d / std::max(1.0f, half);
        return Argb(uint32_t(140 + 115 * core), 255, uint32_t(80 + 150 * core), uint32_t(30 + 60 * core * core));
    };
}

bool WritePlants(const fs::path& decor, ESkin skin) {
    bool ok = true;
    for (int type = 0; type < kPlantTypes; ++type) {
        const std::string name = std::to_string(type) + ".png";
        ok &= WriteCentredPng(decor / "bush" / name, 96, 72, Bush(type, skin));
        ok &= WriteCentredPng(decor / "tree" / name, 128, 192, Tree(type, skin));
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: decorlooks <images folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    bool ok = WritePlants(root / "elements" / "decor", ESkin::Shared);
    ok &= WritePlants(root / "elements" / "day" / "decor", ESkin::Day);
    ok &= WritePlants(root / "elements" / "night" / "decor", ESkin::Night);
    for (int type = 0; type < kFogTypes; ++type)
        ok &= WriteCentredPng(root / "misc" / "fog" / (std::to_string(type) + ".png"), 256, 96, Fog(type));
    const fs::path trolley = root / "misc" / "cave_trolley";
    ok &= WriteCentredPng(trolley / "body.png", 100, 56, TrolleyBody());
    for (int frame = 1; frame <= kWheelFrames; ++frame)
        ok &= WriteCentredPng(trolley / "wheel" / (std::to_string(frame) + ".png"), 22, 22, Wheel(frame));
    ok &= WriteCentredPng(trolley / "gold.png", 72, 28, Cargo(true));
    ok &= WriteCentredPng(trolley / "wood.png", 72, 30, Cargo(false));
    ok &= WriteCentredPng(root / "misc" / "level_36_ifrit" / "ifrit.png", 96, 144, Ifrit());
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the decoration looks into %s\n", argv[1]);
    return 1;
}
