#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace QVX {

// One glyph of a bitmap font; the rectangle is in texture units.
struct SFontGlyph {
    int xOffset = 0;
    int yOffset = 0;
    int advance = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    uint16_t id = 0;
    int index = 0;
    float width = 0, height = 0;
};

struct SKerningPair {
    int second = 0;
    int amount = 0;
};

// A bitmap font: glyphs sorted by UTF-16 code, kerning pairs by first character,
// metrics and the path of its texture (loaded by whoever draws it).
class CFont {
public:
    using KerningMap = std::map<int, std::vector<SKerningPair>>;

    CFont() = default;

    // Reads a font description from its document node (the parent of its "font" element).
    // Replaces everything but the texture path.
    void ParseDescription(const pugi::xml_node& document);

    const std::vector<SFontGlyph>& GetGlyphs() const { return m_glyphs; }
    // Position of the glyph for the code in the sorted table, or -1 when the font has none.
    int FindGlyphIndex(char16_t code) const;
    const SFontGlyph* FindGlyph(char16_t code) const;
    const KerningMap& GetKernings() const { return m_kernings; }
    // The amount of the first pair (first, second), 0 when there is none.
    int GetKerning(int first, int second) const;

    int GetGlyphCount() const { return m_glyphCount; }
    int GetKerningCount() const { return m_kerningCount; }
    float GetLetterSpacing() const { return m_letterSpacing; }
    // Half the font's nominal size, truncated.
    int GetHalfSize() const { return m_halfSize; }
    // Advance of the space glyph, 8 when the font has none.
    int GetSpaceAdvance() const { return m_spaceAdvance; }
    int GetLineHeight() const { return m_lineHeight; }

    const std::string& GetTexturePath() const { return m_texturePath; }
    void SetTexturePath(std::string path) { m_texturePath = std::move(path); }

private:
    std::vector<SFontGlyph> m_glyphs;
    int m_glyphCount = 0;
    int m_kerningCount = 0;
    KerningMap m_kernings;
    float m_letterSpacing = 0;
    int m_halfSize = 0;
    int m_spaceAdvance = 8;
    int m_lineHeight = 0;
    std::string m_texturePath;
};

}  // namespace QVX
