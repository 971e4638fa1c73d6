// Writes the sample home buildings' looks under an images folder:
//   homelooks <folder>
// <folder>/elements/<skin>/buildings/<main|master|warrior|guard_tower>/level_<n>.png (and the home
// building's level_<n>_overlay.png, its roof drawn over the persons), the cellar's frames
// <folder>/elements/<skin>/buildings/cellar/<1..20>.png, the parachute's frames
// <folder>/misc/parachute/<0..50>.png, the workers at home <folder>/elements/common/buildings_persons/
// worker_<k>.png and the cellar signs <folder>/elements/common/cellar/<resource>.png. A level-0
// picture is a building site; each level after it is a bigger house. Night is darker and bluer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMainLevels = 5;
constexpr int kCellarFrames = 20;
constexpr int kParachuteFrames = 51;
constexpr int kWorkerLooks = 5;

uint32_t Night(uint32_t c) {
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return (a << 24) | ((r * 55 / 100) << 16) | ((g * 60 / 100) << 8) | std::min<uint32_t>(255, b * 80 / 100 + 30);
}

struct SColours {
    uint32_t wall, roof, window, ground;
};

SColours Skin(const SColours& day, bool night) {
    if (!night) return day;
    return {Night(day.wall), Night(day.roof), 0xFFF0D060u, Night(day.ground)};
}

// A building site: a plank floor and two posts.
CentreShader Site(const SColours& c) {
    return [c](float x, float y, float w, float h) -> uint32_t {
        if (y > h * 0.8f) return c.ground;
        if (y > h * 0.72f) return std::fmod(x, 12.0f) < 1.5f ? 0 : c.wall;
        const bool post = std::fabs(x - w * 0.2f) < 3.0f || std::fabs(x - w * 0.8f) < 3.0f;
        return post && y > h * 0.3f ? c.roof : 0;
    };
}

// A house: walls whose width grows with the level, a pointed roof and a row of lit windows.
CentreShader House(const SColours& c, int level, int maxLevel, bool tower) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float grow = 0.5f + 0.4f * float(level) / float(std::max(1, maxLevel));
        const float half = w * (tower ? 0.22f : grow / 2.0f);
        const float left = w / 2 - half, right = w / 2 + half;
        const float eaves = h * (tower ? 0.3f : 0.45f), floor = h * 0.9f;
        if (y > floor) return c.ground;
        if (y >= eaves) {
            if (x < left || x > right) return 0;
            const int windows = std::max(1, level + (tower ? 1 : 0));
            const float band = (right - left) / float(windows);
            const float inBand = std::fmod(x - left, band);
            const bool window = inBand > band * 0.3f && inBand < band * 0.7f && y > eaves + (floor - eaves) * 0.25f &&
                                y < eaves + (floor - eaves) * 0.55f;
            return window ? c.window : c.wall;
        }
        // The roof: a triangle over the walls, a little wider.
        const float t = (eaves - y) / eaves;
        const float roofHalf = (half + 6.0f) * (1.0f - t);
        return std::fabs(x - w / 2) <= roofHalf ? c.roof : 0;
    };
}

// The roof alone, half transparent, for the overlay drawn over the workers at home.
CentreShader Overlay(const SColours& c, int level, int maxLevel) {
    const CentreShader house = House(c, level, maxLevel, false);
    return [house](float x, float y, float w, float h) -> uint32_t {
        if (y >= h * 0.45f) return 0;
        const uint32_t colour = house(x, y, w, h);
        return colour ? (colour & 0x00FFFFFFu) | 0x80000000u : 0;
    };
}

// A cellar door in a mound that opens wider frame by frame.
CentreShader CellarFrame(const SColours& c, int frame) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float dx = (x - w / 2) / (w / 2), dy = (y - h) / h;
        if (dx * dx + dy * dy > 1.0f) return 0;
        const float open = float(frame) / float(kCellarFrames);
        const bool door = std::fabs(x - w / 2) < w * 0.18f && y > h * 0.45f;
        if (door) return std::fabs(x - w / 2) < w * 0.18f * open ? 0xFF181010u : c.roof;
        return c.ground;
    };
}

// A parachute canopy over a crate; it sways with the frame.
CentreShader Parachute(int frame) {
    const float sway = 6.0f * std::sin(float(frame) * 6.2831853f / float(kParachuteFrames));
    return [sway](float x, float y, float w, float h) -> uint32_t {
        const float cx = w / 2 + sway * (1.0f - y / h);
        const float dx = (x - cx) / (w * 0.45f), dy = (y - h * 0.35f) / (h * 0.3f);
        if (dy <= 0.0f && dx * dx + dy * dy <= 1.0f) return int(std::fabs(dx) * 4.0f) % 2 ? 0xFFE04030u : 0xFFF0F0E0u;
        if (y > h * 0.75f && std::fabs(x - w / 2) < w * 0.14f) return 0xFF9A6A3Au;
        // Two ropes from the canopy's rim down to the crate.
        if (y <= h * 0.35f || y >= h * 0.75f) return 0;
        const float t = (h * 0.75f - y) / (h * 0.4f);
        const float rope = w * 0.14f + (w * 0.45f - w * 0.14f) * t;
        return std::fabs(std::fabs(x - cx) - rope) < 1.0f ? 0xFF303030u : 0;
    };
}

// A small worker standing: head, body and legs in the look's colour.
CentreShader Worker(uint32_t shirt) {
    return [shirt](float x, float y, float w, float h) -> uint32_t {
        const float dx = x - w / 2;
        const float hy = y - h * 0.18f;
        if (dx * dx + hy * hy < (w * 0.22f) * (w * 0.22f)) return 0xFFE8C8A0u;
        if (y > h * 0.35f && y < h * 0.72f && std::fabs(dx) < w * 0.3f) return shirt;
        if (y >= h * 0.72f && (std::fabs(dx - w * 0.12f) < w * 0.08f || std::fabs(dx + w * 0.12f) < w * 0.08f))
            return 0xFF404050u;
        return 0;
    };
}

// A round sign in the resource's colour.
CentreShader Sign(uint32_t colour) {
    return [colour](float x, float y, float w, float h) -> uint32_t {
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        const float r = dx * dx + dy * dy;
        if (r > 1.0f) return 0;
        return r > 0.7f ? 0xFF3A2A1Au : colour;
    };
}

bool WriteSkin(const fs::path& buildings, bool night) {
    bool ok = true;
    const SColours main = Skin({0xFFC8A070u, 0xFF8A3A2Au, 0xFFFFE890u, 0xFF6A5A3Au}, night);
    for (int level = 0; level < kMainLevels; ++level) {
        const fs::path base = buildings / "main" / ("level_" + std::to_string(level));
        ok &= WriteCentredPng(base.string() + ".png", 160, 128,
                              level == 0 ? Site(main) : House(main, level, kMainLevels - 1, false));
        ok &= WriteCentredPng(base.string() + "_overlay.png", 160, 128,
                              level == 0 ? CentreShader([](float, float, float, float) { return 0u; })
                                         : Overlay(main, level, kMainLevels - 1));
    }
    const struct {
        const char* folder;
        SColours colours;
        bool tower;
    } houses[] = {
        {"master", {0xFFB0B8C0u, 0xFF40506Au, 0xFFFFE890u, 0xFF5A5A4Au}, false},
        {"warrior", {0xFFB89060u, 0xFF3A6A2Au, 0xFFFFE890u, 0xFF5A4A2Au}, false},
        {"guard_tower", {0xFF808080u, 0xFF502020u, 0xFFFF9040u, 0xFF4A4A4Au}, true},
    };
    for (const auto& house : houses) {
        const SColours colours = Skin(house.colours, night);
        const fs::path folder = buildings / house.folder;
        ok &= WriteCentredPng(folder / "level_0.png", 112, 128,
                              house.tower ? House(colours, 0, 1, true) : Site(colours));
        ok &= WriteCentredPng(folder / "level_1.png", 112, 128, House(colours, 1, 1, house.tower));
    }
    const SColours cellar = Skin({0xFF7A6A4Au, 0xFF6A4020u, 0xFFFFE890u, 0xFF5A7A3Au}, night);
    for (int frame = 1; frame <= kCellarFrames; ++frame)
        ok &= WriteCentredPng(buildings / "cellar" / (std::to_string(frame) + ".png"), 96, 64, CellarFrame(cellar, frame));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: homelooks <images folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    bool ok = WriteSkin(root / "elements" / "day" / "buildings", false);
    ok &= WriteSkin(root / "elements" / "night" / "buildings", true);
    for (int frame = 0; frame < kParachuteFrames; ++frame)
        ok &= WriteCentredPng(root / "misc" / "parachute" / (std::to_string(frame) + ".png"), 64, 96, Parachute(frame));
    const uint32_t shirts[kWorkerLooks] = {0xFF3A6AB0u, 0xFFB03A3Au, 0xFF3AA05Au, 0xFFB0A03Au, 0xFF8A3AB0u};
    for (int k = 0; k < kWorkerLooks; ++k)
        ok &= WriteCentredPng(root / "elements" / "common" / "buildings_persons" / ("worker_" + std::to_string(k) + ".png"),
                              20, 36, Worker(shirts[k]));
    const struct {
        const char* word;
        uint32_t colour;
    } signs[] = {{"food", 0xFFD06A30u}, {"wood", 0xFF8A5A2Au}, {"stone", 0xFF9A9A9Au}, {"iron", 0xFF5A6A7Au},
                 {"gold", 0xFFE8C030u}};
    for (const auto& sign : signs)
        ok &= WriteCentredPng(root / "elements" / "common" / "cellar" / (std::string(sign.word) + ".png"), 28, 28,
                              Sign(sign.colour));
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the home building looks into %s\n", argv[1]);
    return 1;
}
