// The story dialogue's band, speech bubble and portraits, drawn from simple shapes.
#include "DialogImages.h"

#include <cmath>
#include <cstdint>

#include "../shadedimage/ShadedImage.h"

namespace {

// Filled by position in the Portrait calls below, so reordering the three colours would still
// compile but paint the wrong parts.
struct SFace {
    uint32_t skin;
    uint32_t hair;
    uint32_t coat;
    // The mouth's curve: positive smiles.
    float smile;
};

// Gives the squared distance in units of the radii: below 1 is inside, 1 is on the outline. No
// square root is needed, as callers only compare with 1.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// A bust on a soft round backdrop: shoulders in the coat's colour, a head, hair, eyes and mouth.
CentreShader Portrait(const SFace& face) {
    // Shapes are tested from front to back and the first hit decides the pixel, so the order of
    // the tests is the order of the layers.
    return [face](float x, float y, float w, float h) -> uint32_t {
        const float cx = w / 2.0f;
        const float headY = h * 0.38f, headR = w * 0.26f;
        // Tested before the head, so the coat covers the tip of the chin: at 200 x 240 the coat's
        // top is at y = 151.2 and the head ends at 153.6.
        if (Ellipse(x, y, cx, h * 1.05f, w * 0.48f, h * 0.42f) < 1.0f) return face.coat;
        if (Ellipse(x, y, cx, headY, headR, headR * 1.2f) < 1.0f) {
            if (y < headY - headR * 0.55f) return face.hair;
            const float eyeY = headY - headR * 0.1f;
            for (float side : {-1.0f, 1.0f})
                if (Ellipse(x, y, cx + side * headR * 0.4f, eyeY, headR * 0.11f, headR * 0.14f) < 1.0f)
                    return 0xFF201810u;
            const float mouthX = (x - cx) / (headR * 0.45f);
            const float mouthY = headY + headR * 0.45f - face.smile * headR * 0.25f * (1.0f - mouthX * mouthX);
            if (std::fabs(mouthX) < 1.0f && std::fabs(y - mouthY) < headR * 0.06f) return 0xFF702020u;
            return face.skin;
        }
        // The larger ellipse is reached only by pixels outside the head, so it shows as hair
        // around the face. The limit on y ends it a little below the eyes.
        if (Ellipse(x, y, cx, headY, headR * 1.25f, headR * 1.5f) < 1.0f && y < headY + headR * 0.2f) return face.hair;
        return 0;
    };
}

}  // namespace

bool WriteDialogImages(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "game" / "dialog";
    bool ok = true;
    // A dark band, lighter towards its top rim.
    ok &= WriteCentredPng(dir / "backdrop.png", 1024, 230, [](float, float y, float, float h) -> uint32_t {
        if (y < 4.0f) return 0xFFC8A060u;
        // Falls from about 60 at the top to 30 at the bottom. Halfway down v is 45, giving red 45,
        // green 33 and blue 22; each fits its byte, so the shifted parts never overlap.
        const uint32_t v = uint32_t(60.0f - 30.0f * y / h);
        return 0xE0000000u | v << 16 | (v * 3 / 4) << 8 | v / 2;
    });
    // A light bubble with rounded corners and a dark rim.
    ok &= WriteCentredPng(dir / "bubble.png", 440, 110, [](float x, float y, float w, float h) -> uint32_t {
        const float r = 18.0f;
        // qx and qy tell how far the pixel lies beyond an inner box 18 pixels smaller on each
        // side, and are 0 within it. Along a straight side only one of them counts, so the same d
        // gives both the sides and the round corners their rim.
        const float qx = std::fmax(std::fabs(x - w / 2.0f) - (w / 2.0f - r), 0.0f);
        const float qy = std::fmax(std::fabs(y - h / 2.0f) - (h / 2.0f - r), 0.0f);
        const float d = std::sqrt(qx * qx + qy * qy);
        if (d > r) return 0;
        return d > r - 3.0f ? 0xFF503820u : 0xF8FFF4DCu;
    });
    ok &= WriteCentredPng(dir / "hero.png", 200, 240, Portrait({0xFFF0C8A0u, 0xFF603818u, 0xFF3860A0u, 0.0f}));
    ok &= WriteCentredPng(dir / "hero_glad.png", 200, 240, Portrait({0xFFF0C8A0u, 0xFF603818u, 0xFF3860A0u, 1.0f}));
    ok &= WriteCentredPng(dir / "companion.png", 200, 240, Portrait({0xFFD8B090u, 0xFFE0D8C0u, 0xFF408040u, 0.6f}));
    ok &= WriteCentredPng(dir / "master.png", 200, 240, Portrait({0xFFE8C0A0u, 0xFF808080u, 0xFF804020u, -0.5f}));
    return ok;
}
