#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Font.h"
#include "ui/BaseWidget.h"

namespace QVX {
class CTextureResource;
}

namespace QVX::stratum::ui {

class CImageWidget;

// A text in a bitmap font: every visible character is a small image showing its glyph. The
// text is cut into lines at a maximum width (word by word, or character by character for
// Japanese and Chinese), aligned by the hot spot, coloured by inline "<color:AARRGGBB>"
// ... "</color>" tags, and may hide spans between "^" marks.
class CTextWidget : public CBaseWidget {
public:
    // The classification of a character that is not a glyph of the font.
    static constexpr int32_t kSpaceCode = 10000001;
    static constexpr int32_t kNewlineCode = 10000002;
    static constexpr int32_t kHiddenCode = 10000003;
    static constexpr int32_t kMissingCode = -1;
    // A glyph image's tag is the glyph index minus this, so an image already showing the glyph is kept.
    static constexpr int32_t kGlyphTagOffset = 10000;

    // One laid-out line: characters [first, end) of the text.
    struct SLine {
        int32_t first = 0;
        int32_t end = 0;
    };

    static CTextWidget* Create();
    static CTextWidget* Create(const std::u16string& text, const CFont* font);

protected:
    // Gives the font texture back and ends the glyph container if it was never attached.
    ~CTextWidget() override;

public:
    void Init() override;
    // The glyph container takes the displayed colour as its own, so the glyphs follow it.
    void OnColorChanged() override;
    // A new alignment lays the text out again.
    void OnHotSpotChanged() override;
    // "font", "text" ("#id" is a string id), "letter_spacing", "space_size", "line_height", "max_width".
    void ParseXMLAttributes(const pugi::xml_node& node) override;

    // Takes the font's glyphs, kerning pairs, metrics and texture, keeps the text as the
    // template text and lays it out. Null leaves the widget without a font (nothing shown).
    void SetFont(const CFont* font, const std::u16string& text);
    // Lays out a new text with the current font; without one nothing is shown.
    void SetText(const std::u16string& text);
    // The laid-out text, colour tags removed.
    std::u16string GetText() const { return m_text; }
    // The text last given with a font (a layout's text before placeholders are filled).
    std::u16string GetTemplateText() const { return m_templateText; }
    const CFont* GetFont() const { return m_font; }

    // Width of the widest line among characters [first, end); hidden characters count as spaces.
    float MeasureRange(int32_t first, int32_t end) const;
    // Index of the glyph record for the code in the copied table, or kMissingCode.
    int32_t FindGlyph(char16_t code) const;
    int32_t GetKerning(int32_t first, int32_t second) const;

    // These take effect at the next layout.
    float GetLetterSpacing() const { return m_letterSpacing; }
    void SetLetterSpacing(float spacing) { m_letterSpacing = spacing; }
    int32_t GetSpaceSize() const { return m_spaceSize; }
    void SetSpaceSize(int32_t size) { m_spaceSize = size; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    void SetLineHeight(int32_t height) { m_lineHeight = height; }
    int32_t GetHalfSize() const { return m_halfSize; }
    // 0 or less: no wrapping, only line feeds end lines.
    float GetMaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(float width) { m_maxWidth = width; }

    // What the last layout made, for widgets built on texts and for tests.
    const std::vector<int32_t>& GetCharacterCodes() const { return m_codes; }
    const std::map<int32_t, Color>& GetColorMap() const { return m_colorMap; }
    const std::vector<SLine>& GetLines() const { return m_lines; }
    // Every glyph image made so far, in creation order; the first GetGlyphsUsed show the text.
    const std::vector<CImageWidget*>& GetGlyphImages() const { return m_glyphImages; }
    uint32_t GetGlyphsUsed() const { return m_glyphsUsed; }
    CBaseWidget* GetGlyphContainer() const { return m_glyphContainer; }
    CTextureResource* GetFontTexture() const { return m_fontTexture; }

private:
    // Removes complete colour tags from m_text and fills the colour map.
    void ParseColorTags();
    void ClassifyCharacters();
    void PlaceLine(int32_t x, float y, int32_t first, int32_t end);
    CImageWidget* TakeGlyphImage();
    void PlaceContainer(float totalHeight, float widest);
    void HideUnusedGlyphs();
    void ReleaseFontTexture();
    void EnsureContainer();
    static bool IsGlyphCode(int32_t code) { return code >= 0 && code < kSpaceCode; }

    uint32_t m_glyphsUsed = 0;
    std::vector<CImageWidget*> m_glyphImages;
    std::u16string m_text;
    // The text as last given, tags included: relayouts start from it so they keep the colours.
    std::u16string m_sourceText;
    std::u16string m_templateText;
    const CFont* m_font = nullptr;
    float m_yShift = 0.0f;
    CBaseWidget* m_glyphContainer = nullptr;
    std::vector<SFontGlyph> m_glyphs;
    CFont::KerningMap m_kernings;
    float m_maxWidth = 0.0f;
    std::vector<int32_t> m_codes;
    std::string m_fontTexturePath;
    CTextureResource* m_fontTexture = nullptr;
    float m_letterSpacing = 0.0f;
    int32_t m_halfSize = 10;
    int32_t m_spaceSize = 8;
    int32_t m_lineHeight = 22;
    int32_t m_lastHotSpotKind = HS_MID;
    std::map<int32_t, Color> m_colorMap;
    std::vector<SLine> m_lines;
};

}  // namespace QVX::stratum::ui
