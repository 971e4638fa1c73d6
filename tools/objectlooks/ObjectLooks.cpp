// Writes the looks of the resource objects beyond the plain piles under an images folder:
//   objectlooks <images folder>
// elements/box/<type>/body.png and lid.png for wood, stone, iron, gold and rope (the parts of
// animations/box.xml); elements/cacao/trunk.png, crown.png and fruit.png (animations/cacao.xml);
// elements/plant/base.png and flowers.png; elements/lux/collection_day.png and
// collection_night.png; and the sticker's frames elements/lux/sticker/1.png .. 9.png, which
// the sprite animation of elements/lux/sticker.png shows.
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

// 0xAARRGGBB at a pixel centre.
using PointShader = std::function<uint32_t(float x, float y)>;

bool Write(const std::filesystem::path& path, int w, int h, const PointShader& shade) {
    return WriteCentredPng(path, w, h, [&](float x, float y, float, float) { return shade(x, y); });
}

uint32_t Scale(uint32_t rgb, float f) {
    const auto channel = [&](int shift) {
        return uint32_t(std::clamp(float((rgb >> shift) & 0xFF) * f, 0.0f, 255.0f));
    };
    return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

struct SBoxType {
    const char* word;
    uint32_t plank;  // 0xRRGGBB
    uint32_t band;
};

const SBoxType kBoxTypes[] = {
    {"wood", 0x9A6A3A, 0x5A3A1A},  {"stone", 0x8A8A86, 0x4A4A48}, {"iron", 0x6A7A8A, 0x2A3440},
    {"gold", 0xC8A030, 0x7A5A10}, {"rope", 0xB09A6A, 0x6A5030},
};

// The crate's body, 48 x 36: planks with two bands and a dark rim.
PointShader BoxBody(const SBoxType& type) {
    return [type](float x, float y) -> uint32_t {
        if (x < 1 || x > 47 || y < 1 || y > 35) return 0;
        if (x < 3 || x > 45 || y < 3 || y > 33) return Scale(type.band, 0.7f);
        if ((x > 10 && x < 14) || (x > 34 && x < 38)) return Scale(type.band, 1.0f);
        const float shade = int(y) % 8 == 0 ? 0.75f : 1.0f - 0.25f * (y / 36.0f);
        return Scale(type.plank, shade);
    };
}

// The crate's lid, 52 x 10: a lighter slab with a band at each end.
PointShader BoxLid(const SBoxType& type) {
    return [type](float x, float y) -> uint32_t {
        if (x < 1 || x > 51 || y < 1 || y > 9) return 0;
        if (x < 5 || x > 47) return Scale(type.band, 1.0f);
        return Scale(type.plank, y < 4 ? 1.2f : 1.0f);
    };
}

// The cacao tree's trunk, 16 x 48.
uint32_t Trunk(float x, float y) {
    if (x < 3 || x > 13 || y < 1) return 0;
    return Scale(0x6A4A2A, 0.8f + 0.3f * std::fabs(x - 8.0f) / 5.0f * (int(y) % 6 == 0 ? 0.5f : 1.0f));
}

// The crown, 64 x 44: three overlapping leafy blobs.
uint32_t Crown(float x, float y) {
    const bool a = InEllipse(x, y, 20, 26, 18, 15), b = InEllipse(x, y, 44, 26, 18, 15),
               c = InEllipse(x, y, 32, 17, 20, 15);
    if (!a && !b && !c) return 0;
    const float light = 1.1f - 0.4f * (y / 44.0f) - (int(x + y) % 7 == 0 ? 0.15f : 0.0f);
    return Scale(0x3A8A3A, light);
}

// A cacao pod, 14 x 20: an orange ellipse with a ridge.
uint32_t Fruit(float x, float y) {
    if (!InEllipse(x, y, 7, 10, 6, 9)) return 0;
    return Scale(0xD07A20, std::fabs(x - 7.0f) < 0.8f ? 0.7f : 1.1f - 0.3f * (y / 20.0f));
}

// The plants' base, 56 x 28: a dark soil mound with green stalks.
uint32_t PlantBase(float x, float y) {
    if (InEllipse(x, y, 28, 22, 26, 6)) return Scale(0x4A3A2A, 1.0f - 0.3f * (y - 16) / 12.0f);
    for (float stalk : {14.0f, 22.0f, 30.0f, 38.0f, 44.0f})
        if (std::fabs(x - stalk - (y - 18) * 0.15f) < 1.2f && y > 4 && y < 20) return Scale(0x3A7A2A, 1.0f);
    return 0;
}

// The flowers, 56 x 24: violet blossoms with a yellow eye.
uint32_t Flowers(float x, float y) {
    const float centres[][2] = {{13, 8}, {22, 5}, {31, 9}, {39, 5}, {45, 10}};
    for (const auto& c : centres) {
        if (InEllipse(x, y, c[0], c[1], 1.6f, 1.6f)) return 0xFFF0D040u;
        if (InEllipse(x, y, c[0], c[1], 4.5f, 4.0f)) return Scale(0xA040C0, 1.1f - 0.3f * (y - c[1] + 4) / 8.0f);
    }
    return 0;
}

// A collection item, 40 x 40: a faceted gem in a ring, warm for day, cold for night.
PointShader Collection(bool night) {
    const uint32_t gem = night ? 0x4060E0 : 0xE04060;
    return [gem](float x, float y) -> uint32_t {
        const float dx = x - 20.0f, dy = y - 20.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > 19.0f) return 0;
        if (r > 16.0f) return 0xFFD8C060u;
        if (std::fabs(dx) + std::fabs(dy) < 13.0f) return Scale(gem, dx < 0 ? 1.25f : 0.85f);
        return 0x60FFFFFFu;
    };
}

// Frame n (1..9) of the sticker, 40 x 40: a square label that peels from its lower right
// corner, a little more each frame, and fades on the last ones.
PointShader StickerFrame(int frame) {
    const float peel = float(frame - 1) / 8.0f;
    return [peel](float x, float y) -> uint32_t {
        if (x < 2 || x > 38 || y < 2 || y > 38) return 0;
        const float fold = 76.0f - peel * 60.0f;
        if (x + y > fold) return 0;
        const bool back = x + y > fold - 6.0f;
        const uint32_t alpha = uint32_t(255.0f * (peel > 0.75f ? 1.0f - (peel - 0.75f) * 3.0f : 1.0f));
        const uint32_t rgb = back ? 0xD8D8D8u : ((int(x) / 6 + int(y) / 6) % 2 ? 0xF0B030u : 0xE05030u);
        return alpha << 24 | rgb;
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: objectlooks <images folder>\n");
        return 2;
    }
    const std::filesystem::path elements = std::filesystem::path(argv[1]) / "elements";
    bool ok = true;
    for (const SBoxType& type : kBoxTypes) {
        ok &= Write(elements / "box" / type.word / "body.png", 48, 36, BoxBody(type));
        ok &= Write(elements / "box" / type.word / "lid.png", 52, 10, BoxLid(type));
    }
    ok &= Write(elements / "cacao" / "trunk.png", 16, 48, Trunk);
    ok &= Write(elements / "cacao" / "crown.png", 64, 44, Crown);
    ok &= Write(elements / "cacao" / "fruit.png", 14, 20, Fruit);
    ok &= Write(elements / "plant" / "base.png", 56, 28, PlantBase);
    ok &= Write(elements / "plant" / "flowers.png", 56, 24, Flowers);
    ok &= Write(elements / "lux" / "collection_day.png", 40, 40, Collection(false));
    ok &= Write(elements / "lux" / "collection_night.png", 40, 40, Collection(true));
    for (int frame = 1; frame <= 9; ++frame)
        ok &= Write(elements / "lux" / "sticker" / (std::to_string(frame) + ".png"), 40, 40, StickerFrame(frame));
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the object looks into %s\n", elements.string().c_str());
    return 1;
}
