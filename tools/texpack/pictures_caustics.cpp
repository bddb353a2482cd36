// Underwater caustics, 64 x 64 x 32 frames. Light falls through a rippled
// water surface and is focused into a bright network on the floor: a grid of
// rays is bent by the surface slope and splatted where it lands. The surface
// is a sum of waves with whole numbers of wavelengths across the tile and
// whole numbers of periods across the 32 frames, so the result tiles in both
// directions and frame 31 flows into frame 0.
#include <cmath>
#include <vector>

#include "generators.h"
#include "procedural.h"

namespace texpack {
namespace {

constexpr int kSize = 64;
constexpr int kRaysPerSide = 384;     // rays per tile side (6 per texel)
constexpr float kFocus = 0.0125f;     // ray displacement per unit of slope

struct Wave {
    int kx, ky;       // wavelengths across the tile
    int cycles;       // periods across the loop (sign sets the direction)
    float amplitude;
    float phase;
};

const std::vector<Wave>& waves() {
    static const std::vector<Wave> list = [] {
        std::vector<Wave> w;
        proc::Rng rng(0xC0A57);
        const int dirs[][2] = {{1, 2}, {2, -1}, {-3, 1}, {1, 3}, {3, 2}, {-2, 3}, {4, -1}, {1, -4}};
        for (const auto& d : dirs) {
            float len = std::sqrt(static_cast<float>(d[0] * d[0] + d[1] * d[1]));
            int cycles = len < 3 ? 1 : 2;
            w.push_back({d[0], d[1], rng.below(2) ? cycles : -cycles, 1.0f / (len * len), rng.range(0, 2 * proc::kPi)});
        }
        return w;
    }();
    return list;
}

// Slope of the water surface at tile position (u, v) in [0, 1) at loop time t in [0, 1).
void slope(float u, float v, float t, float* du, float* dv) {
    *du = *dv = 0;
    for (const Wave& w : waves()) {
        float arg = 2 * proc::kPi * (w.kx * u + w.ky * v + w.cycles * t) + w.phase;
        float c = std::cos(arg) * w.amplitude * 2 * proc::kPi;
        *du += c * w.kx;
        *dv += c * w.ky;
    }
}

void splat(Mask& density, float x, float y) {
    x -= 0.5f;
    y -= 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    auto add = [&](int px, int py, float wgt) {
        density.at(proc::wrap(px, kSize), proc::wrap(py, kSize)) += wgt;
    };
    add(ix, iy, (1 - tx) * (1 - ty));
    add(ix + 1, iy, tx * (1 - ty));
    add(ix, iy + 1, (1 - tx) * ty);
    add(ix + 1, iy + 1, tx * ty);
}

}  // namespace

Picture causticsFrame(int frame) {
    float t = static_cast<float>(frame) / kCausticsFrames;
    Mask density(kSize, kSize);
    for (int j = 0; j < kRaysPerSide; ++j) {
        for (int i = 0; i < kRaysPerSide; ++i) {
            float u = (i + 0.5f) / kRaysPerSide, v = (j + 0.5f) / kRaysPerSide;
            float du, dv;
            slope(u, v, t, &du, &dv);
            splat(density, (u + kFocus * du) * kSize, (v + kFocus * dv) * kSize);
        }
    }
    const float mean = static_cast<float>(kRaysPerSide * kRaysPerSide) / (kSize * kSize);
    Mask soft = blur(density, 1.0f, true);

    const Rgb floor = hex(0x03142a), water = hex(0x0a3a5c), light = hex(0x9fe8ff);
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float d = 0.75f * density.at(x, y) / mean + 0.25f * soft.at(x, y) / mean;
            float lines = proc::smoothstep(1.1f, 2.8f, d);
            float body = proc::clamp01(d * 0.5f);
            p.at(x, y) = floor + water * body + light * (lines * lines) + grey(0.25f) * proc::smoothstep(2.5f, 5.0f, d);
        }
    }
    return p;
}

}  // namespace texpack
