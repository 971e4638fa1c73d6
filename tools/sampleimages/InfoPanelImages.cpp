// The info panel's backdrop and item icons and the quest and help marks, drawn from simple shapes.
#include "InfoPanelImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// Draws the small info panel pictures pixel by pixel: each shader takes a pixel and the image size
// and returns its colour with alpha in the top byte, 0 meaning transparent. Shapes are tested at
// pixel centres, hence the half-pixel offsets, and round ones measure from the image's middle.
// Shared shader builders cover the plain icons, inline lambdas the rest. The writer makes the
// folders first, then passes each shader with a size and path to WritePng.
float Distance(int x, int y, int w, int h) {
    const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
    return std::sqrt(dx * dx + dy * dy);
}

// A disc with a darker rim and a light spot at its upper left, transparent around it.
Shader Gem(uint32_t fill, uint32_t rim) {
    return [fill, rim](int x, int y, int w, int h) -> uint32_t {
        const float r = Distance(x, y, w, h);
        if (r > w / 2.0f - 0.5f) return 0;
        if (r > w / 2.0f - 2.5f) return rim;
        // At 24 px the spot sits at (8.4, 8.4) with a radius of about 3.8, since 24 * 24 / 40 =
        // 14.4 is compared with a squared distance.
        const float sx = x + 0.5f - w * 0.35f, sy = y + 0.5f - h * 0.35f;
        return sx * sx + sy * sy < w * w / 40.0f ? 0xFFFFFFF0u : fill;
    };
}

// A square with cut corners and a darker rim.
Shader Block(uint32_t fill, uint32_t rim) {
    return [fill, rim](int x, int y, int w, int h) -> uint32_t {
        // Folding to the nearest edge lets one test serve all four corners.
        const int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
        if (cx + cy < 3) return 0;
        // The sum test carries the rim along the cut: (2, 2) is past both 2-pixel edges, yet 2 + 2
        // < 5 keeps it dark.
        return cx < 2 || cy < 2 || cx + cy < 5 ? rim : fill;
    };
}

struct SIcon {
    const char* name;
    Shader shade;
};

}  // namespace

bool WriteInfoPanelImages(const std::filesystem::path& folder) {
    // This overload throws when a folder can't be made, so that failure doesn't come back as
    // false.
    for (const char* sub : {"tools", "quest_mark", "help_mark"}) std::filesystem::create_directories(folder / "hud" / sub);
    // Gathered with &=, which doesn't short-circuit: after a failed write the later images are
    // still tried, and the result stays false.
    bool ok = true;
    // Dark translucent inside, a light 3-pixel frame with rounded corners; the centre lines stretch.
    ok &= WritePng(folder / "hud" / "info_panel.png", 25, 25, [](int x, int y, int w, int h) -> uint32_t {
        const int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
        if (cx < 6 && cy < 6) {
            // The arc's centre lies 6 pixels in from both edges. Pixel (0, 0) is 7.8 away and
            // stays clear, (2, 2) is 4.9 away and gets the frame colour.
            const float dx = 6.0f - cx - 0.5f, dy = 6.0f - cy - 0.5f, r = std::sqrt(dx * dx + dy * dy);
            if (r > 6.0f) return 0;
            if (r > 3.5f) return 0xFFD8C090u;
            return 0xE0201810u;
        }
        return cx < 3 || cy < 3 ? 0xFFD8C090u : 0xE0201810u;
    });
    const SIcon icons[] = {
        {"food", Gem(0xFFD04030u, 0xFF702018u)},
        {"wood", [](int x, int y, int w, int h) -> uint32_t {
             const float r = Distance(x, y, w, h);
             if (r > w / 2.0f - 0.5f) return 0;
             if (r > w / 2.0f - 2.5f) return 0xFF503018u;
             // Whole distances 0 and 1 are light, 2 and 3 dark, and so on, giving 2-pixel growth
             // rings.
             return int(r) % 4 < 2 ? 0xFFC08850u : 0xFFA07038u;
         }},
        {"stone", Block(0xFF9A9A9Au, 0xFF505050u)},
        {"iron", Block(0xFF7890A8u, 0xFF304050u)},
        {"gold", Gem(0xFFF0C840u, 0xFF906010u)},
        {"berry", Gem(0xFF8040C0u, 0xFF402060u)},
        {"berry_2", Gem(0xFF4060D0u, 0xFF203068u)},
        {"mushroom", [](int x, int y, int w, int h) -> uint32_t {
             // A red cap over a pale stem.
             const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h * 0.45f;
             // The factor 2.2 flattens the cap: at 24 px it reaches 11 pixels sideways but only
             // about 7.4 up.
             if (dy < 0.0f && dx * dx + dy * dy * 2.2f < (w / 2.0f - 1) * (w / 2.0f - 1)) return 0xFFC83028u;
             return dy >= 0.0f && std::fabs(dx) < w / 6.0f && y < h - 1 ? 0xFFF0E8D0u : 0u;
         }},
        {"feather", [](int x, int y, int w, int h) -> uint32_t {
             // A slanted leaf shape.
             const float u = (x + 0.5f - w / 2.0f + y + 0.5f - h / 2.0f) / 2.0f;
             // u runs along the falling diagonal and v across it. Both are halved, so the limits
             // 10 and 3 in the ellipse below span about 14 and 4 pixels.
             const float v = (x + 0.5f - w / 2.0f - (y + 0.5f - h / 2.0f)) / 2.0f;
             return u * u / 100.0f + v * v / 9.0f < 1.0f ? (std::fabs(v) < 0.8f ? 0xFF808890u : 0xFFE8ECF0u) : 0u;
         }},
        {"rope", [](int x, int y, int w, int h) -> uint32_t {
             const float r = Distance(x, y, w, h);
             if (r > w / 2.0f - 1.0f || r < w / 2.0f - 6.0f) return 0;
             return (x + y) % 4 < 2 ? 0xFFC8A060u : 0xFF8C6830u;
         }},
        {"lightning", Gem(0xFFF0F060u, 0xFF808020u)},
        {"sand", Block(0xFFE0C888u, 0xFF907848u)},
        {"spring", Gem(0xFF60B0F0u, 0xFF205080u)},
        {"scarecrow_suit", Block(0xFF907040u, 0xFF403018u)},
        {"drug_plants", Gem(0xFF50B050u, 0xFF205020u)},
    };
    for (const SIcon& icon : icons) ok &= WritePng(folder / "hud" / "tools" / (std::string(icon.name) + ".png"), 24, 24, icon.shade);

    // The quest mark: a "!" on a shield, grey while waiting, gold once ready.
    const auto mark = [](uint32_t fill, uint32_t rim) -> Shader {
        return [fill, rim](int x, int y, int w, int h) -> uint32_t {
            const float cx = x + 0.5f - w / 2.0f;
            // Full width down to 55% of the height, then narrowing to zero at the last row. At 24
            // x 32, row 17 has a half width of 11 and row 24 about 5.3.
            const float half = y < h * 0.55f ? w / 2.0f - 1.0f : (w / 2.0f - 1.0f) * (h - 1 - y) / (h * 0.45f);
            if (std::fabs(cx) > half) return 0;
            const bool bar = std::fabs(cx) < 2.5f && y > h * 0.15f && y < h * 0.55f;
            const bool dot = std::fabs(cx) < 2.5f && y > h * 0.62f && y < h * 0.72f;
            // Tested before the rim and fill so that the sign stays on top.
            if (bar || dot) return 0xFFFFFFFFu;
            return std::fabs(cx) > half - 2.0f || y < 2 ? rim : fill;
        };
    };
    ok &= WritePng(folder / "hud" / "quest_mark" / "waiting.png", 24, 32, mark(0xFF7C8088u, 0xFF383C44u));
    ok &= WritePng(folder / "hud" / "quest_mark" / "ready.png", 24, 32, mark(0xFFF0B830u, 0xFF805010u));

    // The help mark: a soft round glow and a downward arrow.
    ok &= WritePng(folder / "hud" / "help_mark" / "glow.png", 48, 48, [](int x, int y, int w, int h) -> uint32_t {
        const float r = Distance(x, y, w, h) / (w / 2.0f);
        // Needed before the square below, which would grow again past the rim and light the
        // corners.
        if (r >= 1.0f) return 0;
        // Only alpha fades: 160 in the middle, 40 halfway out.
        return uint32_t(std::lround(160.0f * (1.0f - r) * (1.0f - r))) << 24 | 0x00FFF0A0u;
    });
    ok &= WritePng(folder / "hud" / "help_mark" / "arrow.png", 24, 32, [](int x, int y, int w, int h) -> uint32_t {
        const float cx = std::fabs(x + 0.5f - w / 2.0f);
        const int head = h / 2;
        const bool shaft = y < head && cx < w / 6.0f;
        // The half width shrinks from 12 at row 16 to 0.75 at row 31, so the point ends two pixels
        // wide.
        const bool tip = y >= head && cx < (h - y) * (w / 2.0f) / (h - head);
        if (!shaft && !tip) return 0;
        // The outline is measured inward from whichever part holds the pixel; the last rows of the
        // tip are too narrow for any fill.
        const bool rim = tip ? cx > (h - y) * (w / 2.0f) / (h - head) - 2.0f : cx > w / 6.0f - 2.0f;
        return rim ? 0xFF206020u : 0xFF60E060u;
    });
    return ok;
}
