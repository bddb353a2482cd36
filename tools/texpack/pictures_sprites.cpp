// Sprites, ramps and small effects: star glows, the fur-shell dot map, wavy
// stripes, the ribbon fir tree, the fire and thin-film ramps, old-film dust
// and scratches, the drifting cloud layer and the four-frame radar panel.
// Sprites fade to black before their borders (they are drawn as quads and
// added); the tiling ones wrap at every edge.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "procedural.h"

namespace texpack {
namespace {

// A radial glow with four thin rays along the axes; `size` is the side.
Picture rayedStar(int size, float coreWidth, float rayWidth, float diagonal) {
    Picture p(size, size);
    float c = (size - 1) * 0.5f, half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (x - c) / half, dy = (y - c) / half;
            float r = std::sqrt(dx * dx + dy * dy);
            float core = std::exp(-r * r / (coreWidth * coreWidth));
            float halo = 0.25f / (1 + (r * 14) * (r * 14));
            auto ray = [&](float along, float across) {
                return std::exp(-across * across * half * half / (rayWidth * rayWidth)) * std::pow(std::max(0.0f, 1 - std::abs(along)), 3.0f);
            };
            float rays = ray(dx, dy) + ray(dy, dx);
            float d1 = (dx + dy) * 0.7071f, d2 = (dx - dy) * 0.7071f;
            rays += diagonal * (ray(d1 * 1.6f, d2) + ray(d2 * 1.6f, d1));
            float edge = 1 - proc::smoothstep(0.8f, 1.0f, r);
            float v = (core + halo + 0.85f * rays) * edge;
            p.at(x, y) = Rgb{v, v, v * 1.0f} * 1.0f + hex(0x8fb8ff) * (halo * edge * 0.6f);
        }
    }
    return p;
}

}  // namespace

Picture starGlow() { return rayedStar(128, 0.1f, 0.9f, 0.0f); }

Picture sparkle() { return rayedStar(64, 0.12f, 0.6f, 0.35f); }

Picture shellDots() {
    const int size = 128, cells = 24;
    Picture p(size, size);
    Mask dots(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = x * cells / float(size), v = y * cells / float(size);
            proc::Cell c = proc::voronoi2(u, v, cells, 0x3E7, 0.8f);
            // About one cell in six stays empty; the dots are large and bright
            // enough that sixteen shells, each multiplied by two more maps,
            // still add up to a visible glow.
            if ((c.id & 255) > 212) continue;
            float radius = 0.24f + 0.16f * ((c.id >> 8) & 255) / 255.0f;
            float bright = 0.8f + 0.2f * ((c.id >> 16) & 255) / 255.0f;
            dots.at(x, y) = bright * (1 - proc::smoothstep(radius * 0.6f, radius, c.f1));
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) p.at(x, y) = grey(dots.at(x, y));
    }
    return p;
}

Picture wavyStripes() {
    const int w = 512, h = 32;
    Picture p(w, h);
    // Black between the stripes: the ribbons that wear them are added onto
    // the picture, and fifty overlapping ribbons would sum any tint to slabs.
    const Rgb teal = hex(0x1f8fa0), crest = hex(0xdff8ff);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float u = x / float(w);
            // Whole numbers of waves across the width and of stripes down the
            // height keep the strip tiling both ways.
            float offset = 3.0f * std::sin(2 * proc::kPi * 3 * u) + 1.5f * std::sin(2 * proc::kPi * 7 * u + 1.3f);
            float phase = (y + offset) / h * 2;  // two stripes per tile
            float s = 0.5f + 0.5f * std::cos(2 * proc::kPi * phase);
            float band = std::pow(s, 3.0f), line = std::pow(s, 24.0f);
            p.at(x, y) = teal * band + crest * line;
        }
    }
    return p;
}

Picture firTree() {
    // The tree lies along x (the ribbon's length): trunk at the left, tip at
    // the right. Stacked tiers, each a triangle pointing to the tip with a
    // scalloped base, glow along their edges; garland lights and a star.
    const int size = 512;
    const float baseX = 36, tipX = 470, axisY = 256;
    const int tiers = 5;
    Mask fill(size, size), edge(size, size), lights(size, size), trunk(size, size);
    for (int y = 0; y < size; ++y) {
        float v = y - axisY;
        for (int x = 0; x < size; ++x) {
            float best = 1e9f;
            for (int k = 0; k < tiers; ++k) {
                float a = proc::mix(baseX + 40, tipX - 150, k / float(tiers - 1));
                float b = std::min(tipX, a + 190 - 10 * k);
                float halfWidth = 215 - 34 * k;
                float scallop = 7 * std::abs(std::sin(v * proc::kPi / 26));
                float across = std::abs(v) - halfWidth * (b - x) / (b - a);
                float behind = (a - scallop) - x;
                best = std::min(best, std::max(across * 0.9f, behind));
            }
            float needles = 0.5f + 0.5f * proc::noise2(x / 3.0f, v / 9.0f + x / 14.0f, 256, 256, 0xE11);
            fill.at(x, y) = (1 - proc::smoothstep(-1.0f, 1.0f, best)) * (0.35f + 0.65f * needles * needles);
            edge.at(x, y) = std::exp(-std::abs(best) / 2.5f);
            float dt = std::max(std::abs(v) - 9, std::max(baseX - 20 - x, x - (baseX + 40)));
            trunk.at(x, y) = 1 - proc::smoothstep(-1.0f, 1.0f, dt);
            // The star at the tip: a core with four rays.
            float sx = x - tipX, sy = v;
            lights.at(x, y) = 1.5f * std::exp(-(sx * sx + sy * sy) / 40.0f) +
                              std::exp(-sy * sy / 2.0f) * std::exp(-std::abs(sx) / 18.0f) +
                              std::exp(-sx * sx / 2.0f) * std::exp(-std::abs(sy) / 18.0f);
        }
    }
    // Garland lights strung across the tiers.
    proc::Rng rng(0xE10);
    for (int i = 0; i < 34; ++i) {
        float u = rng.range(0.04f, 0.85f);
        float x = proc::mix(baseX + 70, tipX - 30, u);
        float spread = (1 - u) * 180;
        float y = axisY + rng.range(-spread, spread);
        for (int py = static_cast<int>(y) - 8; py <= static_cast<int>(y) + 8; ++py) {
            for (int px = static_cast<int>(x) - 8; px <= static_cast<int>(x) + 8; ++px) {
                if (px < 0 || py < 0 || px >= size || py >= size) continue;
                float d2 = (px - x) * (px - x) + (py - y) * (py - y);
                lights.at(px, py) += std::exp(-d2 / 5.0f);
            }
        }
    }
    Mask glow = blur(edge, 6, false), lightGlow = blur(lights, 7, false);
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb c = hex(0x0f6a4a) * fill.at(x, y) + hex(0x54ffc0) * (std::pow(edge.at(x, y), 3.0f) * 0.9f) +
                    hex(0x0b7a70) * (glow.at(x, y) * 0.9f) + hex(0x6a3a22) * trunk.at(x, y) +
                    hex(0xffc060) * lights.at(x, y) + hex(0xff6a20) * (lightGlow.at(x, y) * 1.2f);
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture fireRamp() {
    // Heat rises from left (cold) to right (white hot); turbulent tongues
    // bend the ramp row by row so it also reads as flames.
    const int size = 256;
    Picture p(size, size);
    const Rgb stops[] = {hex(0x000000), hex(0x2a0300), hex(0x8a1400), hex(0xe04a06), hex(0xff9a1e), hex(0xffe08a), hex(0xffffff)};
    const int count = 7;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = x / float(size - 1), v = y / float(size);
            float tongue = proc::fbm2(u * 3, v * 6, 1 << 12, 4, 0xF1E) * 0.18f * std::sin(proc::kPi * u);
            float heat = proc::clamp01(u + tongue) * (count - 1);
            int i = std::min(count - 2, static_cast<int>(heat));
            p.at(x, y) = lerp(stops[i], stops[i + 1], heat - i);
        }
    }
    return p;
}

Picture fringeRamp() {
    // Soap-film reflection: film thickness grows along x (0 to 1.1 um), the
    // viewing angle along y; each channel interferes at its own wavelength.
    const int size = 256;
    Picture p(size, size);
    const float n = 1.33f, wavelengths[3] = {650, 532, 450};
    for (int y = 0; y < size; ++y) {
        float sinT = 0.7f * y / float(size - 1) / n;
        float cosT = std::sqrt(1 - sinT * sinT);
        for (int x = 0; x < size; ++x) {
            float d = 1100.0f * x / float(size - 1);
            float rgb[3];
            for (int c = 0; c < 3; ++c) {
                float phase = 2 * proc::kPi * n * d * cosT / wavelengths[c];
                rgb[c] = std::pow(std::sin(phase), 2.0f);
            }
            float thinFade = proc::smoothstep(0, 90, d);  // very thin films look black
            float mean = (rgb[0] + rgb[1] + rgb[2]) / 3;
            Rgb film{rgb[0], rgb[1], rgb[2]};
            p.at(x, y) = lerp(grey(mean), film, 0.75f) * (0.92f * thinFade);
        }
    }
    return p;
}

Picture dustBlips() {
    const int size = 128;
    Mask dust(size, size);
    proc::Rng rng(0xB11);
    for (int i = 0; i < 22; ++i) {
        float cx = rng.range(0, size), cy = rng.range(0, size), r = rng.range(0.6f, 2.6f), bright = rng.range(0.4f, 1);
        for (int y = -6; y <= 6; ++y) {
            for (int x = -6; x <= 6; ++x) {
                int px = proc::wrap(static_cast<int>(cx) + x, size), py = proc::wrap(static_cast<int>(cy) + y, size);
                float dx = static_cast<int>(cx) + x + 0.5f - cx, dy = static_cast<int>(cy) + y + 0.5f - cy;
                float blob = 1 - proc::smoothstep(r * 0.5f, r, std::sqrt(dx * dx + dy * dy));
                dust.at(px, py) = std::max(dust.at(px, py), blob * bright);
            }
        }
    }
    // A few hairs: wandering curves.
    for (int h = 0; h < 4; ++h) {
        float x = rng.range(0, size), y = rng.range(0, size), angle = rng.range(0, 2 * proc::kPi);
        float bend = rng.range(-0.08f, 0.08f);
        for (int step = 0; step < 70; ++step) {
            angle += bend + 0.05f * std::sin(step * 0.3f);
            x += 0.5f * std::cos(angle);
            y += 0.5f * std::sin(angle);
            float& v = dust.at(proc::wrap(static_cast<int>(x), size), proc::wrap(static_cast<int>(y), size));
            v = std::max(v, 0.8f);
        }
    }
    Mask soft = blur(dust, 1, true);
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) p.at(x, y) = grey(std::max(dust.at(x, y) * 0.8f, soft.at(x, y) * 1.4f));
    }
    return p;
}

Picture filmScratches() {
    const int size = 256;
    Picture p(size, size);
    proc::Rng rng(0x5C7);
    struct Scratch { float x, width, bright, wobble; int breaks; };
    std::vector<Scratch> scratches;
    for (int i = 0; i < 9; ++i) {
        scratches.push_back({rng.range(0, size), rng.range(0.4f, 1.3f), rng.range(0.35f, 1.0f), rng.range(0.5f, 2.5f), 1 + rng.below(3)});
    }
    for (int y = 0; y < size; ++y) {
        float v = y / float(size);
        for (int x = 0; x < size; ++x) {
            float value = 0;
            for (size_t i = 0; i < scratches.size(); ++i) {
                const Scratch& s = scratches[i];
                // Whole sine periods down the height keep the scratches tiling vertically.
                float cx = s.x + s.wobble * std::sin(2 * proc::kPi * (v * s.breaks + i * 0.37f));
                float dx = std::abs(proc::wrapf(x + 0.5f - cx + size / 2.0f, size) - size / 2.0f);
                float along = 0.5f + 0.5f * proc::noise2(v * 8, i * 3.7f, 8, 64, 0x5C8);
                value += s.bright * proc::smoothstep(0.3f, 0.7f, along) * std::exp(-dx * dx / (s.width * s.width));
            }
            p.at(x, y) = grey(value);
        }
    }
    return p;
}

Picture cloudLayer() {
    const int size = 64;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float n = proc::fbm2(x / 16.0f, y / 16.0f, 4, 4, 0xC10);
            float puff = proc::smoothstep(-0.35f, 0.55f, n);
            p.at(x, y) = lerp(hex(0x20304a), hex(0xe6eeff), puff);
        }
    }
    return p;
}

Picture panelFrame(int k) {
    // A small radar display; the sweep turns a quarter per frame.
    const int size = 64;
    Picture p(size, size);
    const float c = 31.5f, sweep = k * proc::kPi / 2;
    const Rgb screen = hex(0x02120e), grid = hex(0x0f5a46), beam = hex(0x7dffc8);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
            Rgb col = screen;
            if (r > 28) {
                col = hex(0x2a3236) * (x < 2 || y < 2 || x > 61 || y > 61 ? 0.5f : 1.0f);  // bezel
            } else {
                float ring = std::min(std::abs(r - 9), std::min(std::abs(r - 18), std::abs(r - 27.2f)));
                float cross = std::min(std::abs(dx), std::abs(dy));
                col = col + grid * ((1 - proc::smoothstep(0.3f, 0.9f, ring)) + 0.7f * (1 - proc::smoothstep(0.2f, 0.8f, cross)));
                float angle = std::atan2(dy, dx);
                float behind = proc::wrapf(sweep - angle, 2 * proc::kPi);  // radians since the beam passed
                col = col + beam * (std::exp(-behind * 2.2f) * 0.8f);
                // Two contacts that flare when the beam has just crossed them.
                for (float target : {0.8f, 3.9f}) {
                    float tx = c + 14 * std::cos(target) + 6 * std::cos(target * 3), ty = c + 14 * std::sin(target);
                    float d2 = (x - tx) * (x - tx) + (y - ty) * (y - ty);
                    float age = proc::wrapf(sweep - target, 2 * proc::kPi);
                    col = col + hex(0xffe9a0) * (std::exp(-d2 / 2.5f) * (0.3f + std::exp(-age)));
                }
            }
            p.at(x, y) = col;
        }
    }
    return p;
}

}  // namespace texpack
