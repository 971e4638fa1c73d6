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
// Writes the shaded image as an RGB JPEG (alpha dropped); false when it cannot be written.
bool WriteJpeg(const std::filesystem::path& path, int w, int h, const Shader& shade, int quality = 92);

// A colour at a pixel centre (x + 0.5, y + 0.5) of a w x h image, as 0xAARRGGBB.
using CentreShader = std::function<uint32_t(float x, float y, float w, float h)>;
// As WritePng, shading pixel centres, and making the file's folder first.
bool WriteCentredPng(const std::filesystem::path& path, int w, int h, const CentreShader& shade);

// The colour with each of red, green and blue moved by step, kept in 0..255 (a button's over face
// lighter, its clicked face darker); alpha kept.
uint32_t ShiftColour(uint32_t argb, int step);
// The colour's grey of the same lightness; alpha kept.
uint32_t GreyColour(uint32_t argb);
// A small integer hash, so pictures scatter their details the same way at every build.
uint32_t HashMix(uint32_t v);
