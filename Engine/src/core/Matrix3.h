#pragma once

#include "core/Transform.h"

namespace QVX {

// Nine floats. Affine form (m0..m5 = a, b, c, d, tx, ty) maps row vectors:
// x' = a x + c y + tx, y' = b x + d y + ty; A.Multiply(B) applies A first.
// Full form is row-major 3x3 for column vectors, used for world matrices and hit tests.
struct Matrix3 {
    float m[9] = {1, 0, 0, 1, 0, 0, 0, 0, 0};

    Matrix3() = default;
    static Matrix3 Identity() { return Matrix3(); }

    bool operator==(const Matrix3& o) const;

    // T(-anchor) x S x R + position, in affine form.
    void SetFromTransform(const STransform& t, bool applyAnchor);
    // this := this x other (affine).
    void Multiply(const Matrix3& other);
    // T(position) R S T(-anchor) in full column-vector form.
    void BuildFromTransform(const STransform& t);
    // Full 3x3 inverse. A singular matrix becomes all zeros (no NaN reaches hit tests); returns false then.
    bool Invert();

    // Affine point transform.
    Vector TransformPoint(const Vector& p) const;
    // Full-form point transform (column vector, w = 1).
    Vector TransformPointFull(const Vector& p) const;
};

}  // namespace QVX
