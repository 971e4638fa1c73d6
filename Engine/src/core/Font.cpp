/*
 * Builds a bitmap font's glyph table and kerning lists from a parsed XML description and answers
 * lookups on them. ParseDescription fills the glyph table in document order and then sorts it by
 * character code; the binary search in FindGlyphIndex depends on that order, and FindGlyph goes
 * through the same search. Kerning pairs are grouped by first character and searched in document
 * order.
 */
#include "core/Font.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <pugixml.hpp>

#include "core/Logger.h"

namespace QVX {

namespace {

// A number truncated to an int; out-of-range or not-a-number values are clamped, not undefined.
int TruncateToInt(double v) {
    // NaN fails both range comparisons below, so without this test it would reach the cast, which
    // is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Counts element children from 0, passing over comments, text and declarations; the type test
// comes first in the condition, so n drops for elements alone. Gives a null node when there are
// too few.
pugi::xml_node NthElementChild(const pugi::xml_node& node, int n) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && n-- == 0) return c;
    }
    return {};
}

}  // namespace

void CFont::ParseDescription(const pugi::xml_node& document) {
    m_glyphs.clear();
    m_kernings.clear();
    m_spaceAdvance = 8;

    pugi::xml_node font = document.child("font");
    pugi::xml_node root = NthElementChild(document, 0);
    // Taken by position, as the second element under the root, whatever its name; a null node here
    // makes the attributes below read as 0.
    pugi::xml_node common = NthElementChild(root, 1);
    float scaleW = common.attribute("scaleW").as_float();
    float scaleH = common.attribute("scaleH").as_float();
    m_lineHeight = TruncateToInt(common.attribute("lineHeight").as_double());
    m_letterSpacing = common.attribute("letter_spacing").as_float();
    pugi::xml_node chars = font.child("chars");
    m_glyphCount = chars.attribute("count").as_int();
    // The table holds "count" entries; a count beyond the "char" elements present is not
    // trusted for the allocation (a corrupt count must not ask for gigabytes).
    size_t elements = 0;
    for (pugi::xml_node c = chars.child("char"); c; c = c.next_sibling("char")) ++elements;
    // A count of 100 with 80 elements gives 80 entries, a count of 50 gives 50, and a negative
    // count gives none.
    size_t tableSize = std::min(static_cast<size_t>(std::max(m_glyphCount, 0)), elements);
    m_glyphs.assign(tableSize, SFontGlyph{});
    if (elements > 0 && (!(scaleW > 0) || !(scaleH > 0))) {
        GetLog().WriteError("font description without a texture size (scaleW, scaleH)");
    }

    m_halfSize = static_cast<int>(font.child("info").attribute("size").as_int() * 0.5);

    size_t filled = 0;
    int position = 0;
    for (pugi::xml_node c = chars.child("char"); c && filled < tableSize; c = c.next_sibling("char"), ++position) {
        long long id = c.attribute("id").as_llong();
        if (id < 0 || id > 0xFFFF) {
            // Outside UTF-16's single units: truncating would alias another character.
            GetLog().WriteError("font glyph id " + std::to_string(id) + " is out of range and ignored");
            continue;
        }
        SFontGlyph& g = m_glyphs[filled++];
        g.id = static_cast<uint16_t>(id);
        g.xOffset = c.attribute("xoffset").as_int();
        g.yOffset = c.attribute("yoffset").as_int();
        g.advance = c.attribute("xadvance").as_int();
        float x = c.attribute("x").as_float();
        float y = c.attribute("y").as_float();
        g.width = c.attribute("width").as_float();
        g.height = c.attribute("height").as_float();
        // Pixels become fractions of the page: x 64 and width 32 on a page 256 wide give left 0.25
        // and right 0.375.
        g.left = x / scaleW;
        g.top = y / scaleH;
        g.right = (x + g.width) / scaleW;
        g.bottom = (y + g.height) / scaleH;
        g.index = position;
        if (g.id == 32) m_spaceAdvance = g.advance;
    }
    if (m_glyphCount >= 0 && elements > static_cast<size_t>(m_glyphCount)) {
        GetLog().WriteError("font description holds " + std::to_string(elements) + " glyphs for a count of " +
                            std::to_string(m_glyphCount) + "; the extra ones are ignored");
    }

    // Being stable, the sort keeps document order among equal codes, so a lookup finds the first
    // of the duplicates.
    std::stable_sort(m_glyphs.begin(), m_glyphs.end(),
                     [](const SFontGlyph& a, const SFontGlyph& b) { return a.id < b.id; });
    // The index set while reading was the place in the document; from here on it equals what
    // FindGlyphIndex returns.
    for (size_t i = 0; i < m_glyphs.size(); ++i) m_glyphs[i].index = static_cast<int>(i);

    pugi::xml_node kernings = font.child("kernings");
    m_kerningCount = kernings.attribute("count").as_int();
    for (pugi::xml_node k = kernings.child("kerning"); k; k = k.next_sibling("kerning")) {
        m_kernings[k.attribute("first").as_int()].push_back(
            SKerningPair{k.attribute("second").as_int(), k.attribute("amount").as_int()});
    }
}

int CFont::FindGlyphIndex(char16_t code) const {
    // lower_bound stops at the first code not below the wanted one, which may be a larger code,
    // hence the equality test that follows.
    auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), code,
                               [](const SFontGlyph& g, char16_t c) { return g.id < c; });
    if (it == m_glyphs.end() || it->id != code) return -1;
    return static_cast<int>(it - m_glyphs.begin());
}

const SFontGlyph* CFont::FindGlyph(char16_t code) const {
    int i = FindGlyphIndex(code);
    // The pointer leads into the glyph table, so the next ParseDescription on this font
    // invalidates it.
    return i < 0 ? nullptr : &m_glyphs[i];
}

int CFont::GetKerning(int first, int second) const {
    auto it = m_kernings.find(first);
    if (it == m_kernings.end()) return 0;
    for (const SKerningPair& p : it->second) {
        if (p.second == second) return p.amount;
    }
    return 0;
}

}  // namespace QVX
