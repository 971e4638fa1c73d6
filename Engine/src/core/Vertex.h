#pragma once
#include <cstdint>

namespace QVX {

// One vertex of the sprite batch, 24 bytes: position, a colour packed 0xAARRGGBB, one UV pair.
struct SVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(SVertex) == 24, "the device reads 24-byte vertices");

}  // namespace QVX
