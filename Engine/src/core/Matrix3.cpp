/*
 * Builds, combines, inverts and applies 2D transforms in two layouts of the same nine floats.
 * SetFromTransform, Multiply and TransformPoint keep the translation in m[4] and m[5], while
 * BuildFromTransform, Invert and TransformPointFull keep it in m[2] and m[5]. Nothing records
 * which layout a matrix holds, so the caller must stay with one group for a given matrix.
 */
#include "core/Matrix3.h"

#include <cmath>

#include "core/SineTable.h"

namespace QVX {

bool Matrix3::operator==(const Matrix3& o) const {
    // Just the six affine floats count; the last row of a full matrix is not compared.
    for (int i = 0; i < 6; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

void Matrix3::Multiply(const Matrix3& o) {
    // Copied because m is overwritten step by step. The other matrix must be a different object,
    // as its floats are still read after m[0] has changed.
    const float a = m[0], b = m[1], c = m[2], d = m[3], tx = m[4], ty = m[5];
    m[0] = a * o.m[0] + b * o.m[2];
    m[1] = a * o.m[1] + b * o.m[3];
    m[2] = c * o.m[0] + d * o.m[2];
    m[3] = c * o.m[1] + d * o.m[3];
    m[4] = tx * o.m[0] + ty * o.m[2] + o.m[4];
    m[5] = tx * o.m[1] + ty * o.m[3] + o.m[5];
}

void Matrix3::SetFromTransform(const STransform& t, bool applyAnchor) {
    m[0] = 1; m[1] = 0; m[2] = 0; m[3] = 1; m[4] = 0; m[5] = 0;
    if (applyAnchor) {
        m[4] = -t.anchor.x;
        m[5] = -t.anchor.y;
    }
    if (t.scale.x != 1.0f || t.scale.y != 1.0f) {
        Matrix3 s;
        s.m[0] = t.scale.x;
        s.m[3] = t.scale.y;
        Multiply(s);
    }
    if (t.angle != 0.0f) {
        float sn, cs;
        FastSinCos(t.angle, sn, cs);
        Matrix3 r;
        r.m[0] = cs; r.m[1] = sn; r.m[2] = -sn; r.m[3] = cs;
        Multiply(r);
    }
    // Added last, so the position is neither scaled nor rotated. With anchor x 10, scale 2, angle
    // 0 and position x 100, m[4] goes -10, -20, 80, and x = 15 maps to 110.
    m[4] += t.position.x;
    m[5] += t.position.y;
}

void Matrix3::BuildFromTransform(const STransform& t) {
    float sn, cs;
    FastSinCos(t.angle, sn, cs);
    const float sx = t.scale.x, sy = t.scale.y;
    // R S, then the anchor shift folded into the translation column.
    m[0] = cs * sx; m[1] = -sn * sy; m[2] = -(cs * sx * t.anchor.x) + (sn * sy * t.anchor.y) + t.position.x;
    m[3] = sn * sx; m[4] = cs * sy;  m[5] = -(sn * sx * t.anchor.x) - (cs * sy * t.anchor.y) + t.position.y;
    m[6] = 0;       m[7] = 0;        m[8] = 1;
}

bool Matrix3::Invert() {
    const float a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    // Cofactors of the first row: they give the determinant and, divided by it, the first column
    // of the inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    if (det == 0.0f || !std::isfinite(det)) {
        for (float& v : m) v = 0.0f;
        return false;
    }
    const float inv = 1.0f / det;
    m[0] = A * inv;
    m[1] = -(b * i - c * h) * inv;
    m[2] = (b * f - c * e) * inv;
    m[3] = B * inv;
    m[4] = (a * i - c * g) * inv;
    m[5] = -(a * f - c * d) * inv;
    m[6] = C * inv;
    m[7] = -(a * h - b * g) * inv;
    m[8] = (a * e - b * d) * inv;
    return true;
}

Vector Matrix3::TransformPoint(const Vector& p) const {
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5], p.z};
}

Vector Matrix3::TransformPointFull(const Vector& p) const {
    return {m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5], p.z};
}

}  // namespace QVX
