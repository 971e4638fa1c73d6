#include "ShadedImage.h"

#include "core/ImageCodec.h"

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

bool WriteCentredPng(const std::filesystem::path& path, int w, int h, const CentreShader& shade) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return WritePng(path, w, h, [&](int x, int y, int width, int height) {
        return shade(float(x) + 0.5f, float(y) + 0.5f, float(width), float(height));
    });
}
