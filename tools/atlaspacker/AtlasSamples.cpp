// Writes a few small procedural PNGs (the sample game's atlas sources) into a folder:
//   atlassamples <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ImageCodec.h"

namespace {

using Shader = std::function<uint32_t(int x, int y, int w, int h)>;  // 0xAARRGGBB

// Calls the shader once per pixel, row by row from the top, and stores its packed colour as RGBA
// bytes.
bool Write(const std::filesystem::path& folder, const char* name, int w, int h, const Shader& shade) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = shade(x, y, w, h);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // The casts keep the low eight bits, so 0xFFB8860B becomes B8, 86, 0B, FF.
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = uint8_t(c >> 24);
        }
    return QVX::WritePngFile((folder / name).string(), w, h, rgba.data());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: atlassamples <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool ok = true;
    // The &= still evaluates its right side after a failure, so the remaining images are
    // attempted.
    ok &= Write(folder, "coin.png", 32, 32, [](int x, int y, int w, int h) -> uint32_t {
        // Adding 0.5 measures from pixel centres: columns 15 and 16 lie at -0.5 and 0.5, which
        // keeps the disc symmetric.
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > 15.0f) return 0;
        return r > 12.0f ? 0xFFB8860Bu : 0xFFFFD700u;
    });
    ok &= Write(folder, "leaf.png", 24, 40, [](int x, int y, int w, int h) -> uint32_t {
        // Both axes are scaled to -1..1, so the unit circle becomes an ellipse filling the image.
        // The vein below covers columns 11 and 12, where u is about -0.04 and 0.04.
        const float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
        if (u * u + v * v > 1.0f) return 0;
        return std::fabs(u) < 0.08f ? 0xFF145A14u : 0xFF228B22u;
    });
    ok &= Write(folder, "crate.png", 48, 48, [](int x, int y, int, int) -> uint32_t {
        // A frame four pixels wide and both diagonals; the numbers assume a side of 48.
        if (x < 4 || y < 4 || x >= 44 || y >= 44 || x == y || x == 47 - y) return 0xFF5C3A1Eu;
        return (y / 8) % 2 ? 0xFFA0703Cu : 0xFF8B5A2Bu;
    });
    ok &= Write(folder, "glow.png", 16, 16, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        // Fades from the centre to radius 8. The corners lie farther out, and without the clamp
        // their negative value could not be converted to an unsigned alpha.
        const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
        return uint32_t(a * 255.0f) << 24 | 0xFFFFE0u;
    });
    if (!ok) {
        std::fprintf(stderr, "ERROR: cannot write the sample images into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
