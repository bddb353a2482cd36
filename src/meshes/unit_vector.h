// unitOr: a vector scaled to unit length, with a caller-chosen direction
// for a vector that has none (zero length, or not finite), so normals and
// facing axes never turn into non-numbers. Depends on math/vec.h.
#pragma once
#include <cmath>

#include "math/vec.h"

inline Vec3 unitOr(const Vec3& v, const Vec3& fallback) {
    const float length = std::sqrt(v.dot(v));
    if (!(length > 0) || !std::isfinite(length)) return fallback;
    return {v.x / length, v.y / length, v.z / length};
}
