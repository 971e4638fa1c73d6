/*
 * Computes a vector's length and scales it in place to length one.
 */
#include "core/Vector.h"

#include <cmath>

namespace QVX {

float Vector::GetLength() const { return std::sqrt(x * x + y * y + z * z); }

void Vector::Normalize() {
    float len = GetLength();
    // Dividing by zero would turn the components into NaN.
    if (len == 0.0f) return;
    x /= len;
    y /= len;
    z /= len;
}

}  // namespace QVX
