// Writes the buildings' floating marks under an images folder:
//   buildingmarks <images folder>
// hud/ingame/house_build_ready.png and house_build_unready.png (a hammer on a disc, shown
// before the first level) and elements/common/hud/ingame/house_upgrade_ready.png and
// house_upgrade_unready.png (an arrow up, shown above it). Ready marks are green, unready grey.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "../shadedimage/ShadedImage.h"

namespace {

constexpr int kSide = 48;

// A disc with a darker rim and a white sign on it; transparent outside.
CentreShader Mark(uint32_t fill, uint32_t rim, std::function<bool(float u, float v)> sign) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        const float u = x - w / 2.0f, v = y - h / 2.0f, r = std::sqrt(u * u + v * v);
        if (r > w / 2.0f - 0.5f) return 0;
        if (r > w / 2.0f - 3.0f) return rim;
        return sign(u, v) ? 0xFFFFFFFFu : fill;
    };
}

// A hammer: a head across the top and a handle down the middle.
bool Hammer(float u, float v) {
    const bool head = v > -13.0f && v < -5.0f && std::fabs(u) < 12.0f;
    const bool handle = v >= -5.0f && v < 14.0f && std::fabs(u) < 3.0f;
    return head || handle;
}

// An arrow pointing up.
bool ArrowUp(float u, float v) {
    const bool head = v > -15.0f && v < 0.0f && std::fabs(u) < (v + 15.0f) * 0.8f;
    const bool shaft = v >= 0.0f && v < 14.0f && std::fabs(u) < 4.0f;
    return head || shaft;
}

constexpr uint32_t kReadyFill = 0xFF40B040u, kReadyRim = 0xFF1E5A1Eu;
constexpr uint32_t kUnreadyFill = 0xFF808080u, kUnreadyRim = 0xFF404040u;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: buildingmarks <images folder>\n");
        return 1;
    }
    const std::filesystem::path images = argv[1];
    const std::filesystem::path build = images / "hud" / "ingame";
    const std::filesystem::path upgrade = images / "elements" / "common" / "hud" / "ingame";
    bool ok = true;
    ok &= WriteCentredPng(build / "house_build_ready.png", kSide, kSide, Mark(kReadyFill, kReadyRim, Hammer));
    ok &= WriteCentredPng(build / "house_build_unready.png", kSide, kSide, Mark(kUnreadyFill, kUnreadyRim, Hammer));
    ok &= WriteCentredPng(upgrade / "house_upgrade_ready.png", kSide, kSide, Mark(kReadyFill, kReadyRim, ArrowUp));
    ok &= WriteCentredPng(upgrade / "house_upgrade_unready.png", kSide, kSide,
                          Mark(kUnreadyFill, kUnreadyRim, ArrowUp));
    if (!ok) {
        std::fprintf(stderr, "ERROR: cannot write the building marks under %s\n", images.string().c_str());
        return 1;
    }
    return 0;
}
