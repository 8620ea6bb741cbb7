/*
 * Supplies the vector, rotation and colour arithmetic as plain values that share no state.
 * Rotations are built from an axis and angle, Euler angles or a facing direction, combined by
 * multiplication, and applied to vectors on the assumption that they have unit length. Normalising
 * something too short to have a direction yields a fixed fallback instead of a division by nearly
 * zero, and lookRotation depends on that to spot unusable input.
 */
#pragma once
// Small value types for 3D: vectors, quaternions, colours. World units; y is up.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Elementary.h"

namespace ft {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 uniform(float s) { return {s, s, s}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    // A length of 1e-8 or less, or NaN, gives the zero vector, so a caller that needs a direction
    // must test for zero.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-8f ? *this / l : Vec3{};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped: values outside 0..1 extrapolate beyond the ends.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unit quaternion; rotations compose right to left: (a * b) applies b first.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    // The axis may have any length but zero. A quarter turn about +y gives (0, 0.7071, 0, 0.7071),
    // which carries +z to +x.
    static Quat axisAngle(Vec3 axis, float radians) {
        Vec3 a = axis.normalized();
        float s = ft::sin(radians * 0.5f);
        return {a.x * s, a.y * s, a.z * s, ft::cos(radians * 0.5f)};
    }
    // Euler angles in degrees, applied z, then x, then y.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return axisAngle({0, 1, 0}, yDeg * kDegToRad) * axisAngle({1, 0, 0}, xDeg * kDegToRad) *
               axisAngle({0, 0, 1}, zDeg * kDegToRad);
    }
    // Rotation whose +z points along forward and whose +y leans towards up.
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    // The turn about y alone that points +z along the unit ground direction (x, z), as
    // lookRotation would: for what only ever turns about the vertical, from the half-angle formulas.
    static Quat yawFacing(float x, float z) {
        // z is the cosine of the yaw, so these are the cosine and sine of half of it; max() keeps
        // a z rounded slightly past 1 or -1 from giving the root of a negative. Direction (-1, 0)
        // gives 0.7071 for both, and the sign of x then makes the turn go towards -x.
        float c = std::sqrt(std::max(0.0f, (1 + z) * 0.5f)), s = std::sqrt(std::max(0.0f, (1 - z) * 0.5f));
        return {0, x < 0 ? -s : s, 0, c};
    }
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Gives q * v * conjugate(q) through two cross products, without building a matrix. This holds
    // for unit quaternions alone; another length would distort the vector.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // Equals the inverse only while the quaternion has unit length.
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Compares components, not rotations: q and -q turn vectors alike yet are unequal here.
    constexpr bool operator==(const Quat&) const = default;
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    Vec3 forward() const { return *this * Vec3{0, 0, 1}; }
    Vec3 up() const { return *this * Vec3{0, 1, 0}; }
    Vec3 right() const { return *this * Vec3{1, 0, 0}; }
};

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return {};
    Vec3 r = cross(up, f).normalized();
    // Forward parallel to up leaves no sideways direction, so the x axis stands in for up. Looking
    // straight up with the default up, the object's right becomes +z and its up +x.
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3{1, 0, 0}, f).normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times the component that gets 0.25f * s, and the branch is picked
    // so that this component is not close to zero, since the others are divided by s. Facing -z
    // the trace is -1 and m11 is largest: s = 4 and the result is (0, 1, 0, 0), a half turn about
    // y.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

inline Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 1.8 degrees between the quaternions sin(th) gets too small to divide by well, so
    // a straight blend, normalised again, replaces the arc. This also keeps a dot product rounded
    // above 1 away from acos.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = ft::acos(d), s = ft::sin(th);
    // Halfway from identity to a quarter turn, th is 45 degrees and both weights are 0.3827 /
    // 0.7071 = 0.5412, which gives an eighth of a turn at unit length.
    float wa = ft::sin((1 - t) * th) / s, wb = ft::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    // Expects channels in 0..255 and does not clamp: (255, 128, 0) becomes about (1, 0.502, 0),
    // fully opaque.
    static constexpr Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
};

}  // namespace ft
