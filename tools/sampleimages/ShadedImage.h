#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// A colour for each pixel of a w x h image, as 0xAARRGGBB.
using Shader = std::function<uint32_t(int x, int y, int w, int h)>;

// The image's bytes, row by row: RGB for 3 channels, RGBA for 4.
std::vector<uint8_t> Shade(int w, int h, const Shader& shade, int channels);
// Writes the shaded image as an RGBA PNG; false when it cannot be written.
bool WritePng(const std::filesystem::path& path, int w, int h, const Shader& shade);
