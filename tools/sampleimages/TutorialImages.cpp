// The tutorial's pointing arrow and hint backdrop, drawn from simple shapes.
#include "TutorialImages.h"

#include <cmath>
#include <cstdint>

#include "../shadedimage/ShadedImage.h"

namespace {

// A downward arrow: a shaft in the upper half, a triangle head below, with a dark rim.
uint32_t Arrow(float x, float y, float w, float h) {
    const float cx = w / 2.0f;
    const float dx = std::fabs(x - cx);
    const float headTop = h * 0.45f;
    auto inside = [&](float inset) {
        if (y < headTop) return y > inset && dx < w * 0.17f - inset;
        // The head narrows from the full width to a point at the bottom.
        const float half = (h - inset - y) / (h - headTop) * (w / 2.0f - inset);
        return y < h - inset && dx < half;
    };
    if (!inside(0.0f)) return 0;
    return inside(3.0f) ? 0xFFFFC830u : 0xFF804000u;
}

// A rounded dark panel with a light rim.
uint32_t Hint(float x, float y, float w, float h) {
    const float r = 14.0f;
    const float qx = std::fmax(std::fabs(x - w / 2.0f) - (w / 2.0f - r), 0.0f);
    const float qy = std::fmax(std::fabs(y - h / 2.0f) - (h / 2.0f - r), 0.0f);
    const float d = std::sqrt(qx * qx + qy * qy);
    if (d > r) return 0;
    return d > r - 3.0f ? 0xFFE0D0A0u : 0xE0202838u;
}

}  // namespace

bool WriteTutorialImages(const std::filesystem::path& folder) {
    bool ok = true;
    ok &= WriteCentredPng(folder / "game" / "tutorial" / "arrow.png", 48, 64, Arrow);
    ok &= WriteCentredPng(folder / "game" / "tutorial" / "hint.png", 64, 64, Hint);
    return ok;
}
