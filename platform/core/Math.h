/*
 * Plain vectors, a colour and a rectangle that are passed by value; the arithmetic builds new
 * values and leaves its operands alone. Equality compares the floats exactly, so two positions
 * reached by different roundings can count as different.
 */
#pragma once
// Small value types shared by the whole platform layer.
#include <cmath>

namespace roket {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root, which is enough when lengths are only compared with each other or
    // with a squared limit.
    float squaredLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// Axis-aligned rectangle; for screen rectangles the origin is the lower-left corner, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // All four edges count as inside, so a point on the border of two adjoining rectangles is in
    // both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool overlaps(const Rect& o) const {
        // Touching is enough: spans 0 to 2 and 2 to 3 overlap, because 2 <= 2 holds.
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace roket
