// The sky cube map: a dusk sky computed per direction, so neighbouring faces
// agree along their shared edges. The show's world has its zenith towards -Y
// (the face named SKYUP is GL's -Y face, SKYDN its +Y face); a low sun burns
// orange near the horizon, clouds drift on a plane overhead, the sea below is
// dark. Each face is laid out for the row order in which a BMP reaches GL:
// the BMP's bottom row becomes GL row 0 (t = 0).
#include <cmath>

#include "generators.h"
#include "procedural.h"

namespace texpack {
namespace {

struct Vec {
    float x, y, z;
};

Vec normalised(float x, float y, float z) {
    float len = std::sqrt(x * x + y * y + z * z);
    return {x / len, y / len, z / len};
}

float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Altitude 5 degrees, azimuth between +X and -Z.
const Vec kSun = [] {
    float alt = 5.0f * proc::kPi / 180, az = -100.0f * proc::kPi / 180;
    return Vec{std::cos(alt) * std::cos(az), -std::sin(alt), std::cos(alt) * std::sin(az)};
}();

float elevation(Vec d) { return -d.y; }  // sine of the altitude: +1 at the zenith

float cloudCover(Vec d, float e) {
    if (e <= 0.02f) return 0;
    float scale = 1.3f / (e + 0.08f);  // project onto a plane above the viewer
    float u = d.x * scale, v = d.z * scale;
    float n = proc::fbm2(u + 40, v + 40, 4096, 5, 0x5C1, 0.55f);
    float cover = proc::smoothstep(-0.12f, 0.3f, n);
    return cover * proc::smoothstep(0.02f, 0.22f, e);
}

float starLight(Vec d) {
    const float scale = 70;
    Vec v{d.x * scale, d.y * scale, d.z * scale};
    int cx = static_cast<int>(std::floor(v.x)), cy = static_cast<int>(std::floor(v.y)), cz = static_cast<int>(std::floor(v.z));
    float light = 0;
    for (int k = -1; k <= 1; ++k) {
        for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
                int gx = cx + i, gy = cy + j, gz = cz + k;
                if (proc::hashUnit(gx, gy, gz, 0x57A) > 0.22f) continue;
                float px = gx + proc::hashUnit(gx, gy, gz, 1), py = gy + proc::hashUnit(gx, gy, gz, 2);
                float pz = gz + proc::hashUnit(gx, gy, gz, 3);
                float dd = (px - v.x) * (px - v.x) + (py - v.y) * (py - v.y) + (pz - v.z) * (pz - v.z);
                float size = 0.03f + 0.05f * proc::hashUnit(gx, gy, gz, 4);
                light += std::exp(-dd / (size * size * 0.5f)) * proc::hashUnit(gx, gy, gz, 5);
            }
        }
    }
    return light;
}

Rgb skyAt(Vec d) {
    const Rgb zenith = hex(0x050a24), upper = hex(0x12306a), horizon = hex(0x3f7a8c);
    const Rgb ember = hex(0xff6a1c), gold = hex(0xffc27a), sea = hex(0x02070f);
    float e = elevation(d);
    float towardSun = std::max(0.0f, dot(d, kSun));
    float glow = std::pow(towardSun, 6.0f) * 0.85f + std::pow(towardSun, 2.0f) * 0.18f;

    if (e < 0) {
        // Dark sea; the horizon haze and the sun's glow reflect along it.
        float haze = std::exp(e * 18);
        Rgb c = lerp(sea, horizon * 0.55f, haze);
        // A glitter path under the sun: the mirrored direction, broken by waves.
        Vec mirrored{d.x, -d.y, d.z};
        float path = std::pow(std::max(0.0f, dot(mirrored, kSun)), 30.0f);
        float scale = 6.0f / (0.05f - e);
        float waves = proc::smoothstep(0.1f, 0.6f, proc::fbm2(d.x * scale, d.z * scale * 4, 4096, 3, 0x5EA));
        return c + ember * (glow * 0.45f * std::exp(e * 10)) + gold * (path * waves * 0.9f);
    }
    float t = std::pow(e, 0.5f);
    Rgb c = t < 0.45f ? lerp(horizon, upper, t / 0.45f) : lerp(upper, zenith, (t - 0.45f) / 0.55f);
    float low = std::exp(-e * 5);
    c = c + ember * (glow * low) + gold * (std::pow(towardSun, 60.0f) * 0.6f);
    c = c + grey(1.0f) * proc::smoothstep(0.9994f, 0.9998f, towardSun);  // the sun's disc

    float cover = cloudCover(d, e);
    float stars = starLight(d) * proc::smoothstep(0.25f, 0.6f, e) * (1 - cover);
    c = c + hex(0xdde8ff) * (1.4f * stars);
    // Clouds: slate undersides, edges lit hot towards the sun.
    Rgb cloud = lerp(hex(0x161d33), hex(0x3a3c56), low) + ember * (glow * 1.3f * low) + gold * (std::pow(towardSun, 12.0f) * 0.5f);
    return lerp(c, cloud, cover * 0.92f);
}

}  // namespace

void skyFaceDirection(int face, float s, float t, float* x, float* y, float* z) {
    float sc = 2 * s - 1, tc = 2 * t - 1;
    switch (face) {
        case 0: *x = 1; *y = -tc; *z = -sc; break;
        case 1: *x = -1; *y = -tc; *z = sc; break;
        case 2: *x = sc; *y = 1; *z = tc; break;
        case 3: *x = sc; *y = -1; *z = -tc; break;
        case 4: *x = sc; *y = -tc; *z = 1; break;
        default: *x = -sc; *y = -tc; *z = -1; break;
    }
}

Rgb skyColour(float x, float y, float z) { return skyAt(normalised(x, y, z)); }

Picture skyFace(int face) {
    const int n = kSkyFaceSize;
    Picture p(n, n);
    for (int row = 0; row < n; ++row) {
        int glRow = n - 1 - row;  // BMP rows arrive bottom first
        for (int col = 0; col < n; ++col) {
            Rgb sum;
            for (int sub = 0; sub < 4; ++sub) {
                float s = (col + 0.25f + 0.5f * (sub & 1)) / n, t = (glRow + 0.25f + 0.5f * (sub >> 1)) / n;
                float x, y, z;
                skyFaceDirection(face, s, t, &x, &y, &z);
                sum = sum + skyColour(x, y, z);
            }
            p.at(col, row) = sum * 0.25f;
        }
    }
    return p;
}

}  // namespace texpack
