#pragma once
#include <cstdint>
#include <string>

namespace QVX {

// A colour packed as 0xAARRGGBB (bytes blue, green, red, alpha in memory on little-endian).
struct Color {
    uint32_t packed = 0xFFFFFFFFu;

    Color() = default;
    explicit Color(uint32_t value) : packed(value) {}
    Color(int a, int r, int g, int b) { SetColor(a, r, g, b); }

    void SetColor(int a, int r, int g, int b);
    // "#AARRGGBB" or four decimals "a r g b"; anything else is reported and changes nothing.
    void Parse(const std::string& text);

    uint32_t GetPackedColor() const { return packed; }
    int GetA() const { return (packed >> 24) & 0xFF; }
    int GetR() const { return (packed >> 16) & 0xFF; }
    int GetG() const { return (packed >> 8) & 0xFF; }
    int GetB() const { return packed & 0xFF; }
    void SetA(int v) { packed = (packed & 0x00FFFFFFu) | (uint32_t(v & 0xFF) << 24); }
    void SetR(int v) { packed = (packed & 0xFF00FFFFu) | (uint32_t(v & 0xFF) << 16); }
    void SetG(int v) { packed = (packed & 0xFFFF00FFu) | (uint32_t(v & 0xFF) << 8); }
    void SetB(int v) { packed = (packed & 0xFFFFFF00u) | uint32_t(v & 0xFF); }
    void Normalize() {}
    bool operator==(const Color& o) const { return packed == o.packed; }
};

// Eight hex digits AARRGGBB. Returns false (and gives opaque white) for any other text.
bool ParseHexColor(const std::string& text, Color& out);
bool ParseHexColorW(const std::u16string& text, Color& out);

}  // namespace QVX
