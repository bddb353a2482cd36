// The two pre-rendered 40-frame sequences, ray-marched through distance
// fields. T_: a flight down an endless girder tunnel lit by hot lamps; the
// camera advances exactly one bay per 40 frames, so frame 39 flows into
// frame 0. T2_: a sponge-cut cube around a molten core, turning a quarter
// turn per 40 frames about its axis of fourfold symmetry, which loops too.
// Frames 50 ms apart differ only slightly, so the show's cross-fades are smooth.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "procedural.h"

namespace texpack {
namespace {

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
V3 normalise(V3 a) { return a * (1 / length(a)); }
V3 rotateY(V3 p, float a) { return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)}; }
V3 rotateX(V3 p, float a) { return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)}; }

constexpr int kSize = 512;

// What a distance field reports: the distance and, for glowing parts, how
// close the point is to a light source.
struct Sample {
    float distance;
    float lampDistance;
};

template <typename Field>
V3 normalAt(const Field& field, V3 p) {
    const float e = 0.002f;
    // Tetrahedral differences: four evaluations instead of six.
    V3 k1{1, -1, -1}, k2{-1, -1, 1}, k3{-1, 1, -1}, k4{1, 1, 1};
    V3 n = k1 * field(p + k1 * e).distance + k2 * field(p + k2 * e).distance + k3 * field(p + k3 * e).distance +
           k4 * field(p + k4 * e).distance;
    return normalise(n);
}

struct Hit {
    bool hit = false;
    float travelled = 0;
    int steps = 0;
    float glow = 0;  // light gathered from lamps passed on the way
    V3 point{};
};

template <typename Field>
Hit march(const Field& field, V3 origin, V3 dir, float farDistance, int maxSteps, float glowFalloff) {
    Hit h;
    float t = 0.01f;
    for (h.steps = 0; h.steps < maxSteps && t < farDistance; ++h.steps) {
        V3 p = origin + dir * t;
        Sample s = field(p);
        h.glow += std::exp(-s.lampDistance * glowFalloff) * std::min(s.distance, 0.3f);
        if (s.distance < 0.0015f * t) {
            h.hit = true;
            h.point = p;
            break;
        }
        t += s.distance * 0.9f;
    }
    h.travelled = t;
    return h;
}

// ---- T_: the girder tunnel -------------------------------------------------

constexpr float kBay = 3.0f;  // tunnel repeats every kBay along z

float boxDistance(V3 p, V3 half) {
    V3 q{std::abs(p.x) - half.x, std::abs(p.y) - half.y, std::abs(p.z) - half.z};
    V3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    return length(outside) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

Sample tunnel(V3 p) {
    float z = proc::wrapf(p.z, kBay) - kBay / 2;
    V3 local{p.x, p.y, z};
    float ax = std::abs(p.x), ay = std::abs(p.y);
    // Square ribs: a frame of I-beams once per bay.
    float ring = std::max(ax, ay);
    float rib = std::max(std::abs(ring - 1.6f) - 0.12f, std::abs(z) - 0.18f);
    // Long beams along the four corners and the floor's centre rail.
    float beams = std::min(std::sqrt((ax - 1.45f) * (ax - 1.45f) + (ay - 1.45f) * (ay - 1.45f)) - 0.1f,
                           boxDistance({p.x, p.y + 1.5f, 0}, {0.06f, 0.05f, 10}));
    // Diagonal braces on the side walls, one per bay.
    float brace = std::max(std::abs(ax - 1.62f) - 0.04f, std::abs(p.y * 0.7071f - z * 0.7071f * (p.x > 0 ? 1 : -1)) - 0.05f);
    brace = std::max(brace, ay - 1.5f);
    // The floor grating.
    float floorPlate = std::abs(p.y + 1.62f) - 0.02f;
    float d = std::min(std::min(rib, beams), std::min(brace, floorPlate));
    // Lamps hang under the ceiling in the middle of each rib.
    float lamp = length(local - V3{0, 1.32f, 0});
    d = std::min(d, lamp - 0.07f);
    return {d, lamp};
}

// ---- T2_: the sponge cube --------------------------------------------------

float crossDistance(V3 p) {
    float a = std::max(std::abs(p.x), std::abs(p.y)), b = std::max(std::abs(p.y), std::abs(p.z)),
          c = std::max(std::abs(p.z), std::abs(p.x));
    return std::min(a, std::min(b, c)) - 1.0f;
}

Sample sponge(V3 p) {
    const float core = length(p) - 0.55f;
    float d = boxDistance(p, {1, 1, 1}) - 0.02f;
    float scale = 1;
    for (int level = 0; level < 3; ++level) {
        V3 a{proc::wrapf(p.x * scale, 2) - 1, proc::wrapf(p.y * scale, 2) - 1, proc::wrapf(p.z * scale, 2) - 1};
        scale *= 3;
        V3 r{std::abs(1 - 3 * std::abs(a.x)), std::abs(1 - 3 * std::abs(a.y)), std::abs(1 - 3 * std::abs(a.z))};
        float c = crossDistance(r) / scale;
        d = std::max(d, c);
    }
    return {std::min(d, core), core};
}

}  // namespace

Picture flightFrame(int frame) {
    float phase = static_cast<float>(frame) / kSequenceFrames;
    V3 eye{0.25f * std::sin(2 * proc::kPi * phase), 0.15f * std::cos(2 * proc::kPi * phase) - 0.2f, kBay * phase};
    float roll = 0.06f * std::sin(2 * proc::kPi * phase);
    const Rgb fog = hex(0x06121e), lampColour = hex(0xff8a3a);
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float u = (x + 0.5f) / kSize * 2 - 1, v = 1 - (y + 0.5f) / kSize * 2;
            float ru = u * std::cos(roll) - v * std::sin(roll), rv = u * std::sin(roll) + v * std::cos(roll);
            V3 dir = normalise({ru, rv, 1.3f});
            Hit h = march(tunnel, eye, dir, 40, 110, 9);
            Rgb c = fog;
            if (h.hit) {
                V3 n = normalAt(tunnel, h.point);
                Sample s = tunnel(h.point);
                // Light from the nearest lamp of this bay and a faint headlight.
                float bayZ = std::floor(h.point.z / kBay) * kBay + kBay / 2;
                V3 toLamp = V3{0, 1.32f, bayZ} - h.point;
                float lampFalloff = 1 / (1 + dot(toLamp, toLamp) * 0.18f);
                float diffuse = std::max(0.0f, dot(n, normalise(toLamp))) * lampFalloff;
                float head = 0.12f + std::max(0.0f, -dot(n, dir)) * 0.4f;
                float occlusion = 1 - std::min(1.0f, h.steps / 110.0f);
                Rgb metal = lerp(hex(0x3a4a5a), hex(0x6a7a86), proc::hashUnit(static_cast<int>(h.point.z * 4), 0, 0, 7) * 0.3f);
                c = metal * (head * occlusion) + lampColour * metal * (diffuse * 2.6f);
                if (s.lampDistance < 0.08f) c = hex(0xfff0d0);
                float fogAmount = 1 - std::exp(-h.travelled * 0.06f);
                c = lerp(c, fog, fogAmount);
            }
            c = c + lampColour * (h.glow * 0.9f);
            p.at(x, y) = c;
        }
    }
    addGrain(p, 0.025f, 0x7000 + frame);
    return p;
}

Picture sculptureFrame(int frame) {
    float angle = proc::kPi / 2 * frame / kSequenceFrames;
    const float tilt = 0.55f;
    auto field = [&](V3 p) { return sponge(rotateY(rotateX(p, tilt), -angle)); };
    const V3 eye{0, 0, -5.2f};
    const V3 key = normalise({-0.6f, 0.8f, -0.5f});
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float u = (x + 0.5f) / kSize * 2 - 1, v = 1 - (y + 0.5f) / kSize * 2;
            V3 dir = normalise({u, v, 2.2f});
            float vignette = 1 - 0.5f * (u * u + v * v);
            Rgb c = lerp(hex(0x010308), hex(0x0c2236), vignette * vignette * (0.6f + 0.4f * v));
            Hit h = march(field, eye, dir, 8, 140, 4);
            if (h.hit) {
                V3 n = normalAt(field, h.point);
                Sample s = field(h.point);
                float occlusion = std::pow(1 - std::min(1.0f, h.steps / 90.0f), 1.5f);
                if (s.lampDistance <= s.distance + 0.003f) {
                    float heat = std::max(0.0f, -dot(n, dir));
                    c = lerp(hex(0xd83a08), hex(0xffd27a), heat * heat);  // the molten core
                } else {
                    float diffuse = std::max(0.0f, dot(n, key));
                    float rim = std::pow(1 - std::max(0.0f, -dot(n, dir)), 3.0f);
                    float coreLight = std::max(0.0f, -dot(n, normalise(h.point))) / (1 + 6 * dot(h.point, h.point));
                    c = hex(0x8aa0b8) * (diffuse * 0.8f * occlusion) + hex(0x1a3c5a) * (0.3f * occlusion) +
                        hex(0x4ad8e8) * (rim * 0.5f) + hex(0xff6a1c) * (coreLight * 5.0f);
                }
            }
            c = c + hex(0xff5a10) * (h.glow * 0.35f);
            p.at(x, y) = c;
        }
    }
    return p;
}

}  // namespace texpack
