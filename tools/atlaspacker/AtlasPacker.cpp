// Packs every PNG of a folder into one atlas image and writes its description:
//   atlaspacker <png folder> <atlas.png> <atlas.xml> [--prefix images/x/] [--padding 2] [--max-size 4096]
// Each region is surrounded by a copy of its edge pixels, because the engine widens every
// region by half a texel and linear filtering would otherwise pick up the neighbour.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ImageCodec.h"

namespace {

// One source image with its place in the atlas. PackShelves sets x and y to the top-left pixel of
// the image itself, inside its border, and every trial width overwrites them, so they are final
// only once the width search has ended.
struct SSprite {
    std::string id;
    QVX::SDecodedImage image;
    int x = 0, y = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: atlaspacker <png folder> <atlas.png> <atlas.xml> [--prefix <id prefix>] [--padding <px>] "
                 "[--max-size <px>]\n");
    return 2;
}

// Smallest power of two not below v: 48 gives 64, 64 stays 64, and anything up to 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Shelf packing of sprites sorted by height; returns the height used, or -1 when the width is too small.
int PackShelves(std::vector<SSprite>& sprites, int width, int padding) {
    int x = 0, y = 0, shelf = 0;
    for (SSprite& s : sprites) {
        const int w = s.image.width + 2 * padding, h = s.image.height + 2 * padding;
        // The border counts towards the width. Sprites before this one have already been moved
        // when -1 is returned, so their positions mean nothing until a later call succeeds.
        if (w > width) return -1;
        // A sprite that exactly fills the row still fits. With width 64 and padding 2, sprites 28
        // wide take 32 each: two end at 64, and the third would reach 96, so it opens a new shelf
        // below the tallest sprite of this one.
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        s.x = x + padding;
        s.y = y + padding;
        x += w;
        shelf = std::max(shelf, h);
    }
    // y is the top of the last shelf, whose height has not been added yet.
    return y + shelf;
}

// The leading space lets calls be chained inside a tag. Nine significant digits are enough to
// restore any float exactly, and whole numbers such as 128 print without a decimal point.
std::string Attr(const char* name, double v) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), " %s=\"%.9g\"", name, v);
    return buf;
}

// Makes text fit for a double-quoted attribute. Apostrophes may stay as they are there.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::filesystem::path input = argv[1], outPng = argv[2], outXml = argv[3];
    std::string prefix;
    int padding = 2, maxSize = 4096;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so a last argument standing alone is an error. This check
        // also keeps the argv[++i] reads below inside the array.
        if (i + 1 >= argc) return Usage();
        if (a == "--prefix")
            prefix = argv[++i];
        else if (a == "--padding")
            padding = std::max(0, std::atoi(argv[++i]));
        else if (a == "--max-size")
            maxSize = std::max(1, std::atoi(argv[++i]));
        else
            return Usage();
    }

    // With an error code, a folder that cannot be opened gives an empty loop and is reported
    // afterwards instead of throwing. Subfolders are not entered, and the extension must be lower
    // case.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(input, ec))
        if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "ERROR: cannot list %s: %s\n", input.string().c_str(), ec.message().c_str());
        return 1;
    }
    // Directory order is unspecified. Sorting the paths here gives images of equal height the same
    // order in every run, because the later sort by height is stable.
    std::sort(files.begin(), files.end());

    std::vector<SSprite> sprites;
    long long area = 0;
    size_t skipped = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SSprite s;
        std::string error;
        // Images without pixels are refused too: the clamp in the copy loop needs w - 1 and h - 1
        // to be at least 0.
        if (!QVX::DecodePng(bytes.data(), bytes.size(), s.image, error) || s.image.width == 0 || s.image.height == 0) {
            std::fprintf(stderr, "ERROR: %s: %s; skipped\n", f.string().c_str(), error.c_str());
            ++skipped;
            continue;
        }
        s.id = prefix + f.filename().string();
        // Counts the bordered cell, not the bare image, and widens to 64 bits before multiplying.
        area += (long long)(s.image.width + 2 * padding) * (s.image.height + 2 * padding);
        sprites.push_back(std::move(s));
    }
    if (sprites.empty()) {
        std::fprintf(stderr, "ERROR: no PNG images in %s\n", input.string().c_str());
        return 1;
    }
    // Tallest first packs shelves tightly; the id keeps the order stable between runs.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SSprite& a, const SSprite& b) { return a.image.height > b.image.height; });

    // Starts at the narrowest power of two whose square could hold the total area, since nothing
    // smaller can succeed as a square. An area of 5000 starts at 128, because 64 * 64 is only
    // 4096.
    int width = 1;
    while ((long long)width * width < area) width *= 2;
    // Stays -1 when the starting width is already above the limit and the loop never runs.
    int height = -1;
    // The narrowest power-of-two width whose packing is no taller than wide (or fits at the largest width).
    for (; width <= maxSize; width *= 2) {
        height = PackShelves(sprites, width, padding);
        // Each failed try doubles the width and packs again. Leaving the loop here matters: the
        // sprites then hold the positions of exactly this width.
        if (height > 0 && (NextPow2(height) <= width || width * 2 > maxSize)) break;
    }
    // Catches a sprite wider than the widest try, a starting width over the limit, and a packing
    // too tall once rounded up.
    if (height <= 0 || width > maxSize || NextPow2(height) > maxSize) {
        std::fprintf(stderr, "ERROR: the images do not fit an atlas of %d x %d\n", maxSize, maxSize);
        return 1;
    }
    height = NextPow2(height);

    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
    for (const SSprite& s : sprites) {
        const int w = s.image.width, h = s.image.height;
        // The loop runs past the image on all sides, and clamping repeats the nearest edge pixel:
        // for w = 10 and padding 2, dx = -2 reads column 0 and dx = 11 reads column 9. The target
        // stays inside the atlas because PackShelves reserved the border.
        for (int dy = -padding; dy < h + padding; ++dy)
            for (int dx = -padding; dx < w + padding; ++dx) {
                const int sx = std::clamp(dx, 0, w - 1), sy = std::clamp(dy, 0, h - 1);
                const uint8_t* src = &s.image.bgra[(size_t(sy) * w + sx) * 4];
                uint8_t* dst = &rgba[(size_t(s.y + dy) * width + size_t(s.x + dx)) * 4];
                // Decoded pixels are BGRA and the writer gets RGBA, so red and blue change places.
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = src[3];
            }
    }
    if (!QVX::WritePngFile(outPng.string(), width, height, rgba.data())) {
        std::fprintf(stderr, "ERROR: cannot write %s\n", outPng.string().c_str());
        return 1;
    }

    std::string xml = "<QVXTexturePacker>\n  <texture width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" id=\"" + Escape(outPng.filename().string()) + "\">\n    <images>\n";
    // Packing order is no longer needed, as each sprite carries its position; the description is
    // listed by id.
    std::sort(sprites.begin(), sprites.end(), [](const SSprite& a, const SSprite& b) { return a.id < b.id; });
    for (const SSprite& s : sprites) {
        const int w = s.image.width, h = s.image.height;
        // The texture coordinates span the image without its border. For x = 2, w = 28 and an
        // atlas 64 wide, u1 is 0.03125 and u2 is 0.46875.
        xml += "      <image id=\"" + Escape(s.id) + "\"" + Attr("x", s.x) + Attr("y", s.y) + Attr("width", w) +
               Attr("height", h) + Attr("u1", double(s.x) / width) + Attr("v1", double(s.y) / height) +
               Attr("u2", double(s.x + w) / width) + Attr("v2", double(s.y + h) / height) + Attr("ox", 0) +
               Attr("oy", 0) + Attr("bwidth", w) + Attr("bheight", h) + "/>\n";
    }
    xml += "    </images>\n  </texture>\n</QVXTexturePacker>\n";
    std::ofstream out(outXml, std::ios::binary);
    out << xml;
    if (!out) {
        std::fprintf(stderr, "ERROR: cannot write %s\n", outXml.string().c_str());
        return 1;
    }
    std::printf("atlaspacker: %zu images into %s (%d x %d)\n", sprites.size(), outPng.string().c_str(), width, height);
    // The atlas of the rest is written, but a build must not pass with an image missing from it.
    if (skipped > 0) {
        std::fprintf(stderr, "ERROR: %zu image(s) of %s could not be read and are not in the atlas\n", skipped,
                     input.string().c_str());
        return 1;
    }
    return 0;
}
