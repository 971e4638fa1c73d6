/*
 * Turns a per-pixel colour function into an image file. Shade runs the function over the whole
 * image into one tightly packed byte buffer, which WritePng hands to the PNG codec and WriteJpeg
 * feeds to libjpeg row by row. The colour helpers and the hash are pure functions on packed 32-bit
 * values.
 */
#include "ShadedImage.h"

#include <algorithm>
#include <cstdio>

#include <jpeglib.h>

#include "core/ImageCodec.h"

std::vector<uint8_t> Shade(int w, int h, const Shader& shade, int channels) {
    // Widening to size_t first keeps the product from overflowing int on large images.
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

bool WriteCentredPng(const std::filesystem::path& path, int w, int h, const CentreShader& shade) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return WritePng(path, w, h, [&](int x, int y, int width, int height) {
        return shade(float(x) + 0.5f, float(y) + 0.5f, float(width), float(height));
    });
}

// With step 32, 0xFFFFD040 becomes 0xFFFFF060: red stays capped at 255, green goes 208 to 240,
// blue 64 to 96.
uint32_t ShiftColour(uint32_t argb, int step) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        // Signed arithmetic lets a negative step fall below zero and be clamped, not wrap.
        const int v = std::min(255, std::max(0, int((argb >> shift) & 0xFF) + step));
        out |= uint32_t(v) << shift;
    }
    return out;
}

uint32_t GreyColour(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // The weights sum to 10, so white stays 255; 0xFFFFD040 gives 2077 / 10 = 207.
    const uint32_t v = (r * 3 + g * 6 + b) / 10;
    return (argb & 0xFF000000u) | v << 16 | v << 8 | v;
}

bool WriteJpeg(const std::filesystem::path& path, int w, int h, const Shader& shade, int quality) {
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
    // Defaults depend on in_color_space, and would overwrite a quality set earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which moves this loop on.
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * size_t(w) * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes buffered bytes, so a late write failure shows here.
    return std::fclose(file) == 0;
}

// Each step is reversible, so distinct inputs give distinct results; 0 stays 0.
uint32_t HashMix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}
