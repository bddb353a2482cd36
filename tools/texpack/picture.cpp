// Canvas helpers for the texture generators.
#include "picture.h"

#include <algorithm>
#include <cmath>

#include "procedural.h"

namespace texpack {

// Splits 0xRRGGBB into channels in [0, 1]: hex(0xFF8000) gives (1, about 0.502, 0). Bits above the
// low 24 are ignored.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

// With `wrapped` the mask tiles through proc::wrap; otherwise reads outside the mask return 0.
float Mask::sample(int x, int y, bool wrapped) const {
    if (wrapped) return at(proc::wrap(x, width), proc::wrap(y, height));
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return at(x, y);
}

// A bilinear read that always wraps, with texel centres at +0.5. Position (1.5, 0.5) returns texel
// (1, 0) exactly, and (2.0, 0.5) returns half of texel 1 and half of texel 2.
float Mask::sampleWrapped(float x, float y) const {
    x -= 0.5f;
    y -= 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    float top = proc::mix(sample(ix, iy, true), sample(ix + 1, iy, true), tx);
    float bottom = proc::mix(sample(ix, iy + 1, true), sample(ix + 1, iy + 1, true), tx);
    return proc::mix(top, bottom, ty);
}

std::vector<uint8_t> Picture::toRgb8() const {
    std::vector<uint8_t> out(pixels.size() * 3);
    // Each channel is clamped to [0, 1], then rounded: 0.5 becomes 128, since lround rounds 127.5
    // away from zero. Values over 1, such as those addLight leaves, saturate at 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(proc::clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < pixels.size(); ++i) {
        out[3 * i] = byte(pixels[i].r);
        out[3 * i + 1] = byte(pixels[i].g);
        out[3 * i + 2] = byte(pixels[i].b);
    }
    return out;
}

namespace {

// One box pass along rows (horizontal) or columns, running sum of 2r + 1 taps.
Mask boxPass(const Mask& in, int radius, bool horizontal, bool wrapped) {
    Mask out(in.width, in.height);
    int lines = horizontal ? in.height : in.width;
    int length = horizontal ? in.width : in.height;
    float scale = 1.0f / (2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto get = [&](int i) {
            return horizontal ? in.sample(i, line, wrapped) : in.sample(line, i, wrapped);
        };
        float sum = 0;
        // Seeds the window for output 0 with taps -radius..radius. Taps past an edge read 0, or
        // wrap when `wrapped` is set.
        for (int i = -radius; i <= radius; ++i) sum += get(i);
        for (int i = 0; i < length; ++i) {
            (horizontal ? out.at(i, line) : out.at(line, i)) = sum * scale;
            // Slides the window one step by adding the tap that enters and dropping the one that
            // leaves, so each line costs the same however large the radius.
            sum += get(i + radius + 1) - get(i - radius);
        }
    }
    return out;
}

}  // namespace

Mask blur(const Mask& source, float radius, bool wrapped) {
    // Three box passes of this width approximate a Gaussian of sigma ~ radius / 2.
    int box = std::max(1, static_cast<int>(std::lround(radius * 0.6f)));
    Mask m = source;
    for (int pass = 0; pass < 3; ++pass) {
        m = boxPass(m, box, true, wrapped);
        m = boxPass(m, box, false, wrapped);
    }
    return m;
}

// Blends `colour` over the picture by mask coverage times opacity, clamped to [0, 1], with the
// mask's top-left placed at (x, y). Parts off the picture are clipped, never wrapped.
void paint(Picture& picture, const Mask& mask, int x, int y, Rgb colour, float opacity) {
    for (int my = 0; my < mask.height; ++my) {
        int py = y + my;
        if (py < 0 || py >= picture.height) continue;
        for (int mx = 0; mx < mask.width; ++mx) {
            int px = x + mx;
            if (px < 0 || px >= picture.width) continue;
            float a = proc::clamp01(mask.at(mx, my) * opacity);
            if (a > 0) picture.at(px, py) = lerp(picture.at(px, py), colour, a);
        }
    }
}

// Adds light instead of blending, so channels can exceed 1 until toRgb8 clamps them. With
// `wrapped`, mask pixels past an edge reappear on the opposite side, keeping tiling pictures
// seamless.
void addLight(Picture& picture, const Mask& mask, int x, int y, Rgb colour, bool wrapped) {
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            float a = mask.at(mx, my);
            if (a <= 0) continue;
            int px = x + mx, py = y + my;
            if (wrapped) {
                px = proc::wrap(px, picture.width);
                py = proc::wrap(py, picture.height);
            } else if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
                continue;
            }
            picture.at(px, py) = picture.at(px, py) + colour * a;
        }
    }
}

// Out-of-range source coordinates clamp to the nearest edge pixel, so cropping beyond the source
// repeats its border. The source must be at least 1 x 1.
Picture crop(const Picture& source, int x, int y, int width, int height) {
    Picture out(width, height);
    for (int py = 0; py < height; ++py) {
        int sy = std::clamp(y + py, 0, source.height - 1);
        for (int px = 0; px < width; ++px) {
            int sx = std::clamp(x + px, 0, source.width - 1);
            out.at(px, py) = source.at(sx, sy);
        }
    }
    return out;
}

// Subtracting 0.5 from hashUnit centres the added grey around zero. The noise depends only on
// position and seed, so the same seed gives the same grain.
void addGrain(Picture& picture, float amount, uint32_t seed) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            float n = (proc::hashUnit(x, y, 0, seed) - 0.5f) * amount;
            picture.at(x, y) = picture.at(x, y) + grey(n);
        }
    }
}

}  // namespace texpack
