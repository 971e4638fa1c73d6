#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QVX {

// A decoded image: 8-bit B, G, R, A per pixel, rows top to bottom, no padding.
struct SDecodedImage {
    int width = 0;
    int height = 0;
    bool hadAlpha = false;  // the file carried alpha (an alpha channel or a transparency chunk)
    std::vector<uint8_t> bgra;
};

// Largest side accepted from a file when the device's largest texture is not known.
constexpr int kMaxImageSide = 16384;

// Each decoder is bounded by the buffer, survives any input and says why it failed.
// A side above maxSide, a picture its data could not hold, or memory that cannot be had is
// "image too large"; nothing the size of the picture is allocated before the data shows it.
// Safe to call on any thread.
bool DecodePng(const uint8_t* data, size_t size, SDecodedImage& out, std::string& error,
               int maxSide = kMaxImageSide);
// A file that ends inside its image data fails ("image data cut short").
bool DecodeJpeg(const uint8_t* data, size_t size, SDecodedImage& out, std::string& error,
                int maxSide = kMaxImageSide);
// PNG or JPEG, told apart by their signatures.
bool DecodeImage(const uint8_t* data, size_t size, SDecodedImage& out, std::string& error,
                 int maxSide = kMaxImageSide);

// An 8-bit RGBA PNG (rows top to bottom) for tools and screenshots.
bool EncodePngRGBA(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out);
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace QVX
