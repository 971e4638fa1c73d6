// Writes the sample funicular's looks under an images folder:
//   funicularlooks <folder>
// <folder>/elements/common/funicular/level_0.png (the broken station: a post with a snapped
// cable), level_1.png (the mended one, the cable taut), level_1_overlay.png (the roof drawn
// above the persons) and funicular.png (the wagon). The funicular takes no skin.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "../shadedimage/ShadedImage.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWood = 0xFF7A5230u;
constexpr uint32_t kDarkWood = 0xFF4E331Cu;
constexpr uint32_t kCable = 0xFF2A2A2Eu;
constexpr uint32_t kRoof = 0xFF8C2F24u;
constexpr uint32_t kWagon = 0xFFC9A13Bu;
constexpr uint32_t kWindow = 0xFF9DC7D8u;

bool Inside(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// Distance from (x, y) to the segment a-b.
float ToSegment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0.0f ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// The station: a platform, two posts and a cable from the top of the left post down to the
// right; a broken one's cable hangs from the post in two pieces.
uint32_t Station(float x, float y, float w, float h, bool mended) {
    if (Inside(x, y, 0.05f * w, 0.8f * h, 0.95f * w, 0.9f * h)) return kDarkWood;
    if (Inside(x, y, 0.12f * w, 0.15f * h, 0.2f * w, 0.8f * h)) return kWood;
    if (Inside(x, y, 0.8f * w, 0.45f * h, 0.88f * w, 0.8f * h)) return kWood;
    if (mended) {
        if (ToSegment(x, y, 0.16f * w, 0.18f * h, 0.84f * w, 0.48f * h) < 1.5f) return kCable;
    } else {
        if (ToSegment(x, y, 0.16f * w, 0.18f * h, 0.4f * w, 0.55f * h) < 1.5f) return kCable;
        if (ToSegment(x, y, 0.84f * w, 0.48f * h, 0.7f * w, 0.75f * h) < 1.5f) return kCable;
    }
    return 0;
}

// A pointed roof over the left post, drawn above whoever stands under it.
uint32_t Roof(float x, float y, float w, float h) {
    const float centre = 0.16f * w, half = 0.14f * w, top = 0.05f * h, bottom = 0.2f * h;
    if (y < top || y >= bottom) return 0;
    const float reach = half * (y - top) / (bottom - top);
    return std::fabs(x - centre) <= reach ? kRoof : 0;
}

// A cabin hanging from its grip: a body with two windows.
uint32_t Wagon(float x, float y, float w, float h) {
    if (Inside(x, y, 0.46f * w, 0.0f, 0.54f * w, 0.25f * h)) return kCable;
    if (!Inside(x, y, 0.1f * w, 0.25f * h, 0.9f * w, 0.95f * h)) return 0;
    const bool window =
        Inside(x, y, 0.2f * w, 0.35f * h, 0.45f * w, 0.6f * h) || Inside(x, y, 0.55f * w, 0.35f * h, 0.8f * w, 0.6f * h);
    if (window) return kWindow;
    return y > 0.85f * h ? kDarkWood : kWagon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: funicularlooks <images folder>\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "elements" / "common" / "funicular";
    bool ok = WriteCentredPng(folder / "level_0.png", 192, 128,
                              [](float x, float y, float w, float h) { return Station(x, y, w, h, false); });
    ok &= WriteCentredPng(folder / "level_1.png", 192, 128,
                          [](float x, float y, float w, float h) { return Station(x, y, w, h, true); });
    ok &= WriteCentredPng(folder / "level_1_overlay.png", 192, 128, Roof);
    ok &= WriteCentredPng(folder / "funicular.png", 48, 48, Wagon);
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the funicular looks into %s\n", argv[1]);
    return 1;
}
