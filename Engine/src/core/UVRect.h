#pragma once

namespace QVX {

// A rectangle in texture units (0 to 1).
struct SUVRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

}  // namespace QVX
