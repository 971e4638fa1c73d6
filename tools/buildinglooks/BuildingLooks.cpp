// Writes the sample producing buildings' looks under an images folder:
//   buildinglooks <folder>
// <folder>/elements/<skin>/buildings/<type>/level_<n>.png for the five factories (levels 0 to 3)
// and the market (0 and 1), skins "day" and "night"; the people at work of each
// (elements/common/buildings_persons/<type>.png); the food factory's decorations
// (elements/common/buildings/food/additional_<n>.png, 1 to 3). Level 0 is a building site; each
// level above adds a storey under a roof in the building's colour. Night is darker and bluer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 128, kH = 128;

struct SType {
    const char* name;
    int levels;
    uint32_t roof;
    uint32_t sign;
};

constexpr SType kTypes[] = {
    {"food", 4, 0xFFC04030u, 0xFFE8C040u},  {"wood", 4, 0xFF6A8A30u, 0xFF8A5A30u},
    {"stone", 4, 0xFF707888u, 0xFFB0B0B0u}, {"iron", 4, 0xFF405070u, 0xFF9098A8u},
    {"gold", 4, 0xFFB08820u, 0xFFF0D040u},  {"market", 2, 0xFF9040A0u, 0xFF40A0C0u},
};

uint32_t Night(uint32_t c) {
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return (a << 24) | ((r * 55 / 100) << 16) | ((g * 60 / 100) << 8) | std::min<uint32_t>(255, b * 80 / 100 + 30);
}

// A building of the level: walls of `level` storeys on a plinth, a roof, windows and a sign.
CentreShader Building(const SType& type, int level, bool night) {
    const auto skin = [night](uint32_t c) { return night ? Night(c) : c; };
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float ground = h - 8.0f;
        // The plinth, on every level.
        if (y > ground && y < h - 2.0f && x > 10.0f && x < w - 10.0f) return skin(0xFF6A6058u);
        if (level == 0) {
            // A building site: two posts and a beam of scaffolding over stacked stones.
            const bool post = (std::fabs(x - 24.0f) < 3.0f || std::fabs(x - w + 24.0f) < 3.0f) && y > ground - 60.0f;
            const bool beam = std::fabs(y - (ground - 56.0f)) < 3.0f && x > 20.0f && x < w - 20.0f;
            if (post || beam) return skin(0xFF8A6A40u);
            const float stones = ground - y;
            if (stones > 0.0f && stones < 14.0f && x > 36.0f && x < w - 36.0f)
                return skin(std::fmod(x + (int(stones / 7.0f) % 2) * 6.0f, 12.0f) < 1.5f ? 0xFF505050u : 0xFF9A9088u);
            return 0;
        }
        const float storey = 24.0f;
        const float top = ground - storey * float(level);
        const float left = 22.0f - 2.0f * float(level), right = w - left;
        if (y >= top && y <= ground && x > left && x < right) {
            // Windows in each storey, a door on the ground floor.
            const float inStorey = std::fmod(ground - y, storey);
            const bool door = y > ground - 18.0f && std::fabs(x - w / 2) < 7.0f;
            if (door) return skin(0xFF402818u);
            const bool window = inStorey > 8.0f && inStorey < 18.0f && std::fmod(x - left, 20.0f) > 8.0f &&
                                std::fmod(x - left, 20.0f) < 15.0f && y < ground - 18.0f + storey;
            if (window) return skin(night ? 0xFFF0D070u : 0xFF80A8D0u);
            return skin(0xFFD8C8A8u - uint32_t(level) * 0x00080808u);
        }
        // The roof: a triangle over the walls, in the type's colour.
        const float roofHeight = 30.0f;
        if (y < top && y > top - roofHeight) {
            const float half = (right - left) / 2.0f + 6.0f;
            const float reach = half * (y - (top - roofHeight)) / roofHeight;
            if (std::fabs(x - w / 2) < reach) return skin(type.roof);
        }
        // The sign beside the door.
        if (std::fabs(x - w / 2 - 22.0f) < 6.0f && std::fabs(y - ground + 12.0f) < 5.0f) return skin(type.sign);
        return 0;
    };
}

// A little figure at work in the building's colour: head and body.
CentreShader Worker(uint32_t colour) {
    return [colour](float x, float y, float w, float h) -> uint32_t {
        const float hx = x - w / 2, hy = y - h * 0.2f;
        if (hx * hx + hy * hy < (w * 0.22f) * (w * 0.22f)) return 0xFFE8C8A0u;
        const float bx = (x - w / 2) / (w * 0.4f), by = (y - h * 0.65f) / (h * 0.35f);
        return bx * bx + by * by < 1.0f ? colour : 0;
    };
}

// A garden bed by the food factory: rows of green with red dots, more of them each level.
CentreShader Garden(int level) {
    return [level](float x, float y, float w, float h) -> uint32_t {
        (void)w;
        const int row = int(y / (h / 3.0f));
        if (row >= level) return 0;
        if (std::fmod(y, h / 3.0f) < 2.0f) return 0;
        const bool fruit = std::fmod(x + float(row) * 5.0f, 10.0f) < 3.0f && std::fmod(y, h / 3.0f) < 6.0f;
        return fruit ? 0xFFD03020u : 0xFF4A8A30u;
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: buildinglooks <images folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    int failures = 0;
    const auto write = [&](const fs::path& path, int w, int h, const CentreShader& shade) {
        if (!WriteCentredPng(path, w, h, shade)) {
            std::fprintf(stderr, "buildinglooks: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    };
    for (const SType& type : kTypes) {
        for (const char* skin : {"day", "night"}) {
            const bool night = std::string(skin) == "night";
            for (int level = 0; level < type.levels; ++level)
                write(root / "elements" / skin / "buildings" / type.name / ("level_" + std::to_string(level) + ".png"),
                      kW, kH, Building(type, level, night));
        }
        write(root / "elements/common/buildings_persons" / (std::string(type.name) + ".png"), 16, 24,
              Worker(type.roof));
    }
    for (int level = 1; level <= 3; ++level)
        write(root / "elements/common/buildings/food" / ("additional_" + std::to_string(level) + ".png"), 40, 30,
              Garden(level));
    return failures == 0 ? 0 : 1;
}
