// fontbaker: renders the chosen characters of a TrueType font into one atlas image
// (white glyphs on a transparent ground, so the engine tints them) and writes the
// description the engine's font manager reads, kerning pairs included.
//
//   fontbaker --font DejaVuSans.ttf --size 20 --ranges 0x20-0x7E,0xA0-0xFF
//             --png out.png --xml out.xml [--padding 1] [--width 256]
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Settings from the command line. A size of 0 means none was given, and both ends of each range
// are included.
struct Options {
    std::string font, png, xml;
    int size = 0;
    int padding = 1;
    int width = 256;
    std::vector<std::pair<unsigned long, unsigned long>> ranges;
};

// One rendered character. The coverage holds width * height bytes, one per pixel, without gaps
// between rows. The offsets place the bitmap from the pen position and the top of the line, while
// x and y are its atlas position, set by Pack.
struct Glyph {
    unsigned long code = 0;
    FT_UInt index = 0;
    int width = 0, height = 0, xOffset = 0, yOffset = 0, advance = 0;
    int x = 0, y = 0;
    std::vector<unsigned char> coverage;
};

// Ends the program with status 1, so callers need no path for carrying on after it.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "fontbaker: %s\n", message.c_str());
    std::exit(1);
}

// Reads items separated by commas, each a single code or first-last. For "0x20-0x7E,65" it adds 32
// to 126 and then 65 to 65. Ranges are appended, so repeating the option adds to the earlier ones.
bool ParseRanges(const std::string& text, Options& o) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? text.size() : comma + 1;
        // Skips empty items, so a trailing comma does no harm; text with nothing but commas still
        // fails at the end.
        if (item.empty()) continue;
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0. end stops at the
        // first character not used, which must be a dash or the end of the item.
        unsigned long first = std::strtoul(item.c_str(), &end, 0);
        unsigned long last = first;
        if (*end == '-') last = std::strtoul(end + 1, &end, 0);
        // Rejects leftover text, reversed ranges and codes above 0xFFFF. The limit also lets the
        // loop in main that counts up to and including last come to an end.
        if (*end != '\0' || last < first || last > 0xFFFF) return false;
        o.ranges.emplace_back(first, last);
    }
    return !o.ranges.empty();
}

// Takes options strictly in pairs of name and value, then checks them together, so their order
// does not matter.
Options ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) Fail("missing value after " + a);
        std::string v = argv[++i];
        if (a == "--font") o.font = v;
        else if (a == "--png") o.png = v;
        else if (a == "--xml") o.xml = v;
        else if (a == "--size") o.size = std::atoi(v.c_str());
        else if (a == "--padding") o.padding = std::atoi(v.c_str());
        else if (a == "--width") o.width = std::atoi(v.c_str());
        else if (a == "--ranges") {
            if (!ParseRanges(v, o)) Fail("bad character ranges: " + v);
        } else Fail("unknown option " + a);
    }
    if (o.font.empty() || o.png.empty() || o.xml.empty() || o.size <= 0 || o.ranges.empty() || o.padding < 0 ||
        o.width < 16)
        Fail("usage: fontbaker --font F.ttf --size N --ranges A-B,... --png OUT.png --xml OUT.xml "
             "[--padding P] [--width W]");
    return o;
}

// FreeType measures in 64ths of a pixel. Adding half a pixel before the shift rounds to the
// nearest: 95 gives 1, 96 gives 2, and a kerning of -40 gives -1.
int RoundedPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Shelf packing in code order: simple and reproducible from run to run.
int Pack(std::vector<Glyph>& glyphs, int width, int padding) {
    int x = padding, y = padding, shelf = 0;
    for (Glyph& g : glyphs) {
        // After this check a glyph is sure to fit on an empty row, so moving to a new row below is
        // enough.
        if (g.width + 2 * padding > width) Fail("atlas too narrow for a glyph; raise --width");
        // Neighbours share one padding between them. With width 256 and padding 1, a glyph 5 wide
        // at x = 250 still fits, but one 6 wide goes to the next row.
        if (x + g.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + padding;
        shelf = std::max(shelf, g.height);
    }
    int height = y + shelf + padding;
    // The height is rounded up to a power of two, at least 16: 59 used rows give 64. The width is
    // kept as given.
    int pow2 = 16;
    while (pow2 < height) pow2 *= 2;
    return pow2;
}

void WritePng(const std::string& path, const std::vector<Glyph>& glyphs, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
    // Even empty pixels are white with zero alpha, so filtering at a glyph's edge blends towards
    // white, not black. Only the alpha byte is changed after this.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const Glyph& g : glyphs) {
        for (int r = 0; r < g.height; ++r) {
            for (int c = 0; c < g.width; ++c) {
                rgba[(static_cast<size_t>(g.y + r) * width + g.x + c) * 4 + 3] = g.coverage[r * g.width + c];
            }
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no error handlers given, libpng reports a failure by jumping back to this setjmp, which
    // then returns nonzero. Any failed PNG call below therefore ends in this branch. The test of
    // info comes first because the jump buffer exists only if png was created.
    if (!info || setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        Fail("PNG encoding failed for " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int r = 0; r < height; ++r) png_write_row(png, &rgba[static_cast<size_t>(r) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The description names the image without its folder. Only '/' counts as a separator.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseArgs(argc, argv);

    FT_Library library;
    if (FT_Init_FreeType(&library)) Fail("FreeType did not start");
    FT_Face face;
    if (FT_New_Face(library, o.font.c_str(), 0, &face)) Fail("cannot open font " + o.font);
    // A width of 0 means the same as the height. This must come before the metrics are read and
    // glyphs are loaded, since both depend on the chosen size.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(o.size))) Fail("font cannot be set to that size");

    // Distance from the top of the line to the baseline, used for every yOffset and written out as
    // base.
    const int ascender = RoundedPixels(face->size->metrics.ascender);
    const int lineHeight = RoundedPixels(face->size->metrics.height);

    std::vector<Glyph> glyphs;
    for (auto [first, last] : o.ranges) {
        for (unsigned long code = first; code <= last; ++code) {
            FT_UInt index = FT_Get_Char_Index(face, code);
            if (index == 0) continue;  // the font has no drawing for it
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) {
                std::fprintf(stderr, "fontbaker: glyph U+%04lX could not be rendered, skipped\n", code);
                continue;
            }
            // FreeType reuses this slot for every glyph it loads, so the measures and pixels must
            // be copied out before the next pass.
            FT_GlyphSlot slot = face->glyph;
            Glyph g;
            g.code = code;
            g.index = index;
            g.width = static_cast<int>(slot->bitmap.width);
            g.height = static_cast<int>(slot->bitmap.rows);
            g.xOffset = slot->bitmap_left;
            // bitmap_top counts upwards from the baseline, while the offset counts down from the
            // line's top: an ascender of 19 and a top of 15 give 4.
            g.yOffset = ascender - slot->bitmap_top;
            g.advance = RoundedPixels(slot->advance.x);
            g.coverage.resize(static_cast<size_t>(g.width) * g.height);
            // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the width.
            // Copying row by row drops the extra bytes, as WritePng expects. Blank characters such
            // as the space have no rows but keep their advance.
            for (int r = 0; r < g.height; ++r) {
                std::memcpy(&g.coverage[static_cast<size_t>(r) * g.width], slot->bitmap.buffer + r * slot->bitmap.pitch,
                            g.width);
            }
            glyphs.push_back(std::move(g));
        }
    }
    // Overlapping ranges such as 0x20-0x7E,0x41-0x5A load the same characters twice. Sorting by
    // code brings the copies together, which unique needs to remove them, and also fixes the
    // packing order.
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code == b.code; }),
                 glyphs.end());
    if (glyphs.empty()) Fail("the font has none of the requested characters");

    const int height = Pack(glyphs, o.width, o.padding);
    WritePng(o.png, glyphs, o.width, height);

    // Collected before anything is written, because the count stands ahead of the pairs in the
    // file.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs) {
            // Tries every ordered pair, as the kerning of A before V is separate from V before A.
            // The work grows with the square of the glyph count: 191 glyphs make 36481 queries.
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                // FreeType looks pairs up by glyph index, while the description names them by
                // character code.
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &k) == 0) {
                    int amount = RoundedPixels(k.x);
                    if (amount != 0) {
                        kernings.push_back("    <kerning first=\"" + std::to_string(a.code) + "\" second=\"" +
                                           std::to_string(b.code) + "\" amount=\"" + std::to_string(amount) + "\"/>\n");
                    }
                }
            }
        }
    }

    std::FILE* f = std::fopen(o.xml.c_str(), "wb");
    if (!f) Fail("cannot write " + o.xml);
    // FreeType leaves these names null when the font has none, and a std::string must not be built
    // from null.
    std::string family = face->family_name ? face->family_name : "";
    std::string style = face->style_name ? face->style_name : "";
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n");
    std::fprintf(f, "  <info face=\"%s\" style=\"%s\" size=\"%d\" padding=\"%d\"/>\n", XmlEscape(family).c_str(),
                 XmlEscape(style).c_str(), o.size, o.padding);
    std::fprintf(f, "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"1\" letter_spacing=\"0\"/>\n",
                 lineHeight, ascender, o.width, height);
    std::fprintf(f, "  <pages>\n    <page id=\"0\" file=\"%s\"/>\n  </pages>\n", XmlEscape(BaseName(o.png)).c_str());
    std::fprintf(f, "  <chars count=\"%zu\">\n", glyphs.size());
    for (const Glyph& g : glyphs) {
        std::fprintf(f,
                     "    <char id=\"%lu\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
                     "xadvance=\"%d\" page=\"0\"/>\n",
                     g.code, g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.advance);
    }
    std::fprintf(f, "  </chars>\n  <kernings count=\"%zu\">\n", kernings.size());
    for (const std::string& k : kernings) std::fputs(k.c_str(), f);
    std::fprintf(f, "  </kernings>\n</font>\n");
    // Closing flushes buffered text, so a late write error, such as a full disk, can show up only
    // here.
    if (std::fclose(f) != 0) Fail("cannot write " + o.xml);

    // The face belongs to the library and has to be released before it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::printf("fontbaker: %s at %d px: %zu glyphs, %zu kerning pairs, atlas %dx%d\n", BaseName(o.font).c_str(),
                o.size, glyphs.size(), kernings.size(), o.width, height);
    return 0;
}
