// Test picture synthesis: value-noise octaves give texture, the layers give
// smooth gradients and sharp edges, the mix that photographs have.
#include "test_picture.h"

#include <algorithm>
#include <cmath>

namespace bwl_tools {
namespace {

struct Rgb {
    double r, g, b;
};

// Linear interpolation: t = 0 gives a and t = 1 gives b; mix itself does not clamp t.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Maps a lattice point and seed to a value in 0..1 with wrapping unsigned arithmetic; the same
// inputs always give the same value, which keeps the picture deterministic.
double hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h ^ (h >> 16)) / 4294967295.0;
}

// Smoothstep: 0 and 1 map to themselves and 0.5 to 0.5, with zero slope at both ends, so the noise
// shows no creases along lattice lines.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Blends the four corner hashes of the lattice cell, first across x and then across y, with eased
// weights.
double valueNoise(double x, double y, int seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = smooth(x - ix), fy = smooth(y - iy);
    const double top = hash(ix, iy, seed) + (hash(ix + 1, iy, seed) - hash(ix, iy, seed)) * fx;
    const double bottom = hash(ix, iy + 1, seed) + (hash(ix + 1, iy + 1, seed) - hash(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of value noise, 0..1.
double fractalNoise(double x, double y, int octaves, int seed) {
    // Each octave doubles the frequency and halves the weight; dividing by the summed weights
    // brings the result back to 0..1. With 3 octaves the weights add up to 0.5 + 0.25 + 0.125 =
    // 0.875.
    double sum = 0, amplitude = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i, x *= 2, y *= 2, amplitude *= 0.5) {
        sum += valueNoise(x, y, seed + i) * amplitude;
        norm += amplitude;
    }
    return sum / norm;
}

// The picture at (u, v) in 0..1, v down.
Rgb pictureAt(double u, double v) {
    const Rgb skyTop{18, 32, 78}, skyHorizon{236, 150, 92};
    // At v = 0 the sky is the top colour, and it reaches the horizon colour at v = 0.62.
    Rgb c = mix(skyTop, skyHorizon, std::pow(v / 0.62, 1.6));
    const double cloud = fractalNoise(u * 5, v * 14, 6, 3);
    // Clouds show only where the noise passes 0.5, cover at most 70% and fade toward the bottom.
    c = mix(c, Rgb{200, 170, 190}, std::clamp((cloud - 0.5) * 2.5, 0.0, 0.7) * (1 - v));
    const double sun = std::hypot(u - 0.68, v - 0.42);
    // A disc of radius 0.05 at (0.68, 0.42), full at its centre and fading linearly to nothing at
    // its edge; the next mix adds a wider Gaussian glow.
    c = mix(c, Rgb{255, 236, 190}, std::clamp(1.0 - sun / 0.05, 0.0, 1.0));
    c = mix(c, Rgb{255, 190, 120}, 0.35 * std::exp(-sun * sun / 0.02));

    // The horizon wavers within 0.55 ± 0.06 across the picture.
    const double horizon = 0.55 + 0.12 * (fractalNoise(u * 3, 0.5, 5, 11) - 0.5);
    if (v > horizon) {
        // Grass: fine strands (stretched noise) over larger patches.
        const double strands = fractalNoise(u * 180, v * 40, 3, 23);
        const double grain = fractalNoise(u * 90, v * 90, 3, 29);
        const double patch = fractalNoise(u * 6, v * 6, 4, 37);
        const Rgb ground = mix(Rgb{40, 70, 28}, Rgb{122, 104, 56}, patch);
        c = mix(ground, Rgb{10, 18, 8}, 0.8 * strands * strands + 0.3 * grain);
        c = mix(c, Rgb{8, 10, 14}, std::clamp((v - horizon) * 1.2, 0.0, 0.5));
    }
    if (u > 0.14 && u < 0.36 && v > 0.30 && v < 0.80) {
        // Brick wall with mortar lines and weathering.
        const double bu = u / 0.02 + (int(v / 0.012) % 2) * 0.5, bv = v / 0.012;
        // Mortar fills the first 10% of each brick's width and the first 15% of each row's height.
        const bool mortar = std::fmod(bu, 1.0) < 0.1 || std::fmod(bv, 1.0) < 0.15;
        const double tone = hash(int(bu), int(bv), 9) * 0.5 + fractalNoise(u * 120, v * 120, 2, 41) * 0.5;
        c = mortar ? Rgb{70, 66, 70} : mix(Rgb{96, 44, 34}, Rgb{150, 82, 60}, tone);
        const double wu = (u - 0.16) / 0.04, wv = (v - 0.33) / 0.06;
        // Windows sit in cells 0.04 by 0.06 starting at (0.16, 0.33) and fill 55% by 50% of each
        // cell; the cell's hash makes a window lit above 0.35 and dark otherwise.
        const bool window = wu > 0 && wv > 0 && std::fmod(wu, 1.0) < 0.55 && std::fmod(wv, 1.0) < 0.5 && u < 0.34;
        if (window) c = hash(int(wu), int(wv), 5) > 0.35 ? Rgb{250, 214, 120} : Rgb{20, 22, 30};
    }
    return c;
}

// Rounds to the nearest integer and clamps to 0..255.
uint8_t toByte(double value) { return uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

std::vector<uint8_t> makeTestPicture(int width, int height, int channels) {
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: the first column is at u = 0.5 / width.
            const double u = (x + 0.5) / width, v = (y + 0.5) / height;
            const Rgb c = pictureAt(u, v);
            uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
            if (channels >= 3) {
                p[0] = toByte(c.r);
                p[1] = toByte(c.g);
                p[2] = toByte(c.b);
            } else {
                // Grey uses the Rec. 601 luma weights.
                p[0] = toByte(0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
            }
            if (channels == 2 || channels == 4) {
                // The alpha oval is opaque up to d = 0.6 and transparent from d = 1.6 on: at the
                // centre d = 0, clamp gives 1 and alpha is 255.
                const double d = std::hypot((u - 0.5) / 0.45, (v - 0.5) / 0.4);
                p[channels - 1] = toByte(255 * std::clamp(1.6 - d, 0.0, 1.0));
            }
        }
    }
    return pixels;
}

}  // namespace bwl_tools
