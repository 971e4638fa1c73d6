#pragma once
#include <cstdint>

namespace QVX::platform {

// One plane of a Y'CbCr picture: its first byte and the bytes from one row to the next.
struct SYCbCrPlane {
    const uint8_t* data = nullptr;
    int stride = 0;
};

// Packed RGB from studio-range Y'CbCr with the BT.601 matrix (what Theora streams carry).
// xShift and yShift are the chroma subsampling (1 halves, 0 keeps); x0 and y0 the picture's
// offset in luma pixels; out gets width x height x 3 bytes.
void ConvertYCbCrToRGB(const SYCbCrPlane planes[3], int xShift, int yShift, int x0, int y0, int width, int height,
                       uint8_t* out);

}  // namespace QVX::platform
