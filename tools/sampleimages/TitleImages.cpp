// The title's pictures: a night sky over a dark hill, white forks that flash additively, a round
// emblem, two colours of lights and a leaf that turns about its stem over ten frames.
#include "TitleImages.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "../shadedimage/ShadedImage.h"

namespace {

// Also the divisor of the turn in Leaf, so frame 10 completes the circle and frame 5 shows the
// leaf half way round.
constexpr int kLeafFrames = 10;
constexpr int kLeafSize = 48;

uint32_t Backdrop(int x, int y, int w, int h) {
    const float fy = float(y) / float(h - 1);
    // The crest runs through one and a half waves across the width, between 0.66 and 0.78 of the
    // height; rows below it are hill.
    const float hill = 0.72f + 0.06f * std::sin(float(x) / float(w) * 6.2831853f * 1.5f);
    if (fy > hill) return 0xFF101810u;
    const int blue = 40 + int(80.0f * fy);
    const int green = 10 + int(30.0f * fy);
    return 0xFF000000u | uint32_t(8) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

// A jagged white fork down the middle, fading at its sides.
uint32_t Lightning(int x, int y, int w, int h) {
    // The two sines sway the fork by at most 16 pixels, so in a 40-pixel image its centre stays
    // between 4 and 36.
    const float centre = w / 2.0f + 10.0f * std::sin(y * 0.21f) + 6.0f * std::sin(y * 0.57f);
    const float d = std::fabs(x + 0.5f - centre);
    // Half the solid core's width: 3 pixels at the top, tapering towards nothing at the bottom.
    const float width = 3.0f * (1.0f - float(y) / float(h));
    if (d > width + 4.0f) return 0;
    // Alpha falls to zero over the 4 pixels beyond the core. Half way down, width is 1.5, so a
    // pixel 3.5 from the centre gets 0.5. The return above keeps this from going negative.
    const float a = d <= width ? 1.0f : 1.0f - (d - width) / 4.0f;
    return uint32_t(std::lround(255.0f * a)) << 24 | 0x00E8F0FFu;
}

uint32_t SkyFlash(int, int y, int, int h) {
    const float a = 0.6f * (1.0f - float(y) / float(h));
    return uint32_t(std::lround(255.0f * a)) << 24 | 0x00C0D0FFu;
}

uint32_t Emblem(int x, int y, int w, int h) {
    const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
    const float outer = w / 2.0f - 1.0f;
    if (r > outer) return 0;
    if (r > outer - 6.0f) return 0xFF6A4A10u;
    // A crescent moon on a gold disc.
    const float mx = dx + 10.0f, my = dy + 6.0f;
    // The moon is a disc of radius 40 minus one of radius 34 centred 10 left and 6 up, which
    // leaves the crescent at the lower right.
    if (r < outer - 20.0f && std::sqrt(dx * dx + dy * dy) < 40.0f && std::sqrt(mx * mx + my * my) > 34.0f)
        return 0xFFF4F0D0u;
    return y < h / 2 ? 0xFFE0B040u : 0xFFC89830u;
}

Shader Light(uint32_t colour) {
    // Captured by value, because the shader outlives this call.
    return [colour](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / (w / 2.0f);
        if (r >= 1.0f) return 0;
        // Solid out to 0.4 of the radius, then a straight fade: 0.7 gives about half.
        const float a = r < 0.4f ? 1.0f : (1.0f - r) / 0.6f;
        return uint32_t(std::lround(255.0f * a)) << 24 | (colour & 0x00FFFFFFu);
    };
}

// Frame n: the leaf's width shrinks with the cosine of its turn, so it seems to spin on its stem.
uint32_t Leaf(int frame, int x, int y, int w, int h) {
    const float turn = std::cos(float(frame) / float(kLeafFrames) * 6.2831853f);
    // The floor keeps a sliver visible if a frame falls edge-on.
    const float half = std::fmax(std::fabs(turn), 0.12f) * (w / 2.0f - 4.0f);
    const float fy = (y + 0.5f) / float(h);
    const float profile = half * std::sin(fy * 3.1415927f);
    const float dx = std::fabs(x + 0.5f - w / 2.0f);
    // Tested before the outline, which narrows to almost nothing here and would cut the stem away.
    if (dx <= 1.0f && fy > 0.85f) return 0xFF5A3A10u;
    if (dx > profile) return 0;
    if (dx < 1.0f) return 0xFF2E5010u;
    // A negative cosine, frames 3 to 7, shows the darker back.
    return turn >= 0.0f ? 0xFFB06A18u : 0xFF8A4E10u;
}

}  // namespace

bool WriteTitleImages(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "title";
    std::error_code error;
    std::filesystem::create_directories(dir / "leaf", error);
    std::filesystem::create_directories(folder / "effects", error);
    bool ok = true;
    // &= still calls WritePng after a failure, so one bad file doesn't stop the rest.
    ok &= WritePng(dir / "background.png", 128, 96, Backdrop);
    ok &= WritePng(dir / "lightning.png", 40, 300, Lightning);
    ok &= WritePng(dir / "sky_flash.png", 8, 64, SkyFlash);
    ok &= WritePng(dir / "emblem.png", 128, 128, Emblem);
    ok &= WritePng(dir / "blue_light.png", 20, 20, Light(0xFF60A0FFu));
    ok &= WritePng(dir / "yellow_light.png", 20, 20, Light(0xFFFFD040u));
    for (int frame = 1; frame <= kLeafFrames; ++frame)
        ok &= WritePng(dir / "leaf" / (std::to_string(frame) + ".png"), kLeafSize, kLeafSize,
                       [frame](int x, int y, int w, int h) { return Leaf(frame, x, y, w, h); });
    // Each 48-pixel cell is shaded as its own image: x = 100 becomes frame 3, column 4.
    ok &= WritePng(dir / "leaf.png", kLeafSize * kLeafFrames, kLeafSize, [](int x, int y, int, int h) {
        return Leaf(x / kLeafSize + 1, x % kLeafSize, y, kLeafSize, h);
    });
    ok &= WritePng(folder / "effects" / "mask_transparent.png", 4, 4, [](int, int, int, int) -> uint32_t { return 0; });
    return ok;
}
