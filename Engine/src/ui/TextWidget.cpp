/*
 * Lays out a string as one image widget per glyph, all under a single container child. SetFont
 * copies the font's tables and takes its texture; SetText then strips the colour tags, gives each
 * remaining character a code, breaks lines by width and places the images by hot spot. A new hot
 * spot or layout attribute runs SetText again on the stored source text. The images are pooled:
 * each layout reuses them from the first on and hides those left over. Codes, colours and line
 * ranges share one index, the character's place in the text after its tags are gone.
 */
#include "ui/TextWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/EngineServices.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

namespace {

// Switches hiding on and off: "a^bc^d" draws only a and d.
constexpr char16_t kHideMark = u'^';
const std::u16string kColorOpen = u"<color:";
const std::u16string kColorClose = u"</color>";
// "<color:" + eight hex digits + ">".
constexpr size_t kColorTagLength = 16;

// Chooses the wrapping rule in SetText: true lets a line end before any character, because these
// languages are written without spaces between words.
bool IsCjkLanguage() {
    const CLocalization* strings = SEngineServices::Get().strings;
    if (!strings) {
        SEngineServices::ReportMissing("string table", "texts are broken into lines at spaces");
        return false;
    }
    const std::string& language = strings->GetLanguage();
    return language == "jp" || language == "zh";
}

}  // namespace

CTextWidget* CTextWidget::Create() { return CreateWidget<CTextWidget>(); }

CTextWidget* CTextWidget::Create(const std::u16string& text, const CFont* font) {
    CTextWidget* widget = Create();
    widget->SetFont(font, text);
    return widget;
}

CTextWidget::~CTextWidget() {
    // Gives back the reference that SetFont took from the cache.
    ReleaseFontTexture();
    // Attached, the container went with the children; never attached, it is ours to end.
    if (m_glyphContainer) {
        // Cleared before the container ends, or its callback would write to the members of a text
        // that is itself ending.
        m_glyphContainer->SetDestroyCallback(nullptr);
        if (!m_glyphContainer->IsReleased()) m_glyphContainer->Destroy();
    }
}

void CTextWidget::Init() {
    CBaseWidget::Init();
    m_glyphsUsed = 0;
    m_yShift = 0.0f;
    m_maxWidth = 0.0f;
    m_letterSpacing = 0.0f;
    m_halfSize = 10;
    m_spaceSize = 8;
    m_lineHeight = 22;
    // Noted here so that a hot spot notice without a real change starts no layout.
    m_lastHotSpotKind = m_hotSpotKind;
    EnsureContainer();
}

void CTextWidget::EnsureContainer() {
    if (m_glyphContainer) return;
    // The images are children of the container, so pointers from an earlier container must not
    // survive into the new pool.
    m_glyphImages.clear();
    m_glyphsUsed = 0;
    m_glyphContainer = CBaseWidget::Create();
    // Lets OnColorChanged colour the glyphs by colouring the container alone.
    m_glyphContainer->SetCascadeColorChange(true);
    // Someone may end the children (DestroyChildren); the text must not use them afterwards.
    m_glyphContainer->SetDestroyCallback([this] {
        m_glyphContainer = nullptr;
        m_glyphImages.clear();
        m_glyphsUsed = 0;
    });
}

void CTextWidget::OnColorChanged() {
    // Glyphs coloured by a tag ignore the cascade and keep their own colour.
    if (m_glyphContainer) m_glyphContainer->SetColor(m_displayedColor, true);
}

void CTextWidget::OnHotSpotChanged() {
    if (m_hotSpotKind == m_lastHotSpotKind) return;
    m_lastHotSpotKind = m_hotSpotKind;
    // Each line is aligned while it is placed, so another hot spot needs a full layout. It starts
    // from the source text, because m_text has already lost its tags.
    SetText(m_sourceText);
}

// ---------------------------------------------------------------------------
// Font

void CTextWidget::ReleaseFontTexture() {
    // The pointer is cleared at the end, so a second call gives nothing back twice.
    if (!m_fontTexture) return;
    if (CResourceManager* cache = SEngineServices::Get().cache) cache->ReleaseResource(m_fontTexture);
    m_fontTexture = nullptr;
}

void CTextWidget::SetFont(const CFont* font, const std::u16string& text) {
    EnsureContainer();
    // Attached once: a second attach of the same child would only be refused or doubled.
    if (m_glyphContainer->GetParent() != this) AddChild(m_glyphContainer);

    m_font = font;
    if (font) {
        // These values replace spacing and line height set earlier by attributes, which is why
        // ParseXMLAttributes applies its own after calling SetFont.
        m_glyphs = font->GetGlyphs();
        m_kernings = font->GetKernings();
        m_letterSpacing = font->GetLetterSpacing();
        m_halfSize = font->GetHalfSize();
        m_spaceSize = font->GetSpaceAdvance();
        m_lineHeight = font->GetLineHeight();
        m_fontTexturePath = font->GetTexturePath();
    } else {
        // An empty glyph table is how SetText recognises that there is no font.
        m_glyphs.clear();
        m_kernings.clear();
        m_fontTexturePath.clear();
    }

    // The new reference first, so a font sharing the texture does not let it drop to unused.
    CTextureResource* texture = nullptr;
    CResourceManager* cache = SEngineServices::Get().cache;
    if (!cache && !m_fontTexturePath.empty())
        SEngineServices::ReportMissing("resource cache", "font texture '" + m_fontTexturePath + "' not loaded");
    if (cache && !m_fontTexturePath.empty()) {
        IResource* resource = cache->GetResource(m_fontTexturePath);
        texture = dynamic_cast<CTextureResource*>(resource);
        // The cache handed out a reference even though the resource is no texture, so it has to be
        // returned.
        if (!texture && resource) cache->ReleaseResource(resource);
    }
    ReleaseFontTexture();
    m_fontTexture = texture;

    // Glyph indices of the old font mean other glyphs in the new one: every image is set up anew,
    // and the ones the new layout leaves unused hold no reference to the old texture.
    for (CImageWidget* image : m_glyphImages) {
        // The tag records which glyph an image shows; PlaceLine skips the texture set-up when it
        // matches.
        image->SetTag(-1);
        image->SetTextureResource(nullptr);
    }

    // Kept apart from the source text, which later SetText calls replace; a layout element that
    // names only a font falls back on this one.
    m_templateText = text;
    SetText(text);
}

int32_t CTextWidget::FindGlyph(char16_t code) const {
    // Binary search over the half-open range from low to high, which needs the glyphs sorted by
    // rising id. With ids 65, 66 and 70, looking for 70 tests index 1, then finds index 2; looking
    // for 68 empties the range and reports a missing code.
    size_t low = 0, high = m_glyphs.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const uint16_t id = m_glyphs[mid].id;
        if (id == code) return int32_t(mid);
        if (id < code)
            low = mid + 1;
        else
            high = mid;
    }
    return kMissingCode;
}

int32_t CTextWidget::GetKerning(int32_t first, int32_t second) const {
    // Kerning is stored by the first character's id, and the order of the two counts. Pairs not
    // listed add 0.
    const auto it = m_kernings.find(first);
    if (it == m_kernings.end()) return 0;
    for (const SKerningPair& pair : it->second)
        if (pair.second == second) return pair.amount;
    return 0;
}

// ---------------------------------------------------------------------------
// Layout

void CTextWidget::ParseColorTags() {
    // Works on m_text in place and must run before ClassifyCharacters, so that codes and colours
    // count the same characters. "a<color:FFFF0000>bc</color>d" has its tag at 1; erasing 16
    // characters leaves the closing tag at 3, and erasing that leaves "abcd" with 1 and 2 in red.
    m_colorMap.clear();
    size_t from = 0;
    for (;;) {
        const size_t open = m_text.find(kColorOpen, from);
        if (open == std::u16string::npos) return;
        Color color;
        // The length is tested first, so a tag cut off by the end of the text is not read past it.
        const bool complete = open + kColorTagLength <= m_text.size() && m_text[open + kColorTagLength - 1] == u'>' &&
                              ParseHexColorW(m_text.substr(open + kColorOpen.size(), 8), color);
        if (!complete) {
            // Shown as it stands; reading on from the next character keeps the walk finite.
            GetLog().WriteError("Text colour tag is not \"<color:AARRGGBB>\" - shown as text: " +
                                Utf16ToUtf8(m_text.substr(open, kColorTagLength)));
            from = open + 1;
            continue;
        }
        m_text.erase(open, kColorTagLength);
        // Only a closing tag after the opening one ends its span.
        size_t close = m_text.find(kColorClose, open);
        if (close == std::u16string::npos) {
            GetLog().WriteError("Text colour tag without \"</color>\" - coloured to the end: " + Utf16ToUtf8(m_text));
            close = m_text.size();
        } else {
            m_text.erase(close, kColorClose.size());
        }
        for (size_t i = open; i < close; ++i) m_colorMap[int32_t(i)] = color;
        from = open;
    }
}

void CTextWidget::ClassifyCharacters() {
    // One code for each character, so an index is valid in both. Ordinary characters get their
    // glyph's index, or the missing code when the font lacks them.
    m_codes.assign(m_text.size(), kMissingCode);
    bool hidden = false;
    for (size_t i = 0; i < m_text.size(); ++i) {
        const char16_t c = m_text[i];
        // Hiding is tested before spaces and line feeds, so a line feed between two marks breaks
        // no line. A mark without a partner hides the rest of the text.
        if (c == kHideMark) {
            hidden = !hidden;
            m_codes[i] = kHiddenCode;
        } else if (hidden) {
            m_codes[i] = kHiddenCode;
        } else if (c == u' ') {
            m_codes[i] = kSpaceCode;
        } else if (c == u'\n') {
            m_codes[i] = kNewlineCode;
        } else {
            m_codes[i] = FindGlyph(c);
        }
    }
}

float CTextWidget::MeasureRange(int32_t first, int32_t end) const {
    // Returns the width of the widest line in the range, whose end is exclusive. Bounds outside
    // the text are clamped, and an empty range gives 0.
    const int32_t count = int32_t(m_codes.size());
    first = std::max(first, 0);
    end = std::min(end, count);
    float widest = 0.0f, x = 0.0f;
    int32_t previous = -1;
    for (int32_t i = first; i < end; ++i) {
        const int32_t code = m_codes[size_t(i)];
        if (code == kSpaceCode || code == kHiddenCode) {
            x += float(m_spaceSize);
        } else if (code == kNewlineCode) {
            widest = std::max(widest, x);
            x = 0.0f;
            previous = -1;
        } else if (IsGlyphCode(code)) {
            const SFontGlyph& glyph = m_glyphs[size_t(code)];
            if (previous >= 0) x += float(GetKerning(previous, glyph.id));
            // Two glyphs with offsets 1 and 0, advances 10 and 12, a kerning of -2 and a letter
            // spacing of 1 give 12, then 10 after kerning, then 23. The spacing after the last
            // glyph is counted too.
            x += float(glyph.xOffset + glyph.advance) + m_letterSpacing;
            previous = glyph.id;
        }
    }
    // The last line has no line feed to record it, so it is compared here.
    return std::max(widest, x);
}

CImageWidget* CTextWidget::TakeGlyphImage() {
    // m_glyphsUsed is both the number of images taken and the index of the next one. New images
    // are made only when the pool runs out, so it grows to the longest text shown.
    if (m_glyphsUsed < m_glyphImages.size()) {
        CImageWidget* image = m_glyphImages[m_glyphsUsed++];
        if (!image->IsVisible()) image->SetVisible(true);
        return image;
    }
    CImageWidget* image = CImageWidget::Create();
    image->SetHotSpot(HS_UL, Vector());
    // The container owns the image; the pool only points to it.
    m_glyphContainer->AddChild(image);
    m_glyphImages.push_back(image);
    ++m_glyphsUsed;
    return image;
}

void CTextWidget::PlaceLine(int32_t x, float y, int32_t first, int32_t end) {
    int32_t previous = -1;
    for (int32_t i = first; i < end; ++i) {
        const int32_t code = m_codes[size_t(i)];
        if (code == kSpaceCode) {
            x += int32_t(m_letterSpacing) + m_spaceSize;
            continue;
        }
        if (!IsGlyphCode(code)) continue;  // hidden, missing (and a line feed the cut kept)
        const SFontGlyph& glyph = m_glyphs[size_t(code)];
        CImageWidget* image = TakeGlyphImage();
        const auto colored = m_colorMap.find(i);
        if (colored != m_colorMap.end()) {
            // Taken out of the cascade, or the next colour change of the text would paint over the
            // tag's colour.
            image->SetIgnoreCascadeColor(true);
            image->SetColor(colored->second, true);
        } else {
            // A reused image may still carry a tag's colour, so it rejoins the cascade and goes
            // back to white.
            image->SetIgnoreCascadeColor(false);
            image->SetColor(Color(0xFFFFFFFFu), true);
        }
        // Texture, rectangle and size are set only when the image last showed another glyph, which
        // keeps repeated layouts of similar texts cheap.
        if (image->GetTag() != code - kGlyphTagOffset) {
            image->SetTextureResource(m_fontTexture);
            image->SetTextureRect(SUVRect{glyph.left, glyph.top, glyph.right, glyph.bottom});
            image->SetSizeF(glyph.width, glyph.height, 0.0f);
            image->SetHotSpot(HS_UL, Vector());
            image->SetTag(code - kGlyphTagOffset);
        }
        // Added before the image is positioned, since kerning moves this glyph and not the next.
        if (previous >= 0) x += GetKerning(previous, glyph.id);
        image->SetPositionF(float(x), y + float(glyph.yOffset), 0.0f);
        // The pen stays on whole pixels, dropping the fraction at each glyph: from 10, an offset
        // of 1, an advance of 8 and a spacing of 0.5 lead to 19.
        x = int32_t(float(x + glyph.xOffset + glyph.advance) + m_letterSpacing);
        previous = glyph.id;
    }
}

void CTextWidget::SetText(const std::u16string& text) {
    // The caller may pass m_sourceText itself, as OnHotSpotChanged does. Tags are removed from
    // m_text only, so the source can be laid out again.
    m_sourceText = text;
    m_lastHotSpotKind = m_hotSpotKind;
    if (m_glyphs.empty()) {
        // Without a font nothing is laid out; glyphs of an earlier font must not linger.
        m_text = text;
        m_codes.clear();
        m_colorMap.clear();
        m_lines.clear();
        m_glyphsUsed = 0;
        HideUnusedGlyphs();
        return;
    }
    EnsureContainer();

    m_glyphContainer->SetPositionF(0.0f, 0.0f, 0.0f);
    m_glyphsUsed = 0;
    m_yShift = 0.0f;
    m_text = text;
    m_lines.clear();

    ParseColorTags();
    ClassifyCharacters();
    const bool cjk = IsCjkLanguage();
    const int32_t kind = m_hotSpotKind;
    // This range, like those in PlaceContainer, needs the hot spot constants numbered row by row:
    // upper, middle, bottom.
    const bool shifts = kind >= HS_ML && kind <= HS_DR;
    const float half = float(m_halfSize);

    const int32_t count = int32_t(m_codes.size());
    // A maximum width of 0 or less turns wrapping off, and only line feeds break lines.
    const bool wrap = m_maxWidth > 0.0f;
    float widest = 0.0f, lineY = 0.0f, totalHeight = 0.0f, tallest = 0.0f;

    auto placeLine = [&](int32_t first, int32_t end) {
        m_lines.push_back(SLine{first, end});
        const float w = MeasureRange(first, end);
        widest = std::max(widest, w);
        float x = 0.0f, y = lineY;
        switch (kind) {
            case HS_UL: break;
            case HS_MU: x = float(-int32_t(w) / 2); break;
            case HS_UR: x = -w; break;
            case HS_ML: y = lineY - half; break;
            case HS_MID: x = -w / 2; y = lineY - half; break;
            case HS_MR: x = -w; y = lineY - half; break;
            case HS_DL: y = lineY - half; break;
            case HS_MD: x = std::trunc(-w * 0.5f); y = lineY - half; break;
            case HS_DR: x = -w; y = lineY - half; break;
            default: return;  // no alignment, no glyphs
        }
        PlaceLine(int32_t(x), y, first, end);
    };
    // Runs between two lines and not after the last, so three lines of 22 give a total height of
    // 44.
    auto nextLine = [&] {
        lineY += float(m_lineHeight);
        totalHeight += float(m_lineHeight);
        if (shifts) m_yShift -= float(m_lineHeight) * 0.5f;
    };

    // x is the width since start, and lastSpace the latest space seen on this line, or -1. guard
    // is the index at which a cut was last decided.
    int32_t x = 0, start = 0, lastSpace = -1, guard = -1;
    int32_t i = 0;
    while (i < count) {
        const int32_t code = m_codes[size_t(i)];
        if (wrap) {
            if (code == kSpaceCode) {
                x += m_spaceSize;
            } else if (IsGlyphCode(code)) {
                const SFontGlyph& glyph = m_glyphs[size_t(code)];
                x = int32_t(float(x + glyph.xOffset + glyph.advance) + m_letterSpacing);
                tallest = std::max(tallest, glyph.height);
            }
            // With spaces between words, the width is tested only where a word ends or at the last
            // character. The other languages test it at each character.
            const bool testHere = cjk || code == kSpaceCode || code == kNewlineCode || i == count - 1;
            // Reaching the maximum already counts as too wide: at 100, a width of 99 stays and 100
            // is cut.
            if (testHere && !(float(x) < m_maxWidth)) {
                if (cjk) {
                    // The overflowing character begins the next line; a line never stays empty.
                    const bool alone = i == start;
                    // The last character alone is the last line; cutting after it would add an empty one.
                    if (alone && i == count - 1) break;
                    // With a maximum of 50 and characters 20 wide, the third reaches 60, so the
                    // line takes the first two and the third is read again at width 0. A character
                    // too wide by itself gets its own line.
                    const int32_t end = alone ? i + 1 : i;
                    placeLine(start, end);
                    nextLine();
                    start = end;
                    i = end;
                    x = 0;
                    lastSpace = -1;
                    continue;
                }
                bool cut = false;
                int32_t end = i;
                if (guard == i) {
                    // This point was cut at once already: let it through.
                    guard = i + 1;
                } else {
                    // A space before the line's start belongs to an earlier line.
                    const bool spaceSeen = lastSpace >= start;
                    // With glyphs 10 wide, spaces 8 and a maximum of 40, "aa bb" reaches 48 at the
                    // last b. The cut falls on the space at 2, and the walk goes back to 3 to
                    // measure "bb" afresh.
                    end = spaceSeen ? lastSpace : i;
                    guard = i;
                    // A cut drops the character it falls on. With no space to cut at, the last
                    // character would be lost, so the line stays whole.
                    cut = !(end == count - 1 && !spaceSeen);
                }
                if (cut) {
                    placeLine(start, end);
                    nextLine();
                    // The space at the cut belongs to neither line.
                    start = end + 1;
                    i = end + 1;
                    x = 0;
                    lastSpace = -1;
                    continue;
                }
            }
        }
        if (code == kSpaceCode) {
            // Set after the width test, so a word that overflows at its closing space is cut at
            // the space before it.
            lastSpace = i;
        } else if (code == kNewlineCode) {
            // The line feed belongs to neither line. Two in a row place an empty line that still
            // adds its height.
            placeLine(start, i);
            nextLine();
            start = i + 1;
            x = 0;
            lastSpace = -1;
        }
        ++i;
    }
    // The rest after the last break; an empty text also gives one empty line.
    placeLine(start, count);

    // Needs the widest line and the total height, so it waits until the lines are placed.
    PlaceContainer(totalHeight, widest);
    // Three lines of 22 with a half size of 10 give 10 + (10 + 44) = 64.
    const float height = m_lines.size() <= 1 ? tallest : half + (half + totalHeight);
    SetSizeF(widest, height, 0.0f);
    HideUnusedGlyphs();
}

void CTextWidget::PlaceContainer(float totalHeight, float widest) {
    // Three lines of 22 with a half size of 10 give 54, so the middle and bottom rows move the
    // container up by 27.
    const float t = float(m_halfSize) + totalHeight;
    const int32_t kind = m_hotSpotKind;
    CBaseWidget* container = m_glyphContainer;
    if (kind >= HS_UL && kind <= HS_MR) {
        container->SetAnchor(kind);
        container->UpdateLayout();
        if (kind >= HS_ML) container->SetPositionF(0.0f, -t * 0.5f, 0.0f);
        return;
    }
    // The bottom row keeps the centre anchor a fresh text has, whatever kind was laid out before.
    if (kind >= HS_DL && kind <= HS_DR) container->SetAnchor(HS_MID);
    switch (kind) {
        // The anchor is the centre, so the left edge is reached by half the widest line: at 80 the
        // container goes to -40. For the right it goes to +40, as those lines end at the
        // container's 0.
        case HS_DL: container->SetPositionF(-widest * 0.5f, -t * 0.5f, 0.0f); break;
        case HS_MD: container->SetPositionF(0.0f, -t * 0.5f, 0.0f); break;
        case HS_DR: container->SetPositionF(widest * 0.5f, -t * 0.5f, 0.0f); break;
        default: container->SetPositionF(0.0f, m_yShift, 0.0f); break;
    }
}

void CTextWidget::HideUnusedGlyphs() {
    // Left-over images are hidden and not ended, so a longer text can take them again.
    for (size_t i = m_glyphsUsed; i < m_glyphImages.size(); ++i)
        if (m_glyphImages[i]->IsVisible()) m_glyphImages[i]->SetVisible(false);
}

// ---------------------------------------------------------------------------
// Layout attributes

void CTextWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    const pugi::xml_attribute fontAttribute = node.attribute("font");
    const pugi::xml_attribute textAttribute = node.attribute("text");
    if (fontAttribute || textAttribute) {
        const SEngineServices& services = SEngineServices::Get();
        // An element with only a text keeps the font in use, while a named font that cannot be
        // found leaves none.
        const CFont* font = m_font;
        if (fontAttribute) {
            CFontManager* fonts = services.fonts;
            if (!fonts)
                SEngineServices::ReportMissing("font service", std::string("font '") + fontAttribute.value() +
                                                                   "' not looked up");
            font = fonts ? fonts->GetFont(fontAttribute.value()) : nullptr;
            if (!font)
                GetLog().WriteError("Text " + m_name + ": no font \"" + fontAttribute.value() +
                                    "\" - the text shows nothing");
        }
        std::u16string text = m_templateText;
        if (textAttribute) {
            const std::string value = textAttribute.value();
            CLocalization* strings = services.strings;
            // A leading # marks a string id: "#title" looks up "title", while "title" is shown as
            // written. The empty check comes first because there is no first character to read.
            const bool isId = !value.empty() && value[0] == '#';
            if (isId && !strings) SEngineServices::ReportMissing("string table", "'" + value + "' shown as it is");
            if (isId && strings)
                text = strings->GetText(value.substr(1));
            else
                text = Utf8ToUtf16(value);
        }
        SetFont(font, text);
    }

    // A text from a template has just had its size reset by the element's common attributes.
    bool relayout = !fontAttribute && !textAttribute && m_font;
    if (const pugi::xml_attribute a = node.attribute("letter_spacing")) {
        m_letterSpacing = a.as_float();
        relayout = true;
    }
    if (const pugi::xml_attribute a = node.attribute("space_size")) {
        // Fractions are dropped: 7.9 becomes 7.
        m_spaceSize = int32_t(a.as_float());
        relayout = true;
    }
    if (const pugi::xml_attribute a = node.attribute("line_height")) {
        m_lineHeight = int32_t(a.as_float());
        relayout = true;
    }
    if (const pugi::xml_attribute a = node.attribute("max_width")) {
        m_maxWidth = a.as_float();
        relayout = true;
    }
    // One layout covers all the attributes above and uses the text set last.
    if (relayout) SetText(m_sourceText);
}

}  // namespace QVX::stratum::ui
