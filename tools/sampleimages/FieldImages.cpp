/*
 * Computes the playing field's pictures pixel by pixel from formulas and writes them as PNG files,
 * or as JPEG for the large grounds. Small tables pair file names with colours; Pile and Ring turn
 * a colour into a shader, and Write passes that shader on to the shared PNG writer. The grounds
 * instead blend three layers of noise. Each result is folded into one flag without stopping, so a
 * failed picture does not keep the later ones from being tried, and the return value is true only
 * if all succeeded.
 */
#include "FieldImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../shadedimage/ShadedImage.h"

namespace {

using PointShader = std::function<uint32_t(float x, float y)>;  // 0xAARRGGBB at a pixel centre

// Drops the picture's size from the shader's arguments, so a PointShader has to hold its measures
// as constants, as Pile does, or capture them, as Ring does.
bool Write(const std::filesystem::path& path, int w, int h, const PointShader& shade) {
    return WriteCentredPng(path, w, h, [&](float x, float y, float, float) { return shade(x, y); });
}

// Multiplies each channel and caps it at 255, so brightening cannot spill into the next channel.
// The given alpha is ignored and the result is opaque, which lets the tables below hold plain RGB.
// The factor must not be negative.
uint32_t Scale(uint32_t rgb, float f) {
    const auto channel = [&](int shift) { return uint32_t(std::fmin(255.0f, float((rgb >> shift) & 0xFF) * f)); };
    return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// A mound on a flat base: lit from the upper left, with a dark rim; the night set is dimmer
// and bluer.
PointShader Pile(uint32_t rgb, bool night) {
    return [rgb, night](float x, float y) -> uint32_t {
        // The constants suit the 64 x 56 pictures. The ellipse alone would reach down to y = 60;
        // the cut at 52 makes the flat base.
        const float dx = (x - 32.0f) / 28.0f, dy = (y - 40.0f) / 20.0f;
        const float r = dx * dx + dy * dy;
        if (r > 1.0f || y > 52.0f) return 0;
        // Light falls along the diagonal: 1.15 where dx + dy is -1, 0.925 at the centre and 0.7
        // where the sum is 1.
        const float light = 1.15f - 0.45f * (dx + dy + 1.0f) / 2.0f;
        uint32_t c = Scale(rgb, r > 0.8f || y > 50.0f ? 0.45f : light);
        // Red and green are dimmed to 60 percent while blue is replaced by its undimmed value plus
        // 40. A grey of 144 becomes 86, 86, 184. The cap at 255 keeps the sum from carrying into
        // green.
        if (night) c = (Scale(c & 0xFFFFFF, 0.6f) & 0xFFFFFF00u) | std::min(255u, (c & 0xFF) + 40u) | 0xFF000000u;
        return c;
    };
}

// A flat elliptic ring a field object stands in.
PointShader Ring(uint32_t rgb, float w, float h) {
    return [rgb, w, h](float x, float y) -> uint32_t {
        // Each axis is scaled by its own half size, so the band is wider at the sides than above
        // and below: about 14 and 7 pixels at 128 x 64. The colour must leave its top byte empty,
        // as the alpha is merged in with an OR.
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        const float r = std::sqrt(dx * dx + dy * dy);
        return r > 0.78f && r <= 1.0f ? (0xE0000000u | rgb) : 0;
    };
}

}  // namespace

bool WriteFieldImages(const std::filesystem::path& folder) {
    struct SPile {
        const char* file;
        uint32_t rgb;
    };
    const SPile piles[] = {{"berry.png", 0x8A2050}, {"feather.png", 0xE0E0F0}, {"food.png", 0xD09040},
                           {"gold.png", 0xF0C020},  {"iron.png", 0x7080A0},    {"mushroom.png", 0xC06040},
                           {"scarecrow_suit.png", 0x907040}, {"spring.png", 0x40A0E0}, {"stone.png", 0x909090},
                           {"wood.png", 0x8A5A2A}};
    bool ok = true;
    // The set's name is both the folder and, by its first letter, the switch to the night colours.
    for (const char* set : {"night", "day"})
        for (const SPile& pile : piles)
            ok &= Write(folder / "elements" / set / "resources" / pile.file, 64, 56, Pile(pile.rgb, set[0] == 'n'));
    // Drawn for the day set only, whatever the level's skin.
    ok &= Write(folder / "elements/day/resources/lightning.png", 64, 56, Pile(0xA0E0FF, false));
    ok &= Write(folder / "elements/day/resources/sand.png", 64, 56, Pile(0xE0C890, false));

    const struct {
        const char* colour;
        uint32_t rgb;
    } selectors[] = {{"red", 0xE03030}, {"orange", 0xF09020}, {"green", 0x40D040}};
    for (const auto& s : selectors) {
        ok &= Write(folder / "hud" / (std::string("selector_") + s.colour + ".png"), 128, 64, Ring(s.rgb, 128, 64));
        ok &= Write(folder / "hud" / (std::string("selector_small_") + s.colour + ".png"), 80, 40, Ring(s.rgb, 80, 40));
    }

    ok &= Write(folder / "hud/progress_base.png", 64, 10, [](float x, float y) -> uint32_t {
        return x < 1 || y < 1 || x > 63 || y > 9 ? 0xFF202020u : 0xC0404040u;
    });
    ok &= Write(folder / "hud/progress_fill.png", 60, 6, [](float x, float) -> uint32_t {
        return 0xFF30A030u | uint32_t(120 + 100 * x / 60) << 8;
    });
    // The levels' ground behind the road: a meadow of soft patches and grass tufts, the night
    // one darker and bluer. Value noise on a coarse grid, so the patches are smooth.
    std::error_code made;
    // With the error_code argument the call does not throw, so a folder that cannot be made does
    // not end the function here.
    std::filesystem::create_directories(folder / "levels", made);
    const auto lattice = [](int gx, int gy, uint32_t seed) {
        return float(HashMix(uint32_t(gx) * 73856093u ^ uint32_t(gy) * 19349663u ^ seed) & 0xFFFF) / 65535.0f;
    };
    const auto noise = [&](float x, float y, float cell, uint32_t seed) {
        const float fx = x / cell, fy = y / cell;
        const int gx = int(std::floor(fx)), gy = int(std::floor(fy));
        const float tx = fx - float(gx), ty = fy - float(gy);
        // The smooth curve is flat at both ends, so cells join without a visible crease: a quarter
        // of the way across counts as 0.156, halfway as 0.5.
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const float top = lattice(gx, gy, seed) + (lattice(gx + 1, gy, seed) - lattice(gx, gy, seed)) * sx;
        const float bottom = lattice(gx, gy + 1, seed) + (lattice(gx + 1, gy + 1, seed) - lattice(gx, gy + 1, seed)) * sx;
        return top + (bottom - top) * sy;
    };
    for (const bool night : {false, true}) {
        ok &= WriteJpeg(folder / "levels" / (night ? "backdrop_night.jpg" : "backdrop_day.jpg"), 1024, 768,
                        [&](int x, int y, int, int) -> uint32_t {
                            // The weights add up to 1 and the noise lies between 0 and 1, so patch
                            // does too. Broad patches dominate, and the finest layer adds the
                            // tufts. Day and night use the same seeds, so both grounds have their
                            // patches in the same places.
                            const float patch = noise(float(x), float(y), 160.0f, 11u) * 0.6f +
                                                noise(float(x), float(y), 40.0f, 23u) * 0.3f +
                                                noise(float(x), float(y), 6.0f, 37u) * 0.1f;
                            float r = 70 + 50 * patch, g = 110 + 60 * patch, b = 45 + 25 * patch;
                            // Patch 0.5 gives 95, 140, 57.5 by day and 33, 63, 64 by night. No
                            // channel can pass 255 in either set, so the packing below needs no
                            // cap.
                            if (night) r = r * 0.35f, g = g * 0.45f, b = b * 0.6f + 30;
                            return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
                        });
    }
    return ok;
}
