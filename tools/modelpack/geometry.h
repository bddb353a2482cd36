// Small vector and affine-transform types for modelling the show's meshes in
// the engine's axes (y up). Pure value types; depends on the standard library.
#pragma once
#include <cmath>

namespace modelpack {

struct V3 {
    float x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(float s, V3 a) { return a * s; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalized(V3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : V3{};
}
inline V3 lerp(V3 a, V3 b, float t) { return a + (b - a) * t; }

constexpr float kPi = 3.14159265358979f;
inline float radians(float degrees) { return degrees * kPi / 180.0f; }

// Affine map p -> R p + t with a 3 x 3 linear part stored by rows.
struct Transform {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 t;

    V3 apply(V3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
    }
    // The linear part's determinant: negative when the map mirrors.
    float determinant() const {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
};

// (a * b).apply(p) == a.apply(b.apply(p)).
inline Transform operator*(const Transform& a, const Transform& b) {
    Transform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    V3 bt = b.t;
    r.t = a.apply(bt);
    return r;
}

inline Transform translation(V3 offset) {
    Transform r;
    r.t = offset;
    return r;
}

inline Transform scaling(V3 factors) {
    Transform r;
    r.m[0][0] = factors.x;
    r.m[1][1] = factors.y;
    r.m[2][2] = factors.z;
    return r;
}

inline Transform scaling(float factor) { return scaling(V3{factor, factor, factor}); }

// Right-handed rotations by `angle` radians about the x, y and z axes.
inline Transform rotationX(float angle) {
    Transform r;
    float c = std::cos(angle), s = std::sin(angle);
    r.m[1][1] = c, r.m[1][2] = -s, r.m[2][1] = s, r.m[2][2] = c;
    return r;
}

inline Transform rotationY(float angle) {
    Transform r;
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c, r.m[0][2] = s, r.m[2][0] = -s, r.m[2][2] = c;
    return r;
}

inline Transform rotationZ(float angle) {
    Transform r;
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c, r.m[0][1] = -s, r.m[1][0] = s, r.m[1][1] = c;
    return r;
}

}  // namespace modelpack
