// The booster panel's buttons and the boosters' icons, drawn from simple shapes.
#include "BoosterImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// The eleven ids of the booster files, in file order.
const char* const kBoosterImageIds[11] = {"coat",  "medal",      "ring",        "hat",   "hands", "clock",
                                          "crown", "fast_house", "fast_cellar", "boots", "shoes"};

// Each booster its own colour and a mark of one of four shapes, so that they tell apart.
struct SLook {
    uint32_t colour;
    int mark;
};
constexpr SLook kLooks[11] = {{0xFF6A8FC0u, 0}, {0xFFD8B040u, 1}, {0xFFC070D0u, 2}, {0xFF9A6A40u, 3},
                              {0xFFE09070u, 0}, {0xFF70C0B0u, 1}, {0xFFF0D060u, 2}, {0xFFD06050u, 3},
                              {0xFF8070C0u, 0}, {0xFF708050u, 1}, {0xFFB05030u, 2}};

// A disc of the colour with a dark rim and a light mark in its middle: a dot, a ring, a cross or
// a diamond.
Shader Icon(const SLook& look, bool grey, int step = 0) {
    return [look, grey, step](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        const float outer = w / 2.0f - 0.5f, rim = w / 16.0f + 1.0f, inner = w / 5.0f;
        if (r > outer) return 0;
        uint32_t c = r > outer - rim ? 0xFF302018u : look.colour;
        bool mark = false;
        switch (look.mark) {
            case 0: mark = r < inner; break;
            case 1: mark = r < inner * 1.3f && r > inner * 0.7f; break;
            case 2: mark = (std::fabs(dx) < inner / 3 || std::fabs(dy) < inner / 3) && r < inner * 1.4f; break;
            default: mark = std::fabs(dx) + std::fabs(dy) < inner * 1.3f; break;
        }
        if (mark) c = 0xFFFFF4E0u;
        return grey ? GreyColour(c) : ShiftColour(c, step);
    };
}

}  // namespace

bool WriteBoosterImages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "boosters" / "swap");
    std::filesystem::create_directories(folder / "tools");
    bool ok = true;
    for (int i = 0; i < 11; ++i) {
        const std::string id = kBoosterImageIds[i];
        std::filesystem::create_directories(folder / "boosters" / id);
        ok &= WritePng(folder / "boosters" / id / "normal.png", 56, 56, Icon(kLooks[i], false));
        ok &= WritePng(folder / "boosters" / id / "over.png", 56, 56, Icon(kLooks[i], false, 30));
        ok &= WritePng(folder / "boosters" / id / "clicked.png", 56, 56, Icon(kLooks[i], false, -30));
        ok &= WritePng(folder / "boosters" / id / "disabled.png", 56, 56, Icon(kLooks[i], true));
        ok &= WritePng(folder / "tools" / ("booster_" + id + ".png"), 32, 32, Icon(kLooks[i], false));
        ok &= WritePng(folder / "tools" / ("booster_" + id + "_big.png"), 128, 128, Icon(kLooks[i], false));
    }
    // The charge rising over a charging button: a pale veil, cropped from the bottom up.
    ok &= WritePng(folder / "boosters" / "fill.png", 56, 56, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        return std::sqrt(dx * dx + dy * dy) > w / 2.0f - 0.5f ? 0 : 0x70FFFFFFu;
    });
    // A gold ring round a ready button, a grey one round a charging one.
    const auto halo = [](uint32_t colour) {
        return [colour](int x, int y, int w, int h) -> uint32_t {
            const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
            return r <= w / 2.0f - 0.5f && r > w / 2.0f - 4.5f ? colour : 0;
        };
    };
    ok &= WritePng(folder / "boosters" / "ready.png", 64, 64, halo(0xFFFFD040u));
    ok &= WritePng(folder / "boosters" / "charging.png", 64, 64, halo(0xFF707070u));
    // Two arrows chasing each other: the swap between the two boosters of a body slot.
    const auto swap = [](uint32_t back) {
        return [back](int x, int y, int w, int h) -> uint32_t {
            const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
            if (r > w / 2.0f - 0.5f) return 0;
            const bool arc = r > w / 2.0f - 7.0f && r < w / 2.0f - 4.0f && std::fabs(dy) > 2.0f;
            return arc ? 0xFFFFFFFFu : back;
        };
    };
    ok &= WritePng(folder / "boosters" / "swap" / "normal.png", 24, 24, swap(0xC0304060u));
    ok &= WritePng(folder / "boosters" / "swap" / "over.png", 24, 24, swap(0xC0506890u));
    ok &= WritePng(folder / "boosters" / "swap" / "clicked.png", 24, 24, swap(0xC0202840u));
    ok &= WritePng(folder / "boosters" / "swap" / "disabled.png", 24, 24, swap(0xC0505050u));
    return ok;
}
