// Hashing, tiling gradient noise and periodic Voronoi for the asset builders.
#include "procedural.h"

#include <cmath>

namespace proc {
namespace {

// Alternates xor-shifts with multiplies by odd constants. Each step can be undone, so distinct
// inputs always give distinct outputs while high and low bits are stirred into each other.
uint32_t finalMix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The quintic 6t^5 - 15t^4 + 10t^3 is 0 at 0, 1 at 1 and 0.5 at 0.5, with zero first and second
// derivatives at both ends, so neighbouring cells join smoothly.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float gradient2(uint32_t h, float dx, float dy) {
    // Eight evenly spread directions keep the noise free of axis bias.
    static const float kDirs[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                      {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    const float* g = kDirs[h & 7];
    return g[0] * dx + g[1] * dy;
}

float gradient3(uint32_t h, float dx, float dy, float dz) {
    // The twelve cube-edge directions (Perlin's improved noise), via 16 slots.
    switch (h & 15) {
        case 0: case 12: return dx + dy;
        case 1: case 13: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx + dz;
        case 5: return -dx + dz;
        case 6: return dx - dz;
        case 7: return -dx - dz;
        case 8: return dy + dz;
        case 9: case 14: return -dy + dz;
        case 10: return dy - dz;
        default: return -dy - dz;
    }
}

}  // namespace

uint32_t hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = finalMix(seed + 0x9E3779B9u);
    h = finalMix(h ^ static_cast<uint32_t>(x));
    h = finalMix(h ^ static_cast<uint32_t>(y) * 0x27D4EB2Fu);
    h = finalMix(h ^ static_cast<uint32_t>(z) * 0x165667B1u);
    return h;
}

float hashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    // Divides the top 24 bits by 2^24, which a float holds exactly: the largest result is 16777215
    // / 16777216, just under 1.
    return static_cast<float>(hash(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

uint32_t Rng::next() {
    // The state moves by a fixed odd step and is then mixed, so a seed always replays the same
    // sequence; the result is the upper half of the mixed word.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Rng::range(float low, float high) { return low + (high - low) * unit(); }

// A count of 0 or 1 returns 0 without drawing, so such calls leave the sequence where it was.
int Rng::below(int count) { return count <= 1 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(count)); }

float smoothstep(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

float wrapf(float v, float period) {
    // fmod keeps the sign of v, so negative values move up one period: wrapf(-0.5, 4) is 3.5.
    float m = std::fmod(v, period);
    return m < 0 ? m + period : m;
}

float noise2(float x, float y, int periodX, int periodY, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float dx = x - fx, dy = y - fy;
    // Corner indices are wrapped but the offsets dx and dy are not: x = 4.25 with period 4 uses
    // corners 0 and 1 with dx = 0.25, exactly as x = 0.25 does.
    int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    float n00 = gradient2(hash(x0, y0, 0, seed), dx, dy);
    float n10 = gradient2(hash(x1, y0, 0, seed), dx - 1, dy);
    float n01 = gradient2(hash(x0, y1, 0, seed), dx, dy - 1);
    float n11 = gradient2(hash(x1, y1, 0, seed), dx - 1, dy - 1);
    float u = fade(dx), v = fade(dy);
    return 1.4142f * mix(mix(n00, n10, u), mix(n01, n11, u), v);
}

float noise3(float x, float y, float z, int periodX, int periodY, int periodZ, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float dx = x - fx, dy = y - fy, dz = z - fz;
    int xs[2] = {wrap(ix, periodX), wrap(ix + 1, periodX)};
    int ys[2] = {wrap(iy, periodY), wrap(iy + 1, periodY)};
    int zs[2] = {wrap(iz, periodZ), wrap(iz + 1, periodZ)};
    float corner[2][2][2];
    for (int c = 0; c < 8; ++c) {
        // Bit 0 of c selects the x corner, bit 1 the y corner and bit 2 the z corner; subtracting
        // those bits gives the offset from that corner.
        int a = c & 1, b = (c >> 1) & 1, d = c >> 2;
        corner[d][b][a] = gradient3(hash(xs[a], ys[b], zs[d], seed), dx - a, dy - b, dz - d);
    }
    float u = fade(dx), v = fade(dy), w = fade(dz);
    float z0 = mix(mix(corner[0][0][0], corner[0][0][1], u), mix(corner[0][1][0], corner[0][1][1], u), v);
    float z1 = mix(mix(corner[1][0][0], corner[1][0][1], u), mix(corner[1][1][0], corner[1][1][1], u), v);
    return mix(z0, z1, w);
}

float fbm2(float x, float y, int period, int octaves, uint32_t seed, float gain) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int k = 0; k < octaves; ++k) {
        float scale = static_cast<float>(1 << k);
        // Octave k scales the coordinate and the period by 2^k, so every octave still repeats at
        // the base period; its seed moves by 101 so octaves differ.
        sum += amplitude * noise2(x * scale, y * scale, period << k, period << k, seed + 101u * k);
        norm += amplitude;
        amplitude *= gain;
    }
    // Dividing by the summed amplitudes keeps the range: four octaves at gain 0.5 sum to 1.875.
    return sum / norm;
}

float fbm3(float x, float y, float z, int period, int octaves, uint32_t seed, float gain) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int k = 0; k < octaves; ++k) {
        float scale = static_cast<float>(1 << k);
        int p = period << k;
        sum += amplitude * noise3(x * scale, y * scale, z * scale, p, p, p, seed + 101u * k);
        norm += amplitude;
        amplitude *= gain;
    }
    return sum / norm;
}

Cell voronoi2(float x, float y, int period, uint32_t seed, float jitter) {
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cell best;
    best.f1 = best.f2 = 1e9f;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            int gx = cx + ox, gy = cy + oy;
            // Hashes use wrapped cell indices but positions use the unwrapped gx and gy. Cells
            // across the seam therefore share their points and id, while distances are still
            // measured near (x, y).
            int wx = wrap(gx, period), wy = wrap(gy, period);
            // Hash slots 1, 2 and 3 give separate hashes for the x offset, the y offset and the
            // id; jitter 1 keeps the point inside its cell.
            float px = gx + 0.5f + jitter * (hashUnit(wx, wy, 1, seed) - 0.5f);
            float py = gy + 0.5f + jitter * (hashUnit(wx, wy, 2, seed) - 0.5f);
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.id = hash(wx, wy, 3, seed);
                best.nearestX = px;
                best.nearestY = py;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    }
    return best;
}

}  // namespace proc
