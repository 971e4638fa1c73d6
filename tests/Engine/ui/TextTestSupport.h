#pragma once
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "core/Font.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace widget_test {

using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CTextWidget;

// One glyph of a test font: its character, advance (also its width) and height.
struct TestGlyph {
    char16_t id;
    int advance;
    int height;
    int xOffset = 0;
    int yOffset = 0;
};

// A description in the engine's font format: glyphs side by side in a 256 x 64 texture.
inline std::string FontDescription(const std::vector<TestGlyph>& glyphs, int size, int lineHeight,
                                   const std::string& kernings = "") {
    std::string chars;
    int x = 0;
    for (const TestGlyph& g : glyphs) {
        chars += "<char id='" + std::to_string(int(g.id)) + "' x='" + std::to_string(x) + "' y='0' width='" +
                 std::to_string(g.advance) + "' height='" + std::to_string(g.height) + "' xoffset='" +
                 std::to_string(g.xOffset) + "' yoffset='" + std::to_string(g.yOffset) + "' xadvance='" +
                 std::to_string(g.advance) + "'/>";
        x += g.advance;
    }
    return "<font><info size='" + std::to_string(size) + "'/><common lineHeight='" + std::to_string(lineHeight) +
           "' scaleW='256' scaleH='64'/><chars count='" + std::to_string(glyphs.size()) + "'>" + chars +
           "</chars><kernings count='1'>" + kernings + "</kernings></font>";
}

// Texts over a real cache and textures, with a font "test" whose letters are 10 wide, a space of
// 6, half size 10, line height 22, "b" 16 high and the others 12, and kerning A-V of -2.
class TextTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        services.fonts = &fonts;
        std::vector<TestGlyph> glyphs;
        for (char16_t c = u'a'; c <= u'z'; ++c) glyphs.push_back({c, 10, c == u'b' ? 16 : 12});
        glyphs.push_back({u'A', 10, 12});
        glyphs.push_back({u'V', 10, 12});
        glyphs.push_back({u' ', 6, 0});
        AddFont("test", FontDescription(glyphs, 20, 22, "<kerning first='65' second='86' amount='-2'/>"),
                "fonts/test.png");
    }
    QVX::CFont* AddFont(const std::string& name, const std::string& description, const std::string& texture) {
        WriteSolidPng(texture, 256, 64);
        pugi::xml_document entry, desc;
        const std::string e = "<font name='" + name + "' texturePath='" + texture + "'/>";
        EXPECT_TRUE(entry.load_string(e.c_str()));
        EXPECT_TRUE(desc.load_string(description.c_str()));
        return &fonts.LoadFont(entry.first_child(), desc);
    }
    const QVX::CFont* Font(const std::string& name = "test") { return fonts.GetFont(name); }
    CTextWidget* MakeText(const std::u16string& text, float maxWidth = 0.0f, int hotSpot = 0) {
        CTextWidget* t = CTextWidget::Create();
        made.push_back(t);
        t->SetHotSpot(hotSpot, Vector());
        t->SetMaxWidth(maxWidth);
        t->SetFont(Font(), text);
        return t;
    }
    // The lines of the last layout as (first, end) pairs.
    static std::vector<std::pair<int, int>> Lines(const CTextWidget* t) {
        std::vector<std::pair<int, int>> out;
        for (const auto& l : t->GetLines()) out.emplace_back(l.first, l.end);
        return out;
    }
    static CImageWidget* Glyph(const CTextWidget* t, size_t i) { return t->GetGlyphImages().at(i); }

    QVX::CFontManager fonts;
};

}  // namespace widget_test
