// Two splash pictures told apart at a glance: a dark blue field with a gold ring (the JPEG) and a
// dark green one with a white diamond (the PNG).
#include "SplashImages.h"

#include <cmath>
#include <cstdint>
#include <system_error>

#include "../shadedimage/ShadedImage.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

uint32_t Gradient(int y, int h, uint32_t top, uint32_t bottom) {
    const float t = float(y) / float(h - 1);
    auto mix = [t](uint32_t a, uint32_t b, int shift) {
        const float va = float((a >> shift) & 0xFF), vb = float((b >> shift) & 0xFF);
        return uint32_t(std::lround(va + (vb - va) * t)) << shift;
    };
    return 0xFF000000u | mix(top, bottom, 16) | mix(top, bottom, 8) | mix(top, bottom, 0);
}

uint32_t Ring(int x, int y, int w, int h) {
    const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 120.0f && r < 150.0f) return 0xFFE0B040u;
    return Gradient(y, h, 0x102040u, 0x305090u);
}

uint32_t Diamond(int x, int y, int w, int h) {
    const float dx = std::fabs(x + 0.5f - w / 2.0f), dy = std::fabs(y + 0.5f - h / 2.0f);
    if (dx + dy < 140.0f) return 0xFFF0F0F0u;
    return Gradient(y, h, 0x103018u, 0x307040u);
}

}  // namespace

bool WriteSplashImages(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder / "Branch", error);
    if (error) return false;
    bool ok = WriteJpeg(folder / "Branch" / "1.jpg", kWidth, kHeight, Ring);
    ok &= WritePng(folder / "Branch" / "2.png", kWidth, kHeight, Diamond);
    return ok;
}
