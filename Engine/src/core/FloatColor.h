#pragma once
#include <cstdint>
#include <string>

namespace QVX {

// A colour as four floats on the 0..255 scale of the packed channels.
struct FloatColor {
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
    float a = 255.0f;

    FloatColor() = default;
    FloatColor(float a_, float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(a_) {}

    // Alpha first, as in Color.
    void SetColor(float a_, float r_, float g_, float b_) { a = a_; r = r_; g = g_; b = b_; }
    // Four decimals "a r g b"; any other count is reported and changes nothing.
    void Parse(const std::string& text);
    // Channels truncated and combined without clamping: a channel above 255 spills over.
    uint32_t GetPackedColor() const;
    void Normalize() {}
};

}  // namespace QVX
