// Pictures told apart at a glance: each file its own hue, numbered by stripes or dots.
#include "ExtraImages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// Turns a position on the colour wheel into an opaque colour; whole turns are dropped, so 0 and 1
// give the same red. Each channel follows the same ramp from a different offset and stays between
// 50 and 240. For 0 turns red gets v = 1 and the others 0, which makes 0xFFF03232.
uint32_t Hue(float turns) {
    const float h = (turns - std::floor(turns)) * 6.0f;
    const auto channel = [h](float offset) {
        const float k = std::fmod(offset + h, 6.0f);
        const float v = 1.0f - std::fmax(0.0f, std::fmin(std::fmin(k, 4.0f - k), 1.0f));
        return uint32_t(std::lround(50.0f + 190.0f * v));
    };
    return 0xFF000000u | channel(5.0f) << 16 | channel(3.0f) << 8 | channel(1.0f);
}

// A framed landscape with n white marks along the top.
CentreShader Landscape(uint32_t sky, int marks) {
    return [sky, marks](float x, float y, float w, float h) -> uint32_t {
        if (x < 4 || y < 4 || x > w - 4 || y > h - 4) return 0xFF202020u;
        // Each mark takes 12 of 24 pixels, and the last condition ends the row after the given
        // count: with 3 marks they start at 0, 24 and 48, and x = 72.5 is already past the limit.
        // The frame, tested first, hides the first mark's left end.
        if (y > 10 && y < 22 && std::fmod(x, 24.0f) < 12.0f && x / 24.0f < marks) return 0xFFFFFFFFu;
        const float ridge = h * 0.62f + h * 0.08f * std::sin(x * 6.0f / w);
        return y < ridge ? sky : ShiftColour(sky, -90);
    };
}

// A round badge: a disc with a lighter middle.
CentreShader Badge(uint32_t fill) {
    return [fill](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2.0f, dy = y - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        // The radii are measured from the width alone, so the disc fits square pictures. At 96
        // pixels it ends at radius 47, has a white rim from 44 and its lighter middle within 19.2.
        if (r > w / 2.0f - 1.0f) return 0;
        if (r > w / 2.0f - 4.0f) return 0xFFFFFFFFu;
        return r < w * 0.2f ? ShiftColour(fill, 50) : fill;
    };
}

// A button face: a rounded box holding a triangle (play) or a square (stop).
CentreShader TrackFace(uint32_t fill, bool stop) {
    return [fill, stop](float x, float y, float w, float h) -> uint32_t {
        const float dx = std::fabs(x - w / 2.0f), dy = std::fabs(y - h / 2.0f);
        if (dx > w / 2.0f - 1.0f || dy > h / 2.0f - 1.0f) return 0;
        // The triangle points right: on a 40-pixel face it runs from x = 14, where it reaches 8.4
        // pixels up and down, to a tip at x = 28.
        const bool mark = stop ? dx < 7.0f && dy < 7.0f
                               : x > w / 2.0f - 6.0f && x < w / 2.0f + 8.0f && dy < (w / 2.0f + 8.0f - x) * 0.6f;
        return mark ? 0xFFFFFFFFu : fill;
    };
}

}  // namespace

bool WriteExtraImages(const std::filesystem::path& folder) {
    bool ok = true;
    const std::filesystem::path lux = folder / "lux";
    // Dividing by one more than the number of pictures keeps the last hue short of a full turn,
    // where it would repeat the hue at 0.
    for (int i = 1; i <= 4; ++i)
        ok &= WriteCentredPng(lux / "wallpapers" / "result" / ("wallpaper_" + std::to_string(i) + ".png"), 320, 200,
                              Landscape(Hue(i / 5.0f), i));
    for (int i = 1; i <= 3; ++i)
        ok &= WriteCentredPng(lux / "concepts" / "result" / ("concept_" + std::to_string(i) + ".png"), 400, 300,
                              Landscape(Hue(0.1f + i / 4.0f), i));
    const char* stickers[] = {"sticker_owl",  "sticker_lantern", "sticker_key",  "sticker_moon",
                              "sticker_boat", "sticker_bell",    "sticker_crown", "sticker_leaf"};
    // Counts from 1 because it is incremented before use. The divisors 9 and 13 are one more than
    // the lengths of the two lists, so a longer list needs a larger divisor to keep its hues
    // apart.
    int n = 0;
    for (const char* sticker : stickers)
        ok &= WriteCentredPng(lux / "stickers" / (std::string(sticker) + ".png"), 96, 96, Badge(Hue(++n / 9.0f)));
    const char* items[] = {"crates", "lamp", "map", "coin", "horn", "mask",
                           "bottle", "compass", "ring", "feather", "shell", "candle"};
    n = 0;
    for (const char* item : items)
        ok &= WriteCentredPng(lux / "collection" / ("collection_" + std::string(item) + ".png"), 80, 80,
                              Badge(Hue(0.05f + ++n / 13.0f)));
    ok &= WriteCentredPng(lux / "lock.png", 24, 24, [](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2.0f;
        // The body fills the part below 45 percent of the height; above it, only the upper half of
        // a ring is drawn as the shackle, with radii 4.3 to 7.2 at this size.
        if (y > h * 0.45f && std::fabs(dx) < w * 0.4f) return 0xFF303030u;
        const float r = std::sqrt(dx * dx + (y - h * 0.45f) * (y - h * 0.45f));
        return y <= h * 0.45f && r < w * 0.3f && r > w * 0.18f ? 0xFF303030u : 0;
    });
    // The last item reaches a full turn, which Hue wraps to 0. No item starts at 0, so all 48
    // positions still differ.
    for (int i = 1; i <= 48; ++i)
        ok &= WriteCentredPng(lux / "collectibles" / ("item_" + std::to_string(i) + ".png"), 64, 64,
                              Badge(Hue(i / 48.0f)));
    const struct {
        const char* name;
        int shift;
    } faces[] = {{"normal.png", 0}, {"over.png", 30}, {"clicked.png", -40}, {"disabled.png", 0}};
    for (const auto& face : faces) {
        // Compared as a std::string because == on two char pointers would compare addresses, not
        // text. The disabled face takes a fixed grey, so its shift is not used.
        const bool disabled = std::string(face.name) == "disabled.png";
        ok &= WriteCentredPng(folder / "hud" / "buttons" / "comics_forward" / face.name, 40, 40,
                              TrackFace(disabled ? 0xFF808080u : ShiftColour(0xFF2E7D32u, face.shift), false));
        ok &= WriteCentredPng(folder / "hud" / "buttons" / "stop" / face.name, 40, 40,
                              TrackFace(disabled ? 0xFF808080u : ShiftColour(0xFFC62828u, face.shift), true));
    }
    return ok;
}
