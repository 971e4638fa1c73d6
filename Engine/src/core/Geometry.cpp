/*
 * Stateless 2D helpers that work from their arguments alone, so calls need no order.
 */
#include "core/Geometry.h"

#include <cmath>

namespace QVX {

namespace {
int Quadrant(float dx, float dy) {
    if (dx >= 0 && dy >= 0) return 0;
    if (dx < 0 && dy >= 0) return 1;
    if (dx < 0) return 2;
    return 3;
}
}  // namespace

bool IsPointInPolygon(const Vector& p, const std::vector<Vector>& v) {
    if (v.size() < 3) return false;
    float pdx = v.back().x - p.x, pdy = v.back().y - p.y;
    int pq = Quadrant(pdx, pdy);
    int count = 0;
    for (const Vector& vert : v) {
        float dx = vert.x - p.x, dy = vert.y - p.y;
        int q = Quadrant(dx, dy);
        // Counts net crossings of the ray towards positive x, where quadrant 3 meets 0: going 3 to
        // 0 gives -3 and adds one. A two-quadrant jump could pass either way round, so the cross
        // product's sign decides.
        switch (q - pq) {
            case -3: ++count; break;
            case 3: --count; break;
            case -2: if (dy * pdx >= dx * pdy) ++count; break;
            case 2: if (dy * pdx < dx * pdy) --count; break;
            default: break;
        }
        pdx = dx;
        pdy = dy;
        pq = q;
    }
    return count != 0;
}

float GetAngleDegrees(const Vector& from, const Vector& to, const Vector& reference) {
    Vector d = to - from;
    d.Normalize();
    float dot = reference.DotProduct(d);
    // Rounding can push the cosine just past 1; acos would give NaN.
    if (dot > 1.0f) dot = 1.0f;
    if (dot < -1.0f) dot = -1.0f;
    float angle = std::acos(dot);
    // The sign of d.y alone picks the half: against a unit reference (1, 0), direction (0, -1)
    // gives 90 and (0, 1) gives 270.
    if (d.y <= 0) return angle * 180.0f / 3.1415927f;
    return (6.2831855f - angle) * 180.0f / 3.1415927f;
}

Vector GetBezierPoint(const Vector& p0, const Vector& c, const Vector& p2, float t) {
    if (t == 0.0f) return p0;
    if (t == 1.0f) return p2;
    float u = 1.0f - t;
    // z is dropped here, while the exact end points keep theirs.
    return {p0.x * u * u + c.x * 2 * t * u + p2.x * t * t, p0.y * u * u + c.y * 2 * t * u + p2.y * t * t, 0.0f};
}

int ParseHotSpotType(const std::string& text) {
    // Order must match HotSpotType, since the index is returned as its value.
    static const char* names[9] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID", "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    for (int i = 0; i < 9; ++i)
        if (text == names[i]) return i;
    return HS_MID;
}

}  // namespace QVX
