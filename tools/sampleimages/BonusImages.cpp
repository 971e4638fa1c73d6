// The item icons and the bonus bar, drawn from simple shapes.
#include "BonusImages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// Paints the item icons and the bonus bar's pictures from geometric tests on each pixel. Icon,
// Disc and Mark each return a shader that holds copies of its settings, and WritePng is given that
// shader with the image size. WriteToolIcons runs through the icon table, while WriteBonusImages
// draws the bar, the button faces and three looks per bonus. Both create their folders first,
// carry on after a failed image and return true only if every write succeeded.
struct SIcon {
    const char* name;
    uint32_t fill;
    uint32_t rim;
    // 0 disc, 1 box, 2 diamond.
    int shape;
};

// The name becomes part of the file name, so it must be unique in the table.
const SIcon kIcons[] = {
    {"food", 0xFFD04030u, 0xFF702018u, 0},       {"wood", 0xFFB07840u, 0xFF503018u, 0},
    {"stone", 0xFF909090u, 0xFF505050u, 1},      {"iron", 0xFF7088A0u, 0xFF304050u, 1},
    {"gold", 0xFFF0C840u, 0xFF906010u, 0},       {"berry", 0xFF8030C0u, 0xFF401060u, 0},
    {"feather", 0xFFF0F0F0u, 0xFF808080u, 2},    {"lightning", 0xFFFFF060u, 0xFFA09000u, 2},
    {"mushroom", 0xFFE0A070u, 0xFF804020u, 0},   {"sand", 0xFFE8D090u, 0xFF907040u, 1},
    {"scarecrow_suit", 0xFF60A040u, 0xFF305020u, 1}, {"spring", 0xFF60C0F0u, 0xFF206080u, 2},
    {"rope", 0xFFC0A060u, 0xFF605020u, 2},       {"drug_plants", 0xFF40C080u, 0xFF206040u, 2},
};

// The shape filling the image, a 2-pixel rim per 24 pixels of size, transparent around it.
Shader Icon(const SIcon& icon) {
    return [icon](int x, int y, int w, int h) -> uint32_t {
        // Grows with the image: 4 pixels at the 48 used for the tool icons.
        const float rim = 2.0f * w / 24.0f;
        // Taking absolute offsets from the centre folds the image into one quadrant, so one test
        // serves all four sides.
        const float dx = std::fabs(x + 0.5f - w / 2.0f), dy = std::fabs(y + 0.5f - h / 2.0f);
        const float half = w / 2.0f - 0.5f;
        // How far the pixel lies inside the edge, negative outside. The shapes differ only in how
        // they measure distance from the centre: straight line, larger axis, or sum of both axes.
        // The sum makes the diamond's rim thinner across its slanted sides, about 2.8 pixels where
        // the others have 4.
        float depth;
        if (icon.shape == 0)
            depth = half - std::sqrt(dx * dx + dy * dy);
        else if (icon.shape == 1)
            depth = half - std::fmax(dx, dy);
        else
            depth = half - (dx + dy);
        if (depth < 0.0f) return 0;
        return depth < rim ? icon.rim : icon.fill;
    };
}

// A disc of the colour; a white ring round it when ringed.
Shader Disc(uint32_t fill, uint32_t rim, bool ringed) {
    // The bands are fixed in pixels and tested from the outside in. At 36 pixels the disc ends at
    // 17.5, the white ring covers 15 to 17.5 and the rim starts at 13; without the ring the rim
    // runs out to the edge.
    return [=](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > w / 2.0f - 0.5f) return 0;
        if (ringed && r > w / 2.0f - 3.0f) return 0xFFFFFFFFu;
        return r > w / 2.0f - 5.0f ? rim : fill;
    };
}

// The mark of a bonus on a disc: 0 an arrow (walking), 1 a hammer head (work), 2 an hourglass
// (the clock), light on the disc's colour.
Shader Mark(int bonus, uint32_t disc, uint32_t mark) {
    return [=](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > w / 2.0f - 0.5f) return 0;
        // The marks are laid out for a 28-pixel image, where s is 1, and scale from there.
        const float s = w / 28.0f;
        bool on = false;
        // A shaft from -8 to 2, then a head whose half height shrinks from 7 at dx = 2 to nothing
        // at dx = 9.
        if (bonus == 0) on = (std::fabs(dy) < 2.5f * s && dx > -8.0f * s && dx < 2.0f * s) ||
                             (dx >= 2.0f * s && dx < 9.0f * s && std::fabs(dy) < 9.0f * s - dx);
        // The handle hangs below the head, as negative dy is the upper half.
        if (bonus == 1) on = (std::fabs(dx) < 2.0f * s && dy > -3.0f * s && dy < 9.0f * s) ||
                             (std::fabs(dx) < 8.0f * s && dy > -8.0f * s && dy < -3.0f * s);
        // The half width grows with the distance from the middle row: 1 at the waist, about 8 at
        // the ends.
        if (bonus == 2) on = std::fabs(dy) < 9.0f * s && std::fabs(dx) < std::fabs(dy) * 0.8f + 1.0f * s;
        return on ? mark : disc;
    };
}

}  // namespace

bool WriteToolIcons(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "tools");
    bool ok = true;
    for (const SIcon& icon : kIcons) {
        ok &= WritePng(folder / "tools" / (std::string(icon.name) + "_big.png"), 48, 48, Icon(icon));
    }
    return ok;
}

bool WriteBonusImages(const std::filesystem::path& folder) {
    const std::filesystem::path bonus = folder / "bonus";
    std::filesystem::create_directories(bonus / "button");
    bool ok = true;
    // The four corner pixels are cleared to round the bar, and the border is 2 pixels thick around
    // a translucent inside.
    ok &= WritePng(bonus / "bar_base.png", 320, 14, [](int x, int y, int w, int h) -> uint32_t {
        if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) return 0;
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF302010u : 0xC0403830u;
    });
    // 316 by 10 is the size of the base's inside, 320 by 14 less the border on each side.
    ok &= WritePng(bonus / "bar_fill.png", 316, 10, [](int, int y, int, int h) -> uint32_t {
        // Runs from 200 in the top row to 120 in the bottom one. The division needs a height of at
        // least 2.
        const uint32_t shade = uint32_t(200 - 80 * y / (h - 1));
        return 0xFF000000u | shade << 16 | (shade * 3 / 4) << 8 | 40u;
    });
    const struct {
        const char* face;
        uint32_t fill;
        bool ringed;
    } faces[] = {{"normal", 0xFF504030u, false}, {"over", 0xFF706050u, true},
                 {"clicked", 0xFF302418u, true}, {"disabled", 0xFF404040u, false}};
    for (const auto& face : faces)
        ok &= WritePng(bonus / "button" / (std::string(face.face) + ".png"), 36, 36, Disc(face.fill, 0xFF201810u, face.ringed));
    // Indexed by bonus number, in step with the marks that Mark draws.
    const uint32_t colours[] = {0xFF40A0E0u, 0xFFE08030u, 0xFF60C060u};
    // The three looks of a bonus share one outline, so the fill lies exactly over the charging
    // look. The fill keeps the bonus colour but swaps its alpha, 0xFF40A0E0 becoming 0xA040A0E0.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "bonus_" + std::to_string(i);
        ok &= WritePng(bonus / (name + "_ready.png"), 28, 28, Mark(i, colours[i], 0xFFFFFFFFu));
        ok &= WritePng(bonus / (name + "_charging.png"), 28, 28, Mark(i, 0xFF505050u, 0xFF909090u));
        // Drawn over the charging look and cropped from the bottom as the bonus charges.
        ok &= WritePng(bonus / (name + "_fill.png"), 28, 28, Mark(i, (colours[i] & 0x00FFFFFFu) | 0xA0000000u, 0xC0FFFFFFu));
    }
    return ok;
}
