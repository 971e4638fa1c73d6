// The strategy guide's pictures: a small map sketch per level, told apart by its colours and by
// the level's number of road marks, and the guide's own link buttons and scroll bars.
#include "GuideImages.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>


#include "../shadedimage/ShadedImage.h"

namespace {

// The level counts set how many files are written and must agree with the ranges the header
// promises.
constexpr int kStandardLevels = 45;
constexpr int kLuxLevels = 15;
constexpr int kPictureW = 360, kPictureH = 200;

// Grass (or, for lux, dusk) under a winding road with one mark per level, up to twelve.
Shader LevelSketch(int level, bool lux) {
    // Marks are tested before the road and the road before the ground, so each lies on top of the
    // next.
    return [level, lux](int x, int y, int w, int h) -> uint32_t {
        if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) return 0xFF403020u;
        // The level shifts the wave sideways, so neighbouring levels get different bends. At 200
        // pixels high the road stays between y = 80 and 140, well inside the frame.
        const float road = h * 0.55f + 30.0f * std::sin(x * 0.03f + level * 0.7f);
        const float d = std::fabs(y - road);
        // From level 12 on the number of marks no longer grows, and only the road's bends and the
        // checks' phase still vary with the level.
        const int marks = level > 12 ? 12 : level;
        for (int i = 0; i < marks; ++i) {
            // Spaces the marks evenly with a gap at both ends: three marks on 360 pixels sit at
            // 90, 180 and 270.
            const float mx = w * (i + 1.0f) / (marks + 1.0f);
            // The road's own formula taken at the mark's x, which centres the mark on the road;
            // change the two together.
            const float my = h * 0.55f + 30.0f * std::sin(mx * 0.03f + level * 0.7f);
            if (std::fabs(x - mx) < 5.0f && std::fabs(y - my) < 5.0f) return 0xFFE03020u;
        }
        if (d < 7.0f) return 0xFFC8B080u;
        const uint32_t ground = lux ? 0xFF384878u : 0xFF4C8A3Cu;
        // Integer division makes squares of 24 pixels, and adding the level swaps the two shades
        // between odd and even levels.
        return (x / 24 + y / 24 + level) % 2 ? ground : ShiftColour(ground, 18);
    };
}

// A 2-pixel rim around two flat halves, the upper one shifted by 20 to look raised.
Shader LinkFace(uint32_t fill) {
    return [fill](int x, int y, int w, int h) -> uint32_t {
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return 0xFF203040u;
        return y < h / 2 ? ShiftColour(fill, 20) : fill;
    };
}

}  // namespace

bool WriteGuideImages(const std::filesystem::path& folder) {
    const std::filesystem::path sg = folder / "lux" / "sg";
    // Each call also makes the missing parents, so lux/sg/ exists before the scroll bar pictures
    // are written straight into it.
    std::filesystem::create_directories(sg / "strategy" / "tarn");
    std::filesystem::create_directories(sg / "strategy" / "lux");
    std::filesystem::create_directories(sg / "link");
    bool ok = true;
    for (int n = 1; n <= kStandardLevels; ++n)
        ok &= WriteJpeg(sg / "strategy" / "tarn" / (std::to_string(n) + ".jpg"), kPictureW, kPictureH,
                        LevelSketch(n, false), 90);
    for (int n = 1; n <= kLuxLevels; ++n)
        ok &= WriteJpeg(sg / "strategy" / "lux" / (std::to_string(n) + ".jpg"), kPictureW, kPictureH,
                        LevelSketch(n, true), 90);
    // Each face has its own full colour instead of a shift from a common one, so a face can be
    // changed without touching the others.
    const struct {
        const char* name;
        uint32_t fill;
    } faces[] = {{"normal.png", 0xFF3A6EA8u}, {"over.png", 0xFF4C86C4u}, {"clicked.png", 0xFF284E7Cu},
                 {"disabled.png", 0xFFB08A30u}};
    for (const auto& face : faces) ok &= WritePng(sg / "link" / face.name, 180, 30, LinkFace(face.fill));
    ok &= WritePng(sg / "slider_base.png", 600, 12, [](int, int y, int, int h) -> uint32_t {
        return y == 0 || y == h - 1 ? 0xFF202830u : 0xFF687888u;
    });
    // The scroll thumb, stretched as a nine-slice: a 2-pixel rim around a light middle.
    std::filesystem::create_directories(sg / "thumb");
    const struct {
        const char* name;
        uint32_t fill;
    } thumbs[] = {{"normal.png", 0xFFC0C8D0u}, {"over.png", 0xFFE0E8F0u}, {"clicked.png", 0xFF98A0A8u},
                  {"disabled.png", 0xFF808080u}};
    // The fill is copied into the shader by the capture, as thumb itself is a new reference on
    // each pass.
    for (const auto& thumb : thumbs)
        ok &= WritePng(sg / "thumb" / thumb.name, 12, 12, [fill = thumb.fill](int x, int y, int w, int h) -> uint32_t {
            // Clears only the four corner pixels, which rounds the thumb slightly.
            if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) return 0;
            return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF303840u : fill;
        });
    // Alpha is 0 in every pixel, so the fill draws nothing and the base stays visible along its
    // whole length.
    ok &= WritePng(sg / "slider_fill.png", 600, 12, [](int, int, int, int) -> uint32_t { return 0x00000000u; });
    return ok;
}
