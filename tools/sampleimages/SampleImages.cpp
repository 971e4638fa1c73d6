// Writes the sample layouts' images into a folder:
//   sampleimages <folder> [<controls folder>]
// badge.png (round, with alpha), frame.png (a nine-patch frame), photo.jpg (an opaque gradient);
// into the controls folder the slider's base and fill, its knob's faces and a nine-slice thumb.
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

// A round knob of the given colour inside a dark ring.
Shader Knob(uint32_t inside) {
    return [inside](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > w / 2.0f - 0.5f) return 0;
        return r > w / 2.0f - 3.0f ? 0xFF202020u : inside;
    };
}

bool WriteControls(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "knob");
    bool ok = true;
    ok &= WritePng(folder / "slider_base.png", 200, 16, [](int x, int y, int w, int h) -> uint32_t {
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF303030u : 0xFF606060u;
    });
    ok &= WritePng(folder / "slider_fill.png", 196, 12, [](int x, int, int w, int) -> uint32_t {
        const uint32_t g = uint32_t(120 + 120 * x / (w - 1));
        return 0xFF206000u | g << 8;
    });
    ok &= WritePng(folder / "knob" / "normal.png", 24, 24, Knob(0xFFE0E0E0u));
    ok &= WritePng(folder / "knob" / "over.png", 24, 24, Knob(0xFFFFFFC0u));
    ok &= WritePng(folder / "knob" / "clicked.png", 24, 24, Knob(0xFFA0A0A0u));
    ok &= WritePng(folder / "knob" / "disabled.png", 24, 24, Knob(0xFF707070u));
    // A rounded bar whose 4-pixel ends keep their shape when stretched.
    std::filesystem::create_directories(folder / "thumb");
    ok &= WritePng(folder / "thumb" / "normal.png", 12, 12, [](int x, int y, int w, int h) -> uint32_t {
        if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) return 0;
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF404040u : 0xFFC0C0C0u;
    });
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: sampleimages <folder> [<controls folder>]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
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
    if (argc == 3) ok &= WriteControls(argv[2]);
    if (!ok) {
        std::fprintf(stderr, "ERROR: cannot write the sample images into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
