// Small single-precision value types for the camera, meshes and scenes.
// Matrices are plain float[16] arrays in OpenGL's column-major order
// (row r, column c at index 4 * c + r); there is no matrix class. Depends
// on nothing.
#pragma once

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
    void copy(const Vec3& v) { *this = v; }
    void zero() { x = y = z = 0; }
    // No guard for a zero vector: callers never normalise one on purpose, and
    // the non-numbers it yields are as visible as any substitute would be.
    void normalize();
    Vec3 cross(const Vec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 minus(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vec3 plus(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
};

// A plain position holder (the camera's eye), without arithmetic.
struct Point3 {
    float x = 0, y = 0, z = 0;

    Point3() = default;
    Point3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    void zero() { x = y = z = 0; }
    void set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
};

// Light positions and colours handed to shaders.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    Vec4() = default;
    Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};
