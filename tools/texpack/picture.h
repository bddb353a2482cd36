// Float RGB canvases and masks for the texture generators: pixel access with
// wrap-around, compositing, blurs and conversion to 8-bit rows (top row first).
// Depends on tools/procedural for clamping helpers only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace texpack {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline Rgb grey(float v) { return {v, v, v}; }
// 0xRRGGBB to a colour.
Rgb hex(uint32_t rgb);

// A single-channel float image (coverage, height, density...).
struct Mask {
    int width = 0, height = 0;
    std::vector<float> values;

    Mask() = default;
    Mask(int w, int h, float fill = 0) : width(w), height(h), values(static_cast<size_t>(w) * h, fill) {}
    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
    // Outside the mask: 0 (clamped = false) or wrapped around (true).
    float sample(int x, int y, bool wrapped) const;
    // Bilinear lookup at pixel-centre coordinates, wrapping around.
    float sampleWrapped(float x, float y) const;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row 0 is the top of the picture

    Picture() = default;
    Picture(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // 8-bit RGB, rows top first, values clamped to [0, 1] and rounded.
    std::vector<uint8_t> toRgb8() const;
};

// Gaussian-like blur (three box passes) of the given radius in pixels; edges
// either wrap (for tiling textures) or fade to zero.
Mask blur(const Mask& source, float radius, bool wrapped);

// Paints `colour` over the picture where the mask covers it, the mask placed
// with its top-left corner at (x, y): out = out * (1 - a) + colour * a.
void paint(Picture& picture, const Mask& mask, int x, int y, Rgb colour, float opacity = 1.0f);
// Adds colour * mask (glows and light).
void addLight(Picture& picture, const Mask& mask, int x, int y, Rgb colour, bool wrapped = false);

// Copies a window of `source` (may reach outside it: edge pixels repeat).
Picture crop(const Picture& source, int x, int y, int width, int height);

// Film-like per-pixel grain, deterministic for the seed.
void addGrain(Picture& picture, float amount, uint32_t seed);

}  // namespace texpack
