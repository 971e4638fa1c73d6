/*
 * A plain three-float value type whose operators return new vectors and leave their operands
 * unchanged.
 */
#pragma once

namespace QVX {

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector() = default;
    Vector(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float GetLength() const;
    // A zero vector stays as it is.
    void Normalize();
    float DotProduct(const Vector& o) const { return x * o.x + y * o.y + z * o.z; }

    Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    // Multiplies component by component: (1, 2, 3) * (4, 5, 6) is (4, 10, 18); DotProduct gives
    // the sum, 32.
    Vector operator*(const Vector& o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vector operator/(const Vector& o) const { return {x / o.x, y / o.y, z / o.z}; }
    Vector operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector operator/(float s) const { return {x / s, y / s, z / s}; }
    // Exact comparison without tolerance, so results rounded differently are unequal.
    bool operator==(const Vector& o) const { return x == o.x && y == o.y && z == o.z; }
};

}  // namespace QVX
