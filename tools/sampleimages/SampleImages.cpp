// Writes sample images into a folder:
//   sampleimages <folder>              the layouts' badge.png (round, with alpha), frame.png (a
//                                      nine-patch frame) and photo.jpg (an opaque gradient)
//   sampleimages <folder> particles    dot.png, the soft white dot the sample emitters draw
//   sampleimages <folder> animation    the sample clip's parts (body.png, arm.png, flag.png,
//                                      star.png) and the sample sprite's frames spinner/0..7.png
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/ImageCodec.h"

namespace {

using Shader = std::function<uint32_t(int x, int y, int w, int h)>;  // 0xAARRGGBB

std::vector<uint8_t> Shade(int w, int h, const Shader& shade, int channels) {
    std::vector<uint8_t> bytes(size_t(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = shade(x, y, w, h);
            uint8_t* p = &bytes[(size_t(y) * w + x) * channels];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            if (channels == 4) p[3] = uint8_t(c >> 24);
        }
    return bytes;
}

bool WritePng(const std::filesystem::path& path, int w, int h, const Shader& shade) {
    const std::vector<uint8_t> rgba = Shade(w, h, shade, 4);
    return QVX::WritePngFile(path.string(), w, h, rgba.data());
}

// White, its alpha falling off smoothly to nothing at the rim, so additive bursts glow.
bool WriteParticleImages(const std::filesystem::path& folder) {
    return WritePng(folder / "dot.png", 32, 32, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / (w / 2.0f);
        if (r >= 1.0f) return 0x00FFFFFFu;
        const float falloff = (1.0f - r) * (1.0f - r);
        return uint32_t(std::lround(255.0f * falloff)) << 24 | 0x00FFFFFFu;
    });
}

bool WriteJpeg(const std::filesystem::path& path, int w, int h, const Shader& shade) {
    std::vector<uint8_t> rgb = Shade(w, h, shade, 3);
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * size_t(w) * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

bool WriteAnimationImages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "spinner");
    bool ok = true;
    // Framed so that a turn or a tint shows in a picture.
    ok &= WritePng(folder / "body.png", 40, 60, [](int x, int y, int w, int h) -> uint32_t {
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return 0xFF203060u;
        return y < h / 3 ? 0xFF80C0FFu : 0xFF4080E0u;
    });
    ok &= WritePng(folder / "arm.png", 40, 10, [](int x, int, int w, int) -> uint32_t {
        return x >= w - 8 ? 0xFFFFFFFFu : 0xFFE08020u;
    });
    ok &= WritePng(folder / "flag.png", 30, 20, [](int x, int y, int, int) -> uint32_t {
        return (x / 5 + y / 5) % 2 ? 0xFFFFFFFFu : 0xFF808080u;
    });
    ok &= WritePng(folder / "star.png", 24, 24, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        return std::fabs(dx) + std::fabs(dy) < 11.0f ? 0xFFFFE040u : 0u;
    });
    // Frame n: a bar turned by n eighths of a half turn, and n + 1 dots along the top.
    for (int n = 0; n < 8; ++n) {
        const float angle = n * 3.1415927f / 8.0f, c = std::cos(angle), s = std::sin(angle);
        ok &= WritePng(folder / "spinner" / (std::to_string(n) + ".png"), 32, 32,
                       [n, c, s](int x, int y, int w, int h) -> uint32_t {
                           if (y >= 1 && y < 3 && x % 4 == 1 && x / 4 <= n) return 0xFFFFFFFFu;
                           const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
                           const float along = dx * c + dy * s, across = -dx * s + dy * c;
                           if (std::fabs(along) < 12.0f && std::fabs(across) < 3.0f) return 0xFF40E080u;
                           return 0u;
                       });
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[2] : "";
    if (argc != 2 && !(argc == 3 && (kind == "particles" || kind == "animation"))) {
        std::fprintf(stderr, "usage: sampleimages <folder> [particles | animation]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    if (kind == "animation") {
        if (WriteAnimationImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the animation images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "particles") {
        if (WriteParticleImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the particle images into %s\n", folder.string().c_str());
        return 1;
    }
    bool ok = true;
    ok &= WritePng(folder / "badge.png", 40, 40, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > 19.0f) return 0;
        if (r > 16.0f) return 0xFF203060u;
        return (x / 10 + y / 10) % 2 ? 0xFF4080E0u : 0xFF80C0FFu;
    });
    // Dark 4-pixel border, light inside; only the one-texel centre lines are stretched.
    ok &= WritePng(folder / "frame.png", 24, 24, [](int x, int y, int w, int h) -> uint32_t {
        if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) return 0xFF603010u;
        return 0xC0F0E0C0u;
    });
    ok &= WriteJpeg(folder / "photo.jpg", 64, 48, [](int x, int y, int w, int h) -> uint32_t {
        const uint32_t r = uint32_t(255 * x / (w - 1)), g = uint32_t(255 * y / (h - 1)), b = 160;
        return 0xFF000000u | r << 16 | g << 8 | b;
    });
    if (!ok) {
        std::fprintf(stderr, "ERROR: cannot write the sample images into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
