/*
 * Parses a font description from bytes that load as XML, then looks up four characters, zero and
 * 0xFFFF among them, and one kerning pair.
 */
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

#include "core/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    QVX::CFont font;
    font.ParseDescription(doc);
    for (char16_t c : {u' ', u'A', u'\0', u'\xFFFF'}) {
        if (const QVX::SFontGlyph* g = font.FindGlyph(c)) (void)g->advance;
    }
    (void)font.GetKerning(65, 86);
    return 0;
}
