/*
 * Generates the textures the shader views bind, from value noise and small colour functions, and
 * uploads them as GL textures. hash, lattice, periodicNoise and fractalNoise build repeating
 * noise. picture2D, noiseVolume and skyCubeMap sample the colour functions at texel centres and
 * upload the result with linear filtering. makeStandInTextures fills a ViewTextures from these.
 * deleteStandInTextures frees them and zeroes each name. showTextures fills the same struct from
 * the show's texture banks instead.
 */
#include "view_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "assets/texture_bank.h"
#include "assets/volume_texture_bank.h"

namespace shaderviews {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2 * kPi;

struct Rgb {
    float r, g, b;
};

uint32_t hash(int x, int y, int z, uint32_t seed) {
    // Mixes the three coordinates and the seed into 32 bits; equal inputs always give equal
    // values.
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u ^ uint32_t(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

float lattice(int x, int y, int z, int period, uint32_t seed) {
    // Wraps negatives too: with period 4, −1 % 4 = −1, then (−1 + 4) % 4 = 3.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    return float(hash(wrap(x), wrap(y), wrap(z), seed) & 0xFFFF) / 65535.0f;
}

// Smoothstep, 3t² − 2t³: zero slope at both ends, so neighbouring cells join without creases.
float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1] that repeats every `period` lattice cells.
float periodicNoise(float x, float y, float z, int period, uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y)), iz = int(std::floor(z));
    // Trilinear blend of the eight surrounding lattice values. Because lattice wraps its indices,
    // the noise repeats every `period` cells, and since every value is in [0, 1] so is the blend.
    const float fx = smooth(x - ix), fy = smooth(y - iy), fz = smooth(z - iz);
    float corners[2][2][2];
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) corners[dz][dy][dx] = lattice(ix + dx, iy + dy, iz + dz, period, seed);
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    const float y0 = mix(mix(corners[0][0][0], corners[0][0][1], fx), mix(corners[0][1][0], corners[0][1][1], fx), fy);
    const float y1 = mix(mix(corners[1][0][0], corners[1][0][1], fx), mix(corners[1][1][0], corners[1][1][1], fx), fy);
    return mix(y0, y1, fz);
}

float fractalNoise(float x, float y, float z, int period, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 4; ++octave) {
        const float scale = float(1 << octave);
        // Each octave doubles the frequency and doubles the period, so every octave repeats at the
        // same input distance and the sum still tiles.
        sum += amplitude * periodicNoise(x * scale, y * scale, z * scale, period << octave, seed + octave);
        // The weights 1, 0.5, 0.25 and 0.125 sum to 1.875. The average stays in [0, 1] but bunches
        // near 0.5.
        weight += amplitude;
        amplitude *= 0.5f;
    }
    // Stretch the sum's narrow spread back over most of 0..1.
    return std::clamp((sum / weight - 0.5f) * 2.2f + 0.5f, 0.0f, 1.0f);
}

// Rounds to nearest: 0.5 → 128.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void setWrapAndFilter(GLenum target, GLint wrap) {
    // LINEAR minification makes the one uploaded level complete without mipmaps.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
}

// A repeating RGB picture from a function of (s, t) in [0, 1).
GLuint picture2D(int width, int height, const std::function<Rgb(float, float)>& colourAt) {
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sampled at texel centres, so s and t never reach exactly 0 or 1.
            const Rgb c = colourAt((x + 0.5f) / width, (y + 0.5f) / height);
            pixels.insert(pixels.end(), {toByte(c.r), toByte(c.g), toByte(c.b)});
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // RGB rows are width × 3 bytes, which need not be a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    setWrapAndFilter(GL_TEXTURE_2D, GL_REPEAT);
    return texture;
}

GLuint noiseVolume() {
    constexpr int kSize = 32, kPeriod = 4;
    std::vector<uint8_t> voxels;
    voxels.reserve(size_t(kSize) * kSize * kSize * 4);
    for (int z = 0; z < kSize; ++z)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                for (uint32_t channel = 0; channel < 4; ++channel) {
                    // Four lattice cells across 32 voxels, 0.125 per voxel. The noise repeats
                    // exactly at the volume's edge, so GL_REPEAT tiles it without a seam.
                    const float scale = float(kPeriod) / kSize;
                    // Each channel has its own seed (11, 28, 45, 62), so the four channels are
                    // independent noises.
                    voxels.push_back(toByte(fractalNoise(x * scale, y * scale, z * scale, kPeriod, 11 + 17 * channel)));
                }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, kSize, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, voxels.data());
    setWrapAndFilter(GL_TEXTURE_3D, GL_REPEAT);
    return texture;
}

Rgb skyColour(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    x /= length, y /= length, z /= length;
    const float up = std::max(y, 0.0f);
    Rgb c = {0.55f - 0.5f * up, 0.40f - 0.25f * up, 0.45f + 0.05f * up};  // dusk: warm horizon, blue zenith
    // Raising to the 64th power leaves only a small bright spot around one direction.
    const float sun = std::pow(std::max(0.0f, x * 0.6f + y * 0.3f + z * 0.74f), 64.0f);
    const float bands = 0.5f + 0.5f * std::sin(x * 9.0f + std::sin(z * 7.0f) * 2.0f);
    // Cloud bands appear only above 5% elevation and fade towards the zenith.
    const float cloud = up > 0.05f ? bands * bands * 0.25f * (1 - up) : 0.0f;
    if (y < 0) c = {0.05f, 0.06f - 0.03f * y, 0.10f};  // dark sea below the horizon
    return {c.r + sun + cloud, c.g + 0.8f * sun + cloud, c.b + 0.5f * sun + cloud};
}

GLuint skyCubeMap() {
    constexpr int kSize = 64;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int face = 0; face < 6; ++face) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < kSize; ++row)
            for (int column = 0; column < kSize; ++column) {
                const float s = 2 * (column + 0.5f) / kSize - 1, t = 2 * (row + 0.5f) / kSize - 1;
                // GL's cube-map face orientation.
                const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
                const Rgb c = skyColour(directions[face][0], directions[face][1], directions[face][2]);
                pixels.insert(pixels.end(), {toByte(c.r), toByte(c.g), toByte(c.b)});
            }
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, kSize, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    // Clamping to edge keeps filtering from reaching across a face's border.
    setWrapAndFilter(GL_TEXTURE_CUBE_MAP, GL_CLAMP_TO_EDGE);
    return texture;
}

Rgb caustics(float s, float t) {
    auto ridge = [](float v) { return 1.0f - std::fabs(std::sin(v)); };
    // The ridge is 1 where the sine crosses zero, giving 4 wavy lines per repeat along s and 6
    // along t. Integer multiples keep the texture tiling.
    const float a = ridge(kTwoPi * (2 * s + 0.35f * std::sin(kTwoPi * 3 * t)));
    const float b = ridge(kTwoPi * (3 * t + 0.30f * std::sin(kTwoPi * 2 * s)));
    // The 10th power thins the ridges into bright lines.
    const float line = std::pow(std::max(a, b), 10.0f);
    return {0.05f + 0.8f * line, 0.15f + 0.85f * line, 0.35f + 0.65f * line};
}

Rgb fireRamp(float s, float) {
    // Red saturates from s ≈ 0.45, green rises between 0.275 and 0.775, and blue starts at 0.7. t
    // is ignored.
    return {std::min(1.0f, s * 2.2f), std::clamp(s * 2.0f - 0.55f, 0.0f, 1.0f), std::clamp(s * 3.0f - 2.1f, 0.0f, 1.0f)};
}

// Film thickness along s, viewing angle along t (face-on at t = 1).
Rgb fringeRamp(float s, float t) {
    const float fade = std::min(1.0f, s * 6.0f), thickness = s * (0.8f + 0.2f * t);
    // The three channels are a third of a cycle apart. fade brings everything up from black at s =
    // 0 to full strength at s = 1/6.
    auto band = [&](float phase) { return (0.5f + 0.5f * std::cos(kTwoPi * (thickness * 3.0f + phase))) * fade; };
    return {band(0.0f), band(0.33f), band(0.67f)};
}

// Stone tiles: eight per side with dark grout.
float tileHeight(float s, float t, int tiles) {
    const float u = s * tiles, v = t * tiles;
    // The distance to the nearest tile border, in tile units, from 0 to 0.5.
    const float edge = std::min(std::min(u - std::floor(u), 1 - (u - std::floor(u))),
                                std::min(v - std::floor(v), 1 - (v - std::floor(v))));
    // Times 8, so the last 1/8 of a tile on each side ramps down to 0 at the border, forming the
    // grout.
    return std::clamp(edge * 8.0f, 0.0f, 1.0f);
}

Rgb stoneTiles(float s, float t) {
    const float speckle = fractalNoise(s * 16, t * 16, 0.5f, 16, 5);
    const float k = (0.35f + 0.45f * speckle) * (0.25f + 0.75f * tileHeight(s, t, 8));
    return {k * 1.05f, k, k * 0.92f};
}

// A tangent-space normal map of round bumps, two per side.
Rgb bumpNormals(float s, float t) {
    // u and v are offsets from the nearest bump centre, each in [−0.5, 0.5).
    const float u = s * 2 - std::floor(s * 2) - 0.5f, v = t * 2 - std::floor(t * 2) - 0.5f;
    // The slope is zero at the centre and at the rim r = 0.4, and peaks at r = 0.2.
    const float r = std::sqrt(u * u + v * v), slope = r < 0.4f ? 1.2f * std::sin(r / 0.4f * kPi) : 0.0f;
    const float nx = r > 0 ? slope * u / r : 0, ny = r > 0 ? slope * v / r : 0, length = std::sqrt(nx * nx + ny * ny + 1);
    // The normal (nx, ny, 1) is normalised and packed into 0..1, so flat ground is (0.5, 0.5, 1).
    return {0.5f + 0.5f * nx / length, 0.5f + 0.5f * ny / length, 0.5f + 0.5f / length};
}

Rgb organic(float s, float t) {
    const float n = fractalNoise(s * 8, t * 8, 0.25f, 8, 21);
    const float cells = 0.5f + 0.5f * std::sin(kTwoPi * (4 * s + 2 * n)) * std::sin(kTwoPi * (4 * t + 2 * n));
    return {0.3f + 0.6f * cells, 0.2f + 0.5f * n, 0.5f + 0.4f * (1 - cells)};
}

Rgb fur(float s, float t) {
    // Noise stretched 64 times along s against 4 along t draws thin strands running along t.
    const float strands = fractalNoise(s * 64, t * 4, 0.7f, 64, 9);
    const float k = 0.25f + 0.6f * strands;
    return {k * 0.85f, k * 0.72f, k * 0.6f};
}

Rgb scratches(float s, float) {
    float v = 0;
    // Each scratch is bright within 1/300 of its s, about 1.7 texels wide at 256.
    for (float x : {0.13f, 0.41f, 0.77f}) v = std::max(v, 1.0f - std::fabs(s - x) * 300.0f);
    return {v, v, v};
}

Rgb blips(float s, float t) {
    float v = 0;
    for (int i = 0; i < 6; ++i) {
        // Six dots at fixed, hash-chosen places, each of radius 1/60.
        const float x = float(hash(i, 0, 0, 3) & 0xFF) / 255.0f, y = float(hash(i, 1, 0, 3) & 0xFF) / 255.0f;
        const float d = std::hypot(s - x, t - y);
        v = std::max(v, 1.0f - d * 60.0f);
    }
    return {v, v, v};
}

// A stand-in frame for the old-film filter: a horizon, a sun and a figure.
Rgb filmFrame(float s, float t) {
    // Sky above t = 0.4, ground below. The sun, then the dark vertical figure, are painted over in
    // that order.
    Rgb c = t > 0.4f ? Rgb{0.3f + t * 0.5f, 0.35f + t * 0.4f, 0.5f + t * 0.4f} : Rgb{0.2f, 0.25f + t * 0.3f, 0.12f};
    if (std::hypot(s - 0.7f, t - 0.72f) < 0.09f) c = {1.0f, 0.95f, 0.8f};
    if (std::fabs(s - 0.3f) < 0.04f && t > 0.2f && t < 0.6f) c = {0.05f, 0.05f, 0.05f};
    return c;
}

}  // namespace

ViewTextures makeStandInTextures() {
    ViewTextures textures;
    textures.noise = noiseVolume();
    textures.sky = skyCubeMap();
    textures.caustics = picture2D(64, 64, caustics);
    textures.fire = picture2D(256, 4, fireRamp);
    textures.fringe = picture2D(256, 64, fringeRamp);
    textures.stone = picture2D(256, 256, stoneTiles);
    textures.bumps = picture2D(64, 64, bumpNormals);
    textures.organic = picture2D(128, 128, organic);
    textures.fur = picture2D(128, 128, fur);
    textures.scratches = picture2D(256, 256, scratches);
    textures.blips = picture2D(128, 128, blips);
    textures.picture = picture2D(256, 256, filmFrame);
    // picture2D leaves its last texture bound, so the 2D target is unbound here.
    glBindTexture(GL_TEXTURE_2D, 0);
    return textures;
}

void deleteStandInTextures(ViewTextures& textures) {
    for (GLuint* texture : {&textures.noise, &textures.sky, &textures.caustics, &textures.fire, &textures.fringe,
                            &textures.stone, &textures.bumps, &textures.organic, &textures.fur, &textures.scratches,
                            &textures.blips, &textures.picture}) {
        glDeleteTextures(1, texture);
        *texture = 0;
    }
}

ViewTextures showTextures() {
    auto named = [](const char* name) { return GLuint(textureBank.glName(textureBank.find(name))); };
    ViewTextures textures;
    // The noise volume is loaded into the volume bank by its file name.
    textures.noise = volumeTextureBank.texture(volumeTextureBank.load("GFX\\GFX.DAT"));
    textures.sky = textureBank.cubeMap();
    // The caustics are the bank entry nine past the one named "CAUST00.BWL".
    textures.caustics = GLuint(textureBank.glName(textureBank.find("CAUST00.BWL") + 9));
    textures.fire = named("FIRE.BMP");
    textures.fringe = named("FRINGE.BMP");
    textures.stone = named("BUMP.BWL");
    textures.bumps = named("1.BMP");
    textures.organic = named("8.BWL");
    textures.fur = named("FURTEX.BMP");
    textures.scratches = named("SCRATCH.BMP");
    textures.blips = named("BLIPS.BMP");
    textures.picture = named("2.BMP");
    return textures;
}

}  // namespace shaderviews
