// The crafting panel's and window's frames and buttons, drawn from rounded boxes.
#include "CraftImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

const char* const kFaces[4] = {"normal", "over", "clicked", "disabled"};
// Indexed together with kFaces: a button face is its file name plus the brightness step at the
// same index. Disabled has step 0 because it is greyed instead of shifted, so index 3 is tested
// for by number below; keep it last.
constexpr int kFaceStep[4] = {0, 28, -28, 0};

// A box with rounded corners of the radius, a rim of the rim colour and a fill that darkens
// a little towards the bottom.
Shader Box(uint32_t fill, uint32_t rim, float radius, int rimWidth) {
    return [=](int x, int y, int w, int h) -> uint32_t {
        // Clamping finds the nearest point of the inner box whose corners are the arcs' centres,
        // and d is the distance to it. With radius 14, pixel (0, 0) gives dx = dy = -13.5 and d =
        // 19.1, so it is cut away. The box must be at least twice the radius in both directions,
        // or the clamp's bounds cross.
        const float cx = std::clamp(x + 0.5f, radius, w - radius), cy = std::clamp(y + 0.5f, radius, h - radius);
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d > radius) return 0;
        // Away from the corners and sides d is 0, so the plain distances to the four sides keep
        // the rim's width from depending on the radius.
        const bool edge = d > radius - rimWidth || x < rimWidth || y < rimWidth || x >= w - rimWidth || y >= h - rimWidth;
        if (edge) return rim;
        return ShiftColour(fill, -int(24.0f * y / h));
    };
}

// The profession's colour and its mark: a drop, a hammer's cross, a needle's stripe.
constexpr uint32_t kProfessionColours[3] = {0xFF6AA060u, 0xFFB07840u, 0xFF7A70C0u};

Shader Profession(int p, int step, bool grey) {
    return [p, step, grey](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        const float outer = w / 2.0f - 0.5f;
        if (r > outer) return 0;
        uint32_t c = r > outer - 3.0f ? 0xFF302018u : kProfessionColours[p];
        bool mark = false;
        switch (p) {
            // The drop is a disc with a triangle on top. At 48 pixels the disc's radius is 8, and
            // the triangle widens from nothing at dy = -16 to a half width of 8 at the centre,
            // where it meets the disc.
            case 0: mark = r < w / 6.0f || (dy < 0 && std::fabs(dx) < (dy + w / 3.0f) / 2.0f && dy > -w / 3.0f); break;
            case 1: mark = (std::fabs(dx) < 3 || std::fabs(dy) < 3) && r < w / 3.0f; break;
            default: mark = std::fabs(dx + dy) < 3 && r < w / 3.0f; break;
        }
        if (mark) c = 0xFFFFF4E0u;
        return grey ? GreyColour(c) : ShiftColour(c, step);
    };
}

}  // namespace

bool WriteCraftImages(const std::filesystem::path& folder) {
    const std::filesystem::path craft = folder / "crafting";
    // Also makes crafting/ itself, which the three pictures below need. This form of the call
    // throws on failure, so such an error does not come back as false.
    std::filesystem::create_directories(craft / "recipe");
    bool ok = true;
    ok &= WritePng(craft / "panel.png", 320, 380, Box(0xE0302418u, 0xFFC09050u, 14.0f, 3));
    ok &= WritePng(craft / "slot.png", 40, 40, Box(0xFF4A3A2Au, 0xFF907050u, 6.0f, 2));
    ok &= WritePng(craft / "place.png", 64, 64, Box(0xFF3A3024u, 0xFFA08060u, 8.0f, 2));
    for (int f = 0; f < 4; ++f) {
        const uint32_t fill = f == 3 ? GreyColour(0xFF7A5A38u) : ShiftColour(0xFF7A5A38u, kFaceStep[f]);
        ok &= WritePng(craft / "recipe" / (std::string(kFaces[f]) + ".png"), 290, 104, Box(fill, 0xFF2A1E12u, 10.0f, 2));
    }
    for (int p = 0; p < 3; ++p) {
        const std::filesystem::path dir = craft / ("profession_" + std::to_string(p));
        std::filesystem::create_directories(dir);
        for (int f = 0; f < 4; ++f)
            ok &= WritePng(dir / (std::string(kFaces[f]) + ".png"), 48, 48, Profession(p, kFaceStep[f], f == 3));
    }
    return ok;
}
