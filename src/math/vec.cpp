/*
 * Holds Vec3::normalize, which divides each component by the vector's length.
 */
#include "math/vec.h"

#include <cmath>

void Vec3::normalize() {
    const float length = std::sqrt(x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
}
