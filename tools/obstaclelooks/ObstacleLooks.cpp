// Writes the sample obstacles' looks under an images folder:
//   obstaclelooks <folder>
// <folder>/elements/<skin>/obstacles/... for the looks drawn per skin ("day" and "night"),
// <folder>/elements/day/obstacles/... for the day-only ones, <folder>/elements/common/... for
// the rest, the parts the obstacle clip files name, and the plant bridges' growing frames
// (elements/common/plant_bridge/<type>/grow/<n>.png). Each image is a few soft shapes in the
// obstacle's colours; night is a darker, bluer version of day.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../shadedimage/ShadedImage.h"

namespace {

namespace fs = std::filesystem;

// Each picture is computed pixel by pixel from a shader and saved as a PNG, so no source art is
// read. The look tables pair a relative path and a size with a shader from Blob, Planks, Blades or
// Ring, and WriteAll turns each row into a file, passing the pixels through Night for the night
// skin. Bridges vary by type and frame, so WriteBridges and WritePlantBridges build theirs in
// loops instead of tables. A failed image does not stop the rest: the results are gathered into
// one flag that main turns into the exit code.
constexpr int kPlantBridgeTypes = 5;
constexpr int kGrowFrames = 6;


// Scales each channel in integers, cutting red the most and lifting blue by 30, and keeps alpha.
// For example 0xFF40583A becomes 0xFF23344C: red 64 to 35, green 88 to 52, blue 58 to 76.
uint32_t Night(uint32_t c) {
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return (a << 24) | ((r * 55 / 100) << 16) | ((g * 60 / 100) << 8) | std::min<uint32_t>(255, b * 80 / 100 + 30);
}

// A lit ellipse filling the image, lighter at its upper left.
CentreShader Blob(uint32_t colour) {
    return [colour](float x, float y, float w, float h) -> uint32_t {
        // Offsets are scaled to run from -1 to 1 on both axes, so r above 1 is outside the ellipse
        // whatever the image's proportions.
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        const float r = dx * dx + dy * dy;
        if (r > 1.0f) return 0;
        // The first term darkens towards the lower right and the second towards the rim: about
        // 0.98 at the centre, 0.90 at the upper left rim and 0.65 at the lower right one.
        const float light = 1.15f - 0.35f * (dx + dy + 2.0f) / 4.0f - 0.2f * r;
        const auto channel = [&](int shift) {
            const float v = float((colour >> shift) & 0xFF) * light;
            return uint32_t(v > 255.0f ? 255.0f : v) << shift;
        };
        // Alpha is copied unlit, so a translucent colour keeps its opacity over the whole blob.
        return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
    };
}

// Planks across the image, with dark gaps between them.
CentreShader Planks(uint32_t colour, int count, bool broken) {
    // Captures by value, because the shader is called after Planks has returned. When broken, the
    // first and last planks stay whole; with 6 planks, numbers 1 to 4 lose their middle.
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float band = h / float(count);
        const int index = int(y / band);
        // The top two pixels of each band are the gap, left fully transparent.
        if (std::fmod(y, band) < 2.0f) return 0;
        // A broken bridge misses its middle planks' centre.
        if (broken && index > 0 && index < count - 1 && std::fabs(x - w / 2) < w / 5) return 0;
        // Odd planks are darker by 16 per channel, 0x8A6A40 giving 0x7A5A30. The subtraction is on
        // the packed value, so red, green and blue must each be at least 0x10 or they borrow from
        // the next channel.
        const uint32_t shade = index % 2 ? 0x00101010u : 0;
        return colour - shade;
    };
}

// Thin upright blades, the tallest in the middle.
CentreShader Blades(uint32_t colour) {
    return [colour](float x, float y, float w, float h) -> uint32_t {
        // Blades repeat every 6 pixels, with the first 2.5 of them painted.
        const float phase = std::fmod(x, 6.0f);
        // Half a sine wave across the width: 0.55 of the height at the sides and the full height
        // in the middle. As y grows downwards, the test below makes the blades rise from the
        // bottom edge.
        const float height = h * (0.55f + 0.45f * std::sin(3.1415927f * x / w));
        return phase < 2.5f && y > h - height ? colour : 0;
    };
}

// A ring of the colour around a transparent middle.
CentreShader Ring(uint32_t colour) {
    return [colour](float x, float y, float w, float h) -> uint32_t {
        // Each axis is scaled by its own half size, so an oblong image gets an elliptical ring,
        // thicker along its longer side: at 44 by 28 about 6.6 pixels sideways and 4.2 upright.
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        const float r = std::sqrt(dx * dx + dy * dy);
        return r <= 1.0f && r > 0.7f ? colour : 0;
    };
}

// One image to write; the path is relative to the root given to WriteAll.
struct SLook {
    const char* path;
    int w, h;
    CentreShader shade;
};

// Drawn once per skin, under elements/<skin>/obstacles/.
std::vector<SLook> SkinLooks() {
    // Holds day colours only; main writes this table twice and the night set is derived from it.
    return {
        {"garlic.png", 48, 40, Blob(0xFFE8E0C8u)},
        {"prickle.png", 56, 44, Blades(0xFF3C7A30u)},
        {"pit.png", 64, 36, Blob(0xFF3A2A1Cu)},
        {"swamp/base.png", 96, 56, Blob(0xFF40583Au)},
        {"swamp/boards.png", 96, 56, Planks(0xFF8A6A40u, 5, false)},
        // The clip obstacles' parts.
        {"boulder/body.png", 64, 52, Blob(0xFF8A8680u)},
        {"boulder/chip.png", 14, 12, Blob(0xFF6A6660u)},
        {"cobble/body.png", 60, 36, Blob(0xFF9A9088u)},
        {"cobble/chip.png", 12, 10, Blob(0xFF7A7068u)},
        {"rock/body.png", 72, 60, Blob(0xFF707880u)},
        {"rock/chip.png", 14, 12, Blob(0xFF50585Eu)},
        {"dead_tree/trunk.png", 20, 72, Blob(0xFF5A4030u)},
        {"dead_tree/crown.png", 56, 40, Ring(0xFF4A3428u)},
        {"snag/body.png", 72, 24, Blob(0xFF6A4A34u)},
        {"snag/chip.png", 12, 8, Blob(0xFF8A6A4Au)},
    };
}

// These land in the same folder as the day copy of SkinLooks, so the paths of the two tables must
// stay distinct.
std::vector<SLook> DayLooks() {
    return {
        {"foottrap.png", 44, 28, Ring(0xFF707070u)},
        {"sand/base.png", 88, 52, Blob(0xFFD8C080u)},
        {"sand/planks.png", 88, 52, Planks(0xFF9A7A48u, 4, false)},
    };
}

std::vector<SLook> CommonLooks() {
    return {
        {"acid.png", 64, 40, Blob(0xD080E040u)},
        {"struchok.png", 24, 56, Blob(0xFF607A30u)},
        {"mirror/base.png", 40, 64, Blob(0xFFB8D0E8u)},
        {"mirror/over.png", 40, 64, Blob(0xFF40302Au)},
        {"search_place.png", 48, 32, Ring(0xFFE0C040u)},
        {"gold/body.png", 60, 50, Blob(0xFF8A7E60u)},
        {"gold/vein.png", 20, 14, Blob(0xFFF0C830u)},
        {"breakdown/body.png", 70, 40, Blob(0xFF786A5Au)},
        {"breakdown/beam.png", 60, 10, Blob(0xFF6A4A30u)},
        {"grass/blades.png", 64, 40, Blades(0xFF5AA040u)},
    };
}

bool WriteAll(const fs::path& root, const std::vector<SLook>& looks, bool night) {
    bool ok = true;
    for (const SLook& look : looks) {
        // The night shader holds its own copy of the day shader and recolours its result.
        // Transparent pixels skip Night, which would otherwise turn 0 into 0x0000001E through the
        // blue lift.
        const CentreShader shade = night ? CentreShader([s = look.shade](float x, float y, float w, float h) {
            const uint32_t c = s(x, y, w, h);
            return c ? Night(c) : 0u;
        })
                                   : look.shade;
        // Using &= rather than && means the write is still attempted after an earlier failure.
        ok &= WriteCentredPng(root / look.path, look.w, look.h, shade);
    }
    return ok;
}

bool WriteBridges(const fs::path& common) {
    bool ok = true;
    for (int type = 0; type < 3; ++type) {
        // Each type is a little lighter: 0x8A6A40, 0x9A7244, 0xAA7A48. The step is added to the
        // packed colour, so no channel may pass 0xFF.
        const uint32_t wood = 0xFF8A6A40u + uint32_t(type) * 0x00100804u;
        const fs::path folder = common / "bridge" / std::to_string(type);
        ok &= WriteCentredPng(folder / "broken.png", 96, 48, Planks(wood, 6, true));
        ok &= WriteCentredPng(folder / "repaired.png", 96, 48, Planks(wood, 6, false));
    }
    return ok;
}

// Each type's bed and the frames of its vine growing across it.
bool WritePlantBridges(const fs::path& common) {
    bool ok = true;
    for (int type = 0; type < kPlantBridgeTypes; ++type) {
        const fs::path folder = common / "plant_bridge" / std::to_string(type);
        // Adds 8 to red and 16 to green per type, reaching 0xFF5ACA30 for type 4 without a carry
        // between channels.
        const uint32_t leaf = 0xFF3A8A30u + uint32_t(type) * 0x00081000u;
        ok &= WriteCentredPng(folder / "bed.png", 96, 40, Blob(0xFF4A3A2Au));
        for (int frame = 0; frame < kGrowFrames; ++frame) {
            // Counting from frame + 1 makes frame 0 show a sixth of the vine, 16 of 96 pixels, and
            // the last frame all of it.
            const float grown = float(frame + 1) / float(kGrowFrames);
            ok &= WriteCentredPng(folder / "grow" / (std::to_string(frame) + ".png"), 96, 40,
                        [=](float x, float y, float w, float h) -> uint32_t {
                            if (x > w * grown) return 0;
                            // At height 40 the vine's middle swings 8 pixels either side of 20.
                            // The curve does not depend on the frame, so successive frames only
                            // uncover more of the same vine; the type shifts its phase.
                            const float wave = h / 2 + std::sin(x / 7.0f + float(type)) * h / 5;
                            return std::fabs(y - wave) < 4.0f ? leaf : 0u;
                        });
        }
    }
    return ok;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 if any image failed and 0 when all were written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: obstaclelooks <images folder>\n");
        return 2;
    }
    const fs::path elements = fs::path(argv[1]) / "elements";
    bool ok = WriteAll(elements / "day" / "obstacles", SkinLooks(), false);
    ok &= WriteAll(elements / "night" / "obstacles", SkinLooks(), true);
    ok &= WriteAll(elements / "day" / "obstacles", DayLooks(), false);
    ok &= WriteAll(elements / "common", CommonLooks(), false);
    ok &= WriteBridges(elements / "common");
    ok &= WritePlantBridges(elements / "common");
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the obstacle looks into %s\n", argv[1]);
    return 1;
}
