/*
 * Converts a rectangle of a planar Y'CbCr picture to packed RGB. Each pixel sums table entries for
 * its luma and chroma bytes, then a last table shifts the result into 0 to 255.
 */
#include "platform/TheoraColour.h"

#include <array>
#include <cstddef>

namespace QVX::platform {

namespace {

// 8.8 fixed point of the BT.601 studio-range matrix, one table a term so a pixel is a few
// additions and one clamp.
struct SColourTables {
    std::array<int, 256> luma{}, redCr{}, greenCb{}, greenCr{}, blueCb{};
    std::array<uint8_t, 1024> clamp{};

    // The 128 is half of 256 and rounds the later shift; it sits in luma alone so each sum gets it
    // once. Luma 235 with neutral chroma gives 65390 >> 8 = 255.
    SColourTables() {
        for (int i = 0; i < 256; ++i) {
            luma[i] = 298 * (i - 16) + 128;
            redCr[i] = 409 * (i - 128);
            greenCb[i] = -100 * (i - 128);
            greenCr[i] = -208 * (i - 128);
            blueCb[i] = 516 * (i - 128);
        }
        // Indexed by (value >> 8) + 384, covering every sum the terms can make.
        for (int i = 0; i < 1024; ++i) {
            const int v = i - 384;
            clamp[size_t(i)] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
};

const SColourTables& Tables() {
    static const SColourTables tables;
    return tables;
}

}  // namespace

void ConvertYCbCrToRGB(const SYCbCrPlane planes[3], int xShift, int yShift, int x0, int y0, int width, int height,
                       uint8_t* out) {
    const SColourTables& t = Tables();
    // Moved on by 384 so negative values index directly: the sums reach from -277 to 534, inside
    // the table's -384 to 639.
    const uint8_t* clamp = t.clamp.data() + 384;
    for (int y = 0; y < height; ++y) {
        const uint8_t* lumaRow = planes[0].data + ptrdiff_t(y0 + y) * planes[0].stride + x0;
        // Taken from the absolute row, so an odd offset stays aligned: y0 = 1 with yShift 1 reads
        // chroma rows 0, 1, 1.
        const int cy = (y0 + y) >> yShift;
        const uint8_t* cbRow = planes[1].data + ptrdiff_t(cy) * planes[1].stride;
        const uint8_t* crRow = planes[2].data + ptrdiff_t(cy) * planes[2].stride;
        for (int x = 0; x < width; ++x, out += 3) {
            const int cx = (x0 + x) >> xShift;
            const int l = t.luma[lumaRow[x]];
            const uint8_t cb = cbRow[cx];
            const uint8_t cr = crRow[cx];
            out[0] = clamp[(l + t.redCr[cr]) >> 8];
            out[1] = clamp[(l + t.greenCb[cb] + t.greenCr[cr]) >> 8];
            out[2] = clamp[(l + t.blueCb[cb]) >> 8];
        }
    }
}

}  // namespace QVX::platform
