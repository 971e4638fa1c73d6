// The inventory bar's slot tile and its infinite look, drawn from simple shapes.
#include "InventoryImages.h"

#include <cmath>
#include <cstdint>
#include <system_error>

#include "../shadedimage/ShadedImage.h"

namespace {

// A rounded tile with a light rim; with the sign, a lemniscate in gold over its lower half, so
// the icon above it stays readable.
Shader Tile(bool infinite) {
    return [infinite](int x, int y, int w, int h) -> uint32_t {
        const float radius = 8.0f;
        const float px = x + 0.5f, py = y + 0.5f;
        const float cx = std::fmin(std::fmax(px, radius), w - radius);
        const float cy = std::fmin(std::fmax(py, radius), h - radius);
        const float d = std::hypot(px - cx, py - cy);
        if (d > radius) return 0;
        if (infinite) {
            // Two rings side by side along the tile's lower third.
            const float ry = py - h * 0.72f, r = h * 0.1f;
            const float left = std::hypot(px - w * 0.38f, ry), right = std::hypot(px - w * 0.62f, ry);
            if (std::fabs(left - r) < 1.8f || std::fabs(right - r) < 1.8f) return 0xFFF0C840u;
        }
        if (d > radius - 2.0f || px < 2.0f || py < 2.0f || px > w - 2.0f || py > h - 2.0f) return 0xE0B0A890u;
        return infinite ? 0xD0403018u : 0xC0302820u;
    };
}

// The small icon of an item the sample levels' scripts hand out: a key (a ring and a bit) or a
// herb (a leaf), 24 px like the other item icons.
Shader ItemIcon(bool key) {
    return [key](int x, int y, int w, int h) -> uint32_t {
        const float u = (x + 0.5f) / w - 0.5f, v = (y + 0.5f) / h - 0.5f;
        if (key) {
            const float ring = std::hypot(u + 0.2f, v);
            if (std::fabs(ring - 0.15f) < 0.06f) return 0xFFE0B030u;
            if (u > -0.08f && u < 0.42f && std::fabs(v) < 0.05f) return 0xFFE0B030u;
            if (u > 0.25f && u < 0.33f && v > 0.0f && v < 0.2f) return 0xFFE0B030u;
            return 0;
        }
        // Two arcs meeting at the tips, along the diagonal.
        const float a = (u + v) / 1.414f, b = (u - v) / 1.414f;
        if (std::fabs(a) > 0.42f) return 0;
        const float half = 0.18f * (1.0f - (a * a) / (0.42f * 0.42f));
        if (std::fabs(b) < 0.025f) return 0xFF205010u;
        return std::fabs(b) < half ? 0xFF50B040u : 0;
    };
}

}  // namespace

bool WriteInventoryImages(const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder / "inventory", made);
    std::filesystem::create_directories(folder / "craft", made);
    bool ok = WritePng(folder / "inventory" / "slot.png", 48, 48, Tile(false));
    ok &= WritePng(folder / "craft" / "item_infinite.png", 48, 48, Tile(true));
    std::filesystem::create_directories(folder / "tools", made);
    ok &= WritePng(folder / "tools" / "key.png", 24, 24, ItemIcon(true));
    ok &= WritePng(folder / "tools" / "herb.png", 24, 24, ItemIcon(false));
    // The sample levels' own goal items (the hero's feats, the old map behind the crypt door).
    ok &= WritePng(folder / "tools" / "hero_feat.png", 24, 24, ItemIcon(true));
    ok &= WritePng(folder / "tools" / "old_map.png", 24, 24, ItemIcon(false));
    return ok;
}
