// Random texts and box widths through the text layout: it must end, and read and place only
// what lies inside the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "core/EngineServices.h"
#include "core/Font.h"
#include "core/Localization.h"
#include "managers/WidgetRegistry.h"
#include "ui/TextWidget.h"

namespace {

struct FuzzServices {
    QVX::CLocalization strings;
    QVX::Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices record;
};

// Printable ASCII and one ideograph, with uneven advances, offsets and a few kerning pairs.
const QVX::CFont& FuzzFont() {
    static QVX::CFont font = [] {
        std::string chars;
        int count = 0;
        auto add = [&](int id, int advance, int xOffset) {
            chars += "<char id='" + std::to_string(id) + "' x='0' y='0' width='" + std::to_string(advance) +
                     "' height='" + std::to_string(8 + id % 9) + "' xoffset='" + std::to_string(xOffset) +
                     "' yoffset='2' xadvance='" + std::to_string(advance) + "'/>";
            ++count;
        };
        for (int c = 0x20; c < 0x7F; ++c) add(c, c == 0x20 ? 5 : 1 + (c * 7) % 23, c % 5 - 2);
        add(0x4E00, 24, 0);
        const std::string text = "<font><info size='20'/><common lineHeight='22' scaleW='256' scaleH='256'/>"
                                 "<chars count='" + std::to_string(count) + "'>" + chars +
                                 "</chars><kernings count='3'><kerning first='65' second='86' amount='-3'/>"
                                 "<kerning first='84' second='111' amount='-2'/>"
                                 "<kerning first='102' second='102' amount='1'/></kernings></font>";
        pugi::xml_document doc;
        doc.load_string(text.c_str());
        QVX::CFont f;
        f.ParseDescription(doc);
        return f;
    }();
    return font;
}

}  // namespace

// Byte 0: hot-spot kind (low nibble, up to 9) and the Japanese mode (bit 4); byte 1: maximum
// width (0 = no wrapping); byte 2: letter spacing in quarters; the rest: the text, one character
// a byte, bytes from 0x80 up being the ideograph or a character the font lacks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace QVX::stratum;
    if (size < 3) return 0;
    static FuzzServices services;
    services.strings.SetLanguage((data[0] & 0x10) ? "jp" : "en");
    services.record.strings = &services.strings;
    services.record.canvasSize = &services.canvas;
    QVX::SEngineServices::Install(&services.record);

    std::u16string text;
    const size_t length = std::min<size_t>(size - 3, 400);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = data[3 + i];
        text.push_back(b < 0x80 ? char16_t(b) : (b & 1) ? u'\u4E00' : char16_t(0x0400 + b));
    }

    ui::CTextWidget* widget = ui::CTextWidget::Create();
    widget->SetHotSpot(data[0] % 10, QVX::Vector());
    widget->SetMaxWidth(float(data[1]));
    widget->SetFont(&FuzzFont(), u"");
    widget->SetLetterSpacing(float(int8_t(data[2])) / 4.0f);
    widget->SetText(text);

    const int32_t count = int32_t(widget->GetCharacterCodes().size());
    if (count != int32_t(widget->GetText().size())) __builtin_trap();
    int32_t previousEnd = 0;
    for (const auto& line : widget->GetLines()) {
        if (line.first < previousEnd || line.end < line.first || line.end > count) __builtin_trap();
        previousEnd = line.end;
    }
    if (widget->GetGlyphsUsed() > widget->GetGlyphImages().size()) __builtin_trap();
    (void)widget->MeasureRange(-5, count + 5);

    widget->Destroy();
    managers::CWidgetRegistry::GetInstance().Flush();
    managers::CWidgetRegistry::GetInstance().Flush();
    QVX::SEngineServices::Install(nullptr);
    return 0;
}
