#pragma once
#include <string>
#include <vector>

#include "core/Vector.h"

namespace QVX {

// Quadrant winding test; fewer than three vertices contain nothing.
bool IsPointInPolygon(const Vector& point, const std::vector<Vector>& vertices);
// Angle of the direction from -> to against the reference direction, 0..360 degrees.
float GetAngleDegrees(const Vector& from, const Vector& to, const Vector& reference);
// Quadratic Bezier point; t of exactly 0 or 1 returns the end points.
Vector GetBezierPoint(const Vector& p0, const Vector& control, const Vector& p2, float t);

// The nine grid points of a size box, row by row, and a custom point.
enum HotSpotType {
    HS_UL = 0, HS_MU = 1, HS_UR = 2, HS_ML = 3, HS_MID = 4, HS_MR = 5, HS_DL = 6, HS_MD = 7, HS_DR = 8, HS_CUSTOM = 9
};
// Exact names; the empty or an unknown name gives HS_MID.
int ParseHotSpotType(const std::string& text);

}  // namespace QVX
