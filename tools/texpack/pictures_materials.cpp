// Surfaces for meshes and backdrops: fur, stone tiles, the soldier's uniform
// atlas, power-plant walls, fence, grass, asphalt, building walls, helicopter
// camouflage, the iridescent organic skin, normal maps, cave rock, pool tiles,
// the bubble backdrop, the sculpture's metal skin and a spare palette picture.
// Everything that a mesh repeats tiles at every edge: noise and cell patterns
// use whole periods across the picture and strokes wrap around.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "procedural.h"

namespace texpack {
namespace {

// Tiling fractal noise over a picture of the given side, `cells` noise cells across.
float tiled(float x, float y, int side, int cells, int octaves, uint32_t seed, float gain = 0.5f) {
    // Scales pixel coordinates so the picture's side spans exactly `cells` noise cells and passes
    // the same count to fbm2 as its period, so the noise repeats across the picture's edge. For
    // example, side 512 with cells 16 maps x = 256 to 8, half-way through the period.
    return proc::fbm2(x * cells / side, y * cells / side, cells, octaves, seed, gain);
}

// Adds a soft stroke along a path that wraps around the mask's edges.
void stroke(Mask& m, float x, float y, float angle, float length, float value, float curl) {
    // Walks the path in half-pixel steps, so a stroke of length 10 writes up to 20 samples. The
    // curl is added before every step, so the total turn is about 2 * length * curl.
    for (float t = 0; t < length; t += 0.5f) {
        angle += curl;
        x += 0.5f * std::cos(angle);
        y += 0.5f * std::sin(angle);
        // Brightness falls linearly from `value` at the start to 0.4 * value at the end. For
        // example, value 1 at t = 5 of length 10 gives 0.7.
        float fade = value * (1 - t / length * 0.6f);
        // Flooring before wrapping sends negative positions to the far edge: x = -0.3 floors to -1
        // and wraps to width - 1, where truncation would have given 0.
        float& v = m.at(proc::wrap(static_cast<int>(std::floor(x)), m.width), proc::wrap(static_cast<int>(std::floor(y)), m.height));
        // Keeping the maximum rather than a sum means crossing strokes never brighten past the
        // largest value drawn there.
        v = std::max(v, fade);
    }
}

// Tangent-space normals from a tiling height field; GL's t axis points up the
// picture because BMP rows arrive bottom first.
Picture normalsFromHeight(const Mask& h, float strength) {
    Picture p(h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            // Central differences over wrapped neighbours keep the normals continuous across tile
            // edges. The difference spans two pixels, hence the 0.5.
            float ds = (h.sample(x + 1, y, true) - h.sample(x - 1, y, true)) * 0.5f * strength;
            // Negated because rows run down the picture while t runs up, so height rising toward
            // the top gives a positive dt.
            float dt = -(h.sample(x, y + 1, true) - h.sample(x, y - 1, true)) * 0.5f * strength;
            // The unnormalised normal (-ds, -dt, 1) tilts away from the uphill side; a flat field
            // gives (0, 0, 1).
            float nx = -ds, ny = -dt, nz = 1;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Maps each component from [-1, 1] to [0, 1], so flat ground becomes (0.5, 0.5, 1)
            // before normalised components are packed.
            p.at(x, y) = Rgb{nx / len, ny / len, nz / len} * 0.5f + grey(0.5f);
        }
    }
    return p;
}

// Position inside a running-bond grid of w x h blocks: local coordinates,
// distance to the nearest joint and a stable id per block.
struct Block {
    // u and v are the pixel centre's position inside its block as fractions of the block size;
    // joint is the pixel distance from that centre to the nearest block edge.
    float u, v, joint;
    uint32_t id;
};

// Only x is wrapped, because only the stagger shift can push it past the picture's edge; callers
// pass x and y inside the picture.
Block block(int x, int y, int w, int h, bool staggered, int side) {
    int row = y / h;
    // Odd rows move by half a block to make a running bond. For example, w = 64 shifts rows 1, 3,
    // 5 and so on by 32 pixels.
    int shift = staggered && (row & 1) ? w / 2 : 0;
    // Wrapping after the shift makes the half block pushed past the right edge reappear at the
    // left, which keeps the bond tiling horizontally when side is a multiple of w.
    int xs = proc::wrap(x + shift, side);
    int col = xs / w;
    // Adding 0.5 samples the pixel centre, so the edge pixels are symmetric: in a 64-wide block,
    // columns 0 and 63 both get a joint of 0.5. For w = h = 128 and local pixel (3, 60), u = 3.5,
    // v = 60.5 and joint = 3.5.
    float u = (xs % w) + 0.5f, v = (y % h) + 0.5f;
    float joint = std::min(std::min(u, w - u), std::min(v, h - v));
    return {u / w, v / h, joint, proc::hash(col, row, 0, 0xB10C)};
}

// Reads one byte of the id as a fraction in [0, 1], so different shifts give separately varying
// values from one hash; shift 8 reads bits 8 to 15.
float unitOf(uint32_t id, int shift) { return ((id >> shift) & 255) / 255.0f; }

}  // namespace

// Scatters 9000 strokes into a wrapping mask, then uses the mask to blend a dark undercoat toward
// lighter hair, both shaded by the same tone noise.
Picture fur() {
    const int size = 256;
    Mask strands(size, size);
    proc::Rng rng(0xF0F);
    for (int i = 0; i < 9000; ++i) {
        float x = rng.range(0, size), y = rng.range(0, size);
        // Flow is centred on 1.35 radians and bent by low-frequency tiling noise, so neighbouring
        // strands lie roughly parallel.
        float flow = 1.35f + 0.35f * tiled(x, y, size, 4, 3, 0xF10);
        // Drawn last stroke argument first, in named steps: the order the
        // reviewed picture was made with, kept whatever the compiler.
        float curl = rng.range(-0.02f, 0.02f), value = rng.range(0.35f, 1), length = rng.range(8, 22);
        float angle = flow + rng.range(-0.12f, 0.12f);
        stroke(strands, x, y, angle, length, value, curl);
    }
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float tone = 0.5f + 0.5f * tiled(x, y, size, 8, 3, 0xF11);
            Rgb base = lerp(hex(0x1e1712), hex(0x3a3026), tone);
            Rgb hair = lerp(hex(0x7a6652), hex(0xc4ae92), tone);
            // A mask value of 0 shows only the undercoat and 1 shows only hair.
            p.at(x, y) = lerp(base, hair, strands.at(x, y));
        }
    }
    return p;
}

Picture stoneTiles() {
    const int size = 512;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Block b = block(x, y, 128, 128, false, size);
            // The low two bits of each block's id pick one of four noise seeds, so neighbouring
            // tiles differ while every field still tiles.
            float stone = 0.5f + 0.5f * tiled(x, y, size, 16, 5, 0x570 + (b.id & 3));
            // Per-pixel hash noise adds up to 0.08 of independent grain.
            float grain = proc::hashUnit(x, y, 0, 0x571) * 0.08f;
            Rgb tint = lerp(hex(0x3c4654), hex(0x5a5e66), unitOf(b.id, 8));
            Rgb c = tint * (0.55f + 0.6f * stone) + grey(grain);
            // The bevel ramps from 0 at the joint to 1 ten pixels inside the tile. Pixels with u <
            // v lie on the lower-left side of the block's diagonal and get the brighter factor.
            float bevel = proc::smoothstep(0, 10, b.joint);
            float light = b.u < b.v ? 1.1f : 0.8f;  // top-left edges catch the light
            c = c * proc::mix(light, 1.0f, bevel);
            // The groove is fully dark within 2 pixels of a joint and gone by 5, so each joint is
            // a dark band 4 pixels wide that softens out to 10.
            float groove = proc::smoothstep(2, 5, b.joint);
            p.at(x, y) = lerp(hex(0x0a0c10), c, groove);
        }
    }
    return p;
}

Picture uniform() {
    // Atlas, picture pixels (row 0 at the top):
    //   x   0..127, y   0..127  jacket: olive drab cloth, seams, belt at y 58..69
    //   x 128..191, y   0.. 63  helmet: darker olive with netting
    //   x 192..255, y   0.. 63  face: skin, brows and eyes in the upper middle
    //   x 128..255, y  64..127  trousers, boots below y 104
    const int w = 256, h = 128;
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // One cloth noise at a 12-pixel scale is shared by every region; each region lerps its
            // own colour pair by it.
            float cloth = 0.5f + 0.5f * proc::fbm2(x / 12.0f, y / 12.0f, 64, 4, 0x9E4);
            // Every third diagonal, where (x + y) % 3 == 0, is lightened by 0.04 to suggest a
            // weave.
            float weave = ((x + y) % 3 == 0 ? 0.04f : 0.0f);
            Rgb olive = lerp(hex(0x3b4424), hex(0x566136), cloth) + grey(weave);
            Rgb c = olive;
            if (x < 128) {
                if (y >= 58 && y < 70) {
                    c = lerp(hex(0x2a1e12), hex(0x3e2c1a), cloth);
                    // The buckle covers 16 x 8 pixels at x 56 to 71, y 60 to 67, inside the belt
                    // rows.
                    if (x >= 56 && x < 72 && y >= 60 && y < 68) c = hex(0x8a8468);  // buckle
                }
                // Applied after the belt, so the seams at x 0, 32, 63, 64 and 96 also cross the
                // belt.
                if (x % 32 == 0 || x == 63) c = c * 0.7f;  // seams
            } else if (y < 64 && x < 192) {
                // Each sine's magnitude is near zero along lines of constant x + y or x - y about
                // 7.85 pixels apart. Taking the minimum marks either set, and those pixels are
                // darkened to 60% as netting.
                float net = std::min(std::abs(std::sin((x + y) * 0.4f)), std::abs(std::sin((x - y) * 0.4f)));
                c = lerp(hex(0x2b321c), hex(0x3e4628), cloth) * (net < 0.2f ? 0.6f : 1.0f);
            } else if (y < 64) {
                // Face coordinates are centred on (224, 32), the middle of the 64 x 64 face
                // region.
                float fx = x - 224.0f, fy = y - 32.0f;
                c = lerp(hex(0xb07e62), hex(0xc8957a), cloth);
                // Later tests overwrite earlier ones. Brows fill y 25 to 27 and eyes y 30 to 34,
                // each as a pair mirrored by abs(fx) around the centre column.
                if (std::abs(fy + 6) < 2 && std::abs(std::abs(fx) - 9) < 6) c = hex(0x4a3024);   // brows
                if (std::abs(fy) < 2.5f && std::abs(std::abs(fx) - 9) < 3.5f) c = hex(0x1c1410);  // eyes
                // The mouth fills rows 47 to 49 and columns 217 to 231.
                if (std::abs(fy - 16) < 1.5f && std::abs(fx) < 8) c = hex(0x7a4a3a);              // mouth
            } else if (y >= 104) {
                c = lerp(hex(0x121010), hex(0x2a2420), cloth);  // boots
            } else if ((x - 128) % 64 == 0) {
                c = c * 0.7f;
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture plantWall() {
    // Upper half cast concrete with formwork lines, lower half brick.
    const int size = 512;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float n = tiled(x, y, size, 16, 5, 0x7A0);
            // Scaling y by 0.1 stretches the noise tenfold vertically into streaks.
            float streak = tiled(x, y * 0.1f, size, 32, 3, 0x7A1);
            Rgb c;
            if (y < 256) {
                // Streak darkening grows with y, from none at the top to at most 25% at row 256.
                c = grey(0.46f + 0.12f * n) * (1 - 0.25f * proc::smoothstep(0.1f, 0.5f, streak) * (y / 256.0f));
                // Formwork lines are 2 pixels wide, every 64 rows and every 128 columns.
                if (y % 64 < 2) c = c * 0.7f;
                if (x % 128 < 2) c = c * 0.8f;
                c = c * hex(0xd8d6ce);
            } else {
                Block b = block(x, y, 64, 24, true, size);
                // Brick colour comes from id bits 4 to 11, and its brightness from the shared
                // noise n.
                Rgb brick = lerp(hex(0x6a2c1e), hex(0x8e4a32), unitOf(b.id, 4)) * (0.85f + 0.25f * n);
                // Pixels within 1.5 pixels of a joint are pure mortar, blending fully to brick by
                // 3.
                c = lerp(hex(0x3e3a34), brick, proc::smoothstep(1.5f, 3.0f, b.joint));
            }
            // Written last, so it overrides both halves for rows 250 to 261, covering the boundary
            // between concrete and brick.
            if (y >= 250 && y < 262) c = hex(0x26282a) * (0.9f + 0.2f * n);  // a steel band between
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture fence() {
    const int size = 256;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Eight planks 32 pixels wide; the last 4 columns of each (28 to 31) become the black
            // gap.
            int plank = x / 32, inPlank = x % 32;
            // The y offset of plank * 7.3 gives each plank its own grain, and x / 3 against y / 40
            // stretches the grain along the plank.
            float grain = proc::fbm2(x / 3.0f, y / 40.0f + plank * 7.3f, 86, 4, 0x2AB);
            float weather = 0.5f + 0.5f * tiled(x, y, size, 8, 3, 0x2AC);
            Rgb wood = lerp(hex(0x4a3e32), hex(0x8a7a66), weather) * (0.85f + 0.3f * grain);
            if (inPlank >= 28) wood = grey(0.0f);  // gaps between planks
            bool rail = (y >= 40 && y < 56) || (y >= 196 && y < 212);
            // Rails are drawn after the gaps, so they run unbroken across them.
            if (rail) wood = lerp(hex(0x3a3028), hex(0x5e5040), weather) * (0.9f + 0.2f * grain);
            // y % 156 picks rows 47 and 48 in the top rail and 203 and 204 in the bottom one (156
            // + 47), so each plank gets 2 x 2 nail heads at columns 14 and 15 of each rail.
            if (rail && (inPlank == 14 || inPlank == 15) && (y % 156 == 47 || y % 156 == 48)) wood = hex(0x6a6a6a);
            p.at(x, y) = wood;
        }
    }
    return p;
}

Picture grass() {
    const int size = 512;
    Mask blades(size, size);
    proc::Rng rng(0x6A5);
    for (int i = 0; i < 26000; ++i) {
        float x = rng.range(0, size), y = rng.range(0, size);
        // Drawn last stroke argument first, as for the fur.
        float curl = rng.range(-0.04f, 0.04f), value = rng.range(0.3f, 1), length = rng.range(5, 14);
        // An angle of -pi/2 points toward smaller y, so blades rise up the picture, leaning up to
        // 0.6 radians either way.
        float angle = -proc::kPi / 2 + rng.range(-0.6f, 0.6f);
        stroke(blades, x, y, angle, length, value, curl);
    }
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float patch = 0.5f + 0.5f * tiled(x, y, size, 6, 4, 0x6A6);
            Rgb soil = lerp(hex(0x141a0c), hex(0x22280f), patch);
            // The strand value feeds both the blade colour and the blend below, so dense strands
            // are brighter as well as more opaque.
            Rgb blade = lerp(hex(0x2c4a1a), hex(0x6a8a34), patch * 0.7f + 0.3f * blades.at(x, y));
            p.at(x, y) = lerp(soil, blade, blades.at(x, y));
        }
    }
    return p;
}

Picture asphalt() {
    const int size = 256;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float n = tiled(x, y, size, 8, 4, 0xA5F);
            float stone = proc::hashUnit(x, y, 0, 0xA60);
            // Hash values above 0.93 become light specks (+0.18) and values below 0.06 become dark
            // ones (-0.08).
            float speck = stone > 0.93f ? 0.18f : (stone < 0.06f ? -0.08f : 0.0f);
            // Voronoi with 5 cells across and period 5. The gap f2 - f1 is small only near cell
            // borders, which become the cracks.
            proc::Cell cell = proc::voronoi2(x * 5.0f / size, y * 5.0f / size, 5, 0xA61, 0.9f);
            // crackLine is 1 on a border and 0 once f2 - f1 reaches 0.025.
            float crackLine = 1 - proc::smoothstep(0.0f, 0.025f, cell.f2 - cell.f1);
            // A second low-frequency noise gates the cracks, so they show only in patches where it
            // exceeds about 0.1 to 0.3.
            float crackOn = proc::smoothstep(0.1f, 0.3f, tiled(x, y, size, 4, 2, 0xA62));
            float v = 0.2f + 0.05f * n + speck - 0.12f * crackLine * crackOn;
            p.at(x, y) = grey(v) * hex(0xe0e4ea);
        }
    }
    return p;
}

Picture wallWindows() {
    const int size = 256;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float n = tiled(x, y, size, 8, 4, 0x3D0);
            Rgb wall = grey(0.32f + 0.08f * n) * hex(0xd6d0c6);
            int cx = x / 64, cy = y / 64, lx = x % 64, ly = y % 64;
            uint32_t id = proc::hash(cx, cy, 0, 0x3D1);
            // The frame is 36 x 42 pixels. The glass is inset 3 pixels, and columns 31 and 32 plus
            // row 30 are left as frame to form mullions and a transom.
            bool frame = lx >= 14 && lx < 50 && ly >= 10 && ly < 52;
            bool glass = lx >= 17 && lx < 47 && ly >= 13 && ly < 49 && lx != 31 && lx != 32 && ly != 30;
            if (frame) wall = hex(0x1c1e22);
            if (glass) {
                // For example, (lx 17, ly 48) gives 0.5 - 31/60, clamped to 0, and (lx 46, ly 13)
                // gives 1.05, clamped to 1, so the sheen grows toward the upper right.
                float reflection = proc::clamp01(0.5f + (lx - ly) / 60.0f);
                // The low three bits of the hash decide lighting: ids ending in 0 or 1 are lit, 2
                // of the 8 possibilities.
                wall = (id & 7) < 2 ? lerp(hex(0xc88a3a), hex(0xffd08a), reflection * 0.5f)   // a lit room
                                    : lerp(hex(0x0a1822), hex(0x2a5060), reflection * 0.8f);  // sky in the glass
            }
            // The sill is drawn after the frame, 40 pixels wide, in rows 52 to 55.
            if (ly >= 52 && ly < 56 && lx >= 12 && lx < 52) wall = grey(0.5f);  // sill
            // Below the sill, pixels start at 80% brightness at row 56 and brighten toward full by
            // the cell's last row.
            if (ly >= 56 && lx >= 14 && lx < 50) wall = wall * (0.8f + 0.2f * proc::smoothstep(56, 64, ly));  // streaks below
            p.at(x, y) = wall;
        }
    }
    return p;
}

Picture corrugatedMetal() {
    const int size = 256;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // One ridge every 16 pixels gives 16 whole ridges across 256, so the ridges tile
            // horizontally.
            float ridge = 0.5f + 0.5f * std::sin(2 * proc::kPi * x / 16.0f);
            // Noise stretched fourfold vertically plus a term growing with y puts more rust toward
            // the bottom.
            float rust = proc::smoothstep(0.05f, 0.5f, tiled(x * 1.0f, y * 0.25f, size, 16, 4, 0xC0A) + 0.25f * (y / float(size)));
            Rgb metal = lerp(hex(0x3a4450), hex(0x8a98a6), ridge);
            Rgb rusty = lerp(hex(0x3a1a0c), hex(0x8a4a22), ridge);
            Rgb c = lerp(metal, rusty, rust * 0.8f);
            // Sheet overlaps are 2-pixel dark bands every 128 rows.
            if (y % 128 < 2) c = c * 0.5f;  // sheet overlaps
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture concrete() {
    const int size = 256;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float n = tiled(x, y, size, 8, 5, 0xC0C);
            float drip = tiled(x * 4.0f, y * 0.3f, size, 32, 3, 0xC0D);
            Rgb c = grey(0.42f + 0.1f * n - 0.12f * proc::smoothstep(0.2f, 0.6f, drip));
            // Panels are 128 pixels square, with 2-pixel joints along their top and left edges.
            int lx = x % 128, ly = y % 128;
            if (lx < 2 || ly < 2) c = c * 0.55f;  // panel joints
            for (int hx : {32, 96}) {
                for (int hy : {32, 96}) {
                    float d = std::sqrt(float((lx - hx) * (lx - hx) + (ly - hy) * (ly - hy)));
                    // Form-tie holes sit at (32, 32), (32, 96), (96, 32) and (96, 96) in each
                    // panel. They are scaled by 0.35 at the centre, rising to 0.875 at a radius of
                    // 3.5.
                    if (d < 3.5f) c = c * (0.35f + 0.15f * d);  // form-tie holes
                }
            }
            p.at(x, y) = c * hex(0xdcdad2);
        }
    }
    return p;
}

Picture camouflage() {
    const int size = 512;
    Picture p(size, size);
    const Rgb sand = hex(0x8a7a52), olive = hex(0x4a5230), dark = hex(0x222a1a);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float a = tiled(x, y, size, 4, 4, 0x1124, 0.55f), b = tiled(x, y, size, 5, 4, 0x1125, 0.55f);
            // The two noise fields are thresholded into three flat colours: dark wherever a >
            // 0.12, otherwise olive where b > 0, otherwise sand.
            Rgb c = a > 0.12f ? dark : (b > 0.0f ? olive : sand);
            c = c * (0.9f + 0.15f * tiled(x, y, size, 32, 3, 0x1126));
            int lx = x % 128, ly = y % 96;
            if (lx == 0 || ly == 0) c = c * 0.55f;  // panel lines
            // Rivets are dashes 4 pixels inside each panel line, lit where (x + y) % 8 < 2.
            if ((lx == 4 || ly == 4) && (x + y) % 8 < 2) c = c * 1.35f;  // rivets
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture iridescent() {
    const int size = 512;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Tiling noise displaces the cell lookup by up to 0.6 times the noise value, bending
            // the cell borders while keeping them periodic.
            float warpX = 0.6f * tiled(x, y, size, 4, 3, 0x8A0), warpY = 0.6f * tiled(x, y, size, 4, 3, 0x8A1);
            // Ten cells across, matching voronoi2's period of 10.
            float u = x * 10.0f / size + warpX, v = y * 10.0f / size + warpY;
            proc::Cell c = proc::voronoi2(u, v, 10, 0x8A2, 0.9f);
            float edge = c.f2 - c.f1;
            // Oil-on-water sheen: each cell drifts between teal and violet,
            // with a gold band part-way to its rim.
            float shade = unitOf(c.id, 0);
            Rgb body = lerp(hex(0x0e5a66), hex(0x4a2a78), shade);
            // A Gaussian band in f1, centred between 0.35 and 0.55 depending on id bits 8 to 15;
            // the factor 9 sets its width.
            float band = std::exp(-std::pow((c.f1 - 0.35f - 0.2f * unitOf(c.id, 8)) * 9, 2.0f));
            float depth = 0.35f + 0.65f * proc::smoothstep(0.0f, 0.35f, edge);
            // rim is 1 on a cell border and 0 beyond 0.06. The final multiply leaves borders at
            // 15% brightness.
            float rim = 1 - proc::smoothstep(0.0f, 0.06f, edge);
            // The pow(1 - f1, 6) term adds a cyan glint concentrated at each cell's centre.
            Rgb col = body * depth + hex(0xd8a040) * (band * 0.55f) + hex(0x60e0d0) * (std::pow(1 - c.f1, 6.0f) * 0.5f);
            p.at(x, y) = col * (1 - 0.85f * rim);
        }
    }
    return p;
}

Picture normalMap() {
    // Riveted plates: panel grooves and round rivet heads.
    const int size = 256;
    Mask height(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Block b = block(x, y, 64, 64, true, size);
            // The plate top sits at 0.6 and drops to 0 at a joint over 4 pixels, forming the
            // grooves.
            float h = proc::smoothstep(0, 4, b.joint) * 0.6f;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the left or right rivet column (u 0.12 or 0.88) and bit 1 the
                // row, so the loop covers all four corners.
                float rx = (k & 1 ? 0.88f : 0.12f) - b.u, ry = (k & 2 ? 0.88f : 0.12f) - b.v;
                float d = std::sqrt(rx * rx + ry * ry) * 64;
                // The rivet is a hemispherical cap of radius 4 pixels. It is 1.0 high at its
                // centre and 0.6 at its rim, level with the plate.
                if (d < 4) h = std::max(h, 0.6f + 0.4f * std::sqrt(1 - d * d / 16));
            }
            height.at(x, y) = h + 0.03f * tiled(x, y, size, 16, 3, 0x4E0);
        }
    }
    return normalsFromHeight(height, 6);
}

Picture tunnelBumps() {
    // Round bumps on a 2 x 2 grid with smaller ones between them.
    const int size = 64;
    Mask height(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float lx = (x % 32) + 0.5f - 16, ly = (y % 32) + 0.5f - 16;
            // Big bumps have radius 13 (169 = 13 * 13) around each 32-pixel cell centre.
            float big = std::max(0.0f, 1 - (lx * lx + ly * ly) / 169.0f);
            // Shifting by 16 centres the small bumps, of radius 5, on the cell corners. Two cells
            // across 64 keeps both sets tiling.
            float sx = ((x + 16) % 32) + 0.5f - 16, sy = ((y + 16) % 32) + 0.5f - 16;
            float small = std::max(0.0f, 1 - (sx * sx + sy * sy) / 25.0f);
            // The square root turns each parabola into a rounded dome.
            height.at(x, y) = std::sqrt(big) * 0.8f + std::sqrt(small) * 0.3f;
        }
    }
    return normalsFromHeight(height, 5);
}

Picture paletteArt() {
    // A dark planet rimmed with lava light, rising over a deep blue haze.
    const int size = 512;
    Picture p(size, size);
    const float cx = 300, cy = 330, radius = 190;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float v = y / float(size);
            // Squaring v keeps the sky dark near the top and brightens it mostly near the bottom.
            Rgb c = lerp(hex(0x02040c), hex(0x0c2a44), v * v);
            float dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
            float star = proc::hashUnit(x, y, 0, 0x2A7);
            // Stars appear only outside the planet, with brightness up to 0.0015 * 500 = 0.75.
            if (star > 0.9985f && r > radius) c = c + grey((star - 0.9985f) * 500);
            // The rim decays over 5 pixels on each side of the edge. Its weight is 1 from dy <=
            // -0.5 * radius down to 0 at dy = 0.5 * radius, so only the upper rim glows.
            float rim = std::exp(-std::abs(r - radius) / 5.0f) * proc::clamp01(0.5f - dy / radius);
            // The halo is 1 everywhere inside the disc and fades over 40 pixels outside it.
            float halo = std::exp(-std::max(0.0f, r - radius) / 40.0f) * proc::clamp01(0.3f - dy / radius);
            if (r < radius) {
                float surface = 0.5f + 0.5f * proc::fbm2(x / 40.0f, y / 40.0f, 64, 5, 0x2A8);
                c = hex(0x05070c) + hex(0x10161e) * surface;
            }
            // Added after the interior is filled, so the rim and halo also light the planet's own
            // edge.
            c = c + hex(0xff6a1c) * (rim * 1.2f) + hex(0xff3a10) * (halo * 0.5f) + hex(0xffd0a0) * (rim * rim * 0.6f);
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture caveRock() {
    const int size = 512;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float warp = tiled(x, y, size, 4, 4, 0x6C0) * 40;
            // 64-row strata give 8 whole bands across 512, and the warp comes from tiling noise,
            // so the layers tile.
            float strata = 0.5f + 0.5f * std::sin(2 * proc::kPi * (y + warp) / 64.0f);
            // ridged is 1 where the noise crosses zero and falls as its magnitude grows; the sixth
            // power below keeps only sharp crests.
            float ridged = 1 - std::abs(tiled(x, y, size, 8, 5, 0x6C1));
            float crest = std::pow(ridged, 6.0f);
            float wet = proc::smoothstep(0.9f, 0.99f, ridged);
            float fine = tiled(x, y, size, 64, 2, 0x6C2);
            Rgb rock = lerp(hex(0x0c0908), hex(0x3e3028), crest * 0.6f + strata * 0.25f + 0.1f * fine);
            rock = rock + hex(0x3a6a70) * (wet * 0.25f);                                        // wet sheen
            rock = rock + hex(0x6a1e06) * (proc::smoothstep(0.55f, 0.2f, ridged) * 0.45f);      // lava glow in hollows
            p.at(x, y) = rock;
        }
    }
    return p;
}

Picture poolTiles() {
    const int size = 512;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Block b = block(x, y, 32, 32, false, size);
            Rgb tile = lerp(hex(0x2a8aa8), hex(0x48aac4), unitOf(b.id, 0)) * (0.92f + 0.08f * tiled(x, y, size, 32, 2, 0x4A0));
            // Blocks whose id is a multiple of 23 get a fixed darker blue.
            if (b.id % 23 == 0) tile = hex(0x1a4a8a);  // scattered darker tiles
            // Light grout fills pixels within 1 pixel of a joint and blends into the tile by 2.
            Rgb c = lerp(hex(0xa8c8cc), tile, proc::smoothstep(1.0f, 2.0f, b.joint));
            // Light focused by the surface, and a depth tint.
            float wx = tiled(x, y, size, 3, 2, 0x4A1) * 0.5f, wy = tiled(x, y, size, 3, 2, 0x4A2) * 0.5f;
            // Six cells across with period 6, offset by half-strength tiling noise so the light
            // network wanders but still tiles.
            proc::Cell cell = proc::voronoi2(x * 6.0f / size + wx, y * 6.0f / size + wy, 6, 0x4A3, 0.9f);
            // Squaring narrows the bright lines along cell borders.
            float caustic = std::pow(1 - proc::smoothstep(0.0f, 0.07f, cell.f2 - cell.f1), 2.0f);
            // The whole tile and grout are tinted blue first, then the caustic light is added on
            // top.
            c = c * hex(0x7ab4d0) + hex(0xd8ffff) * (caustic * 0.25f);
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture bubbleBackdrop() {
    const int size = 512;
    Mask bokeh(size, size);
    proc::Rng rng(0xB0B);
    for (int i = 0; i < 40; ++i) {
        float cx = rng.range(0, size), cy = rng.range(0, size), r = rng.range(12, 46), bright = rng.range(0.2f, 0.6f);
        // The loop covers the disc's bounding box plus 2 pixels, and the wrapped writes below make
        // discs crossing an edge continue on the opposite side.
        for (int y = static_cast<int>(cy - r - 2); y <= cy + r + 2; ++y) {
            for (int x = static_cast<int>(cx - r - 2); x <= cx + r + 2; ++x) {
                float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                // Each disc is 0.6 at its centre, brightens to 1.0 toward its edge and cuts off
                // over its last 1.5 pixels, like out-of-focus bubbles.
                float disc = (1 - proc::smoothstep(r - 1.5f, r, d)) * (0.6f + 0.4f * proc::smoothstep(r * 0.5f, r, d));
                float& v = bokeh.at(proc::wrap(x, size), proc::wrap(y, size));
                // Keeping the maximum stops overlapping discs from summing past their brightest.
                v = std::max(v, disc * bright);
            }
        }
    }
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float haze = 0.5f + 0.5f * tiled(x, y, size, 4, 5, 0xB0C);
            Rgb c = lerp(hex(0x020814), hex(0x0c2440), haze) + hex(0x2a6a8a) * (bokeh.at(x, y) * 0.5f);
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture sculptureSkin() {
    const int size = 256;
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // x / 32 with period 8 gives 8 noise periods across 256, so the streaks tile along x;
            // y / 1.5 keeps each streak thin.
            float brushed = proc::fbm2(x / 32.0f, y / 1.5f, 8, 3, 0x420);  // long streaks along x
            Rgb steel = lerp(hex(0x3a4654), hex(0x9aa8b8), 0.5f + 0.35f * brushed);
            Block b = block(x, y, 64, 64, false, size);
            // The groove is fully dark within 1 pixel of a joint.
            float groove = 1 - proc::smoothstep(1.0f, 2.0f, b.joint);
            float cx = (b.u - 0.5f) * 64, cy = (b.v - 0.5f) * 64;
            // Distance from an 18-pixel circle around the block centre; values under 1.2 form a
            // ring about 2.4 pixels wide.
            float ring = std::abs(std::sqrt(cx * cx + cy * cy) - 18);
            Rgb c = steel * (1 - 0.6f * groove);
            if (ring < 1.2f) c = lerp(c, hex(0xd8b060), 0.8f);  // gold inlay
            p.at(x, y) = c;
        }
    }
    return p;
}

}  // namespace texpack
