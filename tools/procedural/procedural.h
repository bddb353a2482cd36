// Deterministic procedural building blocks for the asset builders: integer
// hashing, a small seeded generator, and noise and Voronoi functions that tile
// with an integer period, so generated textures and volumes wrap seamlessly.
// Pure functions of their arguments: no global state, safe on any thread.
// Depends on nothing but the C++ standard library.
#pragma once
#include <cstdint>

namespace proc {

// Mixes up to four integers and a seed into 32 well-spread bits.
uint32_t hash(int32_t x, int32_t y, int32_t z, uint32_t seed);
// The same hash mapped to [0, 1).
float hashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Small seeded generator (splitmix64) for scattering features.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint32_t next();
    float unit();                    // [0, 1)
    float range(float low, float high);
    int below(int count);            // [0, count)
private:
    uint64_t state_;
};

// Gradient noise in about [-1, 1], periodic: noise2(x + px, y) == noise2(x, y)
// for integer periods (lattice cells per repeat). Periods must be >= 1.
float noise2(float x, float y, int periodX, int periodY, uint32_t seed);
float noise3(float x, float y, float z, int periodX, int periodY, int periodZ, uint32_t seed);

// Fractal sums of the above: octave k has frequency and period multiplied by
// 2^k, so the sum keeps the base period. Result normalised to about [-1, 1].
float fbm2(float x, float y, int period, int octaves, uint32_t seed, float gain = 0.5f);
float fbm3(float x, float y, float z, int period, int octaves, uint32_t seed, float gain = 0.5f);

// Cellular (Worley) noise on a periodic grid of `period` x `period` cells,
// one feature point per cell displaced by up to `jitter` of a cell.
struct Cell {
    float f1 = 0;         // distance to the nearest feature point (cells)
    float f2 = 0;         // distance to the second nearest
    uint32_t id = 0;      // hash of the nearest cell, stable across the wrap
    float nearestX = 0;   // nearest feature point, unwrapped near (x, y)
    float nearestY = 0;
};
Cell voronoi2(float x, float y, int period, uint32_t seed, float jitter = 1.0f);

// Small shaping helpers.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
float smoothstep(float edge0, float edge1, float x);
// Positive remainder: wrap(-1, 64) == 63.
inline int wrap(int v, int period) { int m = v % period; return m < 0 ? m + period : m; }
float wrapf(float v, float period);

constexpr float kPi = 3.14159265358979f;

}  // namespace proc
