// Properties of the pictures that the show relies on: the caustics tile and
// loop, the sky's faces meet, the loading tiles are the picture's windows and
// the two sequences loop.
#include <gtest/gtest.h>

#include <cmath>

#include "decoded_image.h"
#include "generators.h"
#include "shipped_pack.h"

namespace {

using texpack::Picture;
using texpack::Rgb;

// The mean absolute difference over the three channels, so channels in 0..1 give a result in 0..1.
float difference(Rgb a, Rgb b) { return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3; }

// Mean difference between neighbouring columns x and x + 1 (wrapping).
float columnStep(const Picture& p, int x) {
    // When x is the last column, the modulo compares it with column 0, which measures the seam
    // left when the picture is tiled.
    float sum = 0;
    for (int y = 0; y < p.height; ++y) sum += difference(p.at(x, y), p.at((x + 1) % p.width, y));
    return sum / p.height;
}

// The same measure for rows: the last row is compared with row 0.
float rowStep(const Picture& p, int y) {
    float sum = 0;
    for (int x = 0; x < p.width; ++x) sum += difference(p.at(x, y), p.at(x, (y + 1) % p.height));
    return sum / p.width;
}

// Walks the pixels of a, so b needs at least as many. An empty a gives 0 / 0, a NaN, and every
// comparison with NaN fails.
float meanDifference(const Picture& a, const Picture& b) {
    float sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += difference(a.pixels[i], b.pixels[i]);
    return sum / a.pixels.size();
}

// Averages steps 0 to count - 2 and leaves out step count - 1, the wrapping one. For count 64 it
// sums 63 steps and divides by 63.
float meanInteriorStep(const Picture& p, float (*step)(const Picture&, int), int count) {
    float sum = 0;
    for (int k = 0; k < count - 1; ++k) sum += step(p, k);
    return sum / (count - 1);
}

// The step across the wrap must look like any other step inside the picture.
TEST(Caustics, EveryFrameTilesBothWays) {
    for (int frame : {0, 13, 31}) {
        Picture p = texpack::causticsFrame(frame);
        // With 64 passed as the count, step 63 is the wrap; it may be at most twice the mean of
        // the steps inside the picture.
        EXPECT_LT(columnStep(p, 63), 2.0f * meanInteriorStep(p, columnStep, 64)) << frame;
        EXPECT_LT(rowStep(p, 63), 2.0f * meanInteriorStep(p, rowStep, 64)) << frame;
    }
}

TEST(Caustics, LastFrameFlowsIntoTheFirst) {
    std::vector<Picture> frames;
    for (int k = 0; k < texpack::kCausticsFrames; ++k) frames.push_back(texpack::causticsFrame(k));
    float consecutive = 0, largest = 0;
    // Collects the mean and the largest of the differences between consecutive frames.
    for (int k = 0; k + 1 < texpack::kCausticsFrames; ++k) {
        float d = meanDifference(frames[k], frames[k + 1]);
        consecutive += d / (texpack::kCausticsFrames - 1);
        largest = std::max(largest, d);
    }
    // The jump from frame 31 back to frame 0 may exceed the largest consecutive step by only 5%.
    EXPECT_LE(meanDifference(frames[31], frames[0]), largest * 1.05f);
    // Frames half a loop apart must differ by more than twice the mean step, or the measure could
    // not detect a broken loop.
    EXPECT_GT(meanDifference(frames[0], frames[16]), 2 * consecutive) << "the measure cannot tell frames apart";
}

// Each edge texel of a face, stepped half a texel over the edge, lands on the
// neighbouring face as GL selects it; the two texels must agree.
TEST(Sky, FacesMeetAlongEveryEdge) {
    const int n = texpack::kSkyFaceSize;
    std::vector<Picture> faces;
    for (int f = 0; f < 6; ++f) faces.push_back(texpack::skyFace(f));
    // Picks the face by the axis of largest magnitude, faces 0 to 5 being +x, -x, +y, -y, +z, -z.
    // It then takes that face's s and t and maps each from -1..1 to a texel.
    auto lookup = [&](float x, float y, float z) {
        float ax = std::abs(x), ay = std::abs(y), az = std::abs(z), sc, tc, ma;
        int face;
        if (ax >= ay && ax >= az) { face = x > 0 ? 0 : 1; ma = ax; sc = x > 0 ? -z : z; tc = -y; }
        else if (ay >= az) { face = y > 0 ? 2 : 3; ma = ay; sc = x; tc = y > 0 ? z : -z; }
        else { face = z > 0 ? 4 : 5; ma = az; sc = z > 0 ? x : -x; tc = -y; }
        // When sc / ma is exactly 1, (1 + 1) / 2 * n gives n, which is clamped to the last texel n
        // - 1.
        int col = std::min(n - 1, static_cast<int>((sc / ma + 1) / 2 * n));
        int glRow = std::min(n - 1, static_cast<int>((tc / ma + 1) / 2 * n));
        return faces[face].at(col, n - 1 - glRow);  // BMP rows reach GL bottom first
    };
    for (int f = 0; f < 6; ++f) {
        float worst = 0, total = 0;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            float along = (i + 0.5f) / n;
            // Points half a texel outside each of the four sides, so the direction reaches past
            // the edge into the neighbouring face.
            const float edges[4][2] = {{along, -0.5f / n}, {along, 1 + 0.5f / n}, {-0.5f / n, along}, {1 + 0.5f / n, along}};
            // For each point outside, the texel on this face's own edge at the same position along
            // it.
            const int inside[4][2] = {{i, 0}, {i, n - 1}, {0, i}, {n - 1, i}};
            for (int e = 0; e < 4; ++e) {
                float x, y, z;
                texpack::skyFaceDirection(f, edges[e][0], edges[e][1], &x, &y, &z);
                // Rows are flipped here exactly as in lookup, so both texels are read in the same
                // orientation.
                Rgb here = faces[f].at(inside[e][0], n - 1 - inside[e][1]);
                float d = difference(here, lookup(x, y, z));
                worst = std::max(worst, d);
                total += d;
                ++count;
            }
        }
        EXPECT_LT(total / count, 0.02f) << "face " << f;
        EXPECT_LT(worst, 0.25f) << "face " << f;
    }
}

TEST(LoadingPicture, TilesAreThePictureAsTheLoadingScreenCutsIt) {
    Picture whole = texpack::loadingPicture();
    struct Window {
        int tile, x, y, width, height;
    };
    // The 800 x 600 picture is cut at column 512 and row 512: 512 + 288 = 800 and 512 + 88 = 600.
    const Window windows[] = {{0, 0, 0, 512, 512}, {1, 512, 0, 288, 512}, {2, 0, 512, 512, 88}, {3, 512, 512, 288, 88}};
    for (const Window& w : windows) {
        Picture tile = texpack::loadingTile(w.tile);
        float worst = 0;
        for (int y = 0; y < w.height; ++y) {
            for (int x = 0; x < w.width; ++x) worst = std::max(worst, difference(tile.at(x, y), whole.at(w.x + x, w.y + y)));
        }
        // Zero difference is required: each tile is an exact copy of its window.
        EXPECT_EQ(worst, 0.0f) << "tile " << w.tile;
    }
}

// A missing entry or a failed decode is reported and gives an empty Picture. Otherwise the bytes
// are scaled to 0..1.
Picture decodedFrame(const std::string& name) {
    const texpack::PackEntry* entry = texpack_test::shippedEntry(name.c_str());
    Picture p;
    texpack::DecodedImage image;
    std::string error;
    if (!entry || !texpack::decodeEntry(*entry, &image, &error)) {
        ADD_FAILURE() << name << " " << error;
        return p;
    }
    p = Picture(image.width, image.height);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        p.pixels[i] = {image.rgb[3 * i] / 255.0f, image.rgb[3 * i + 1] / 255.0f, image.rgb[3 * i + 2] / 255.0f};
    }
    return p;
}

TEST(Sequences, ConsecutiveFramesAreCloseAndTheLastLeadsToTheFirst) {
    for (const char* prefix : {"T_", "T2_"}) {
        std::vector<Picture> frames;
        // Frames 0, 1, 2, 20, 21, 38 and 39 land at indices 0 to 6; "%s%04d" gives names such as
        // T2_0038.BWL.
        for (int k : {0, 1, 2, 20, 21, 38, 39}) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%04d.BWL", prefix, k);
            frames.push_back(decodedFrame(name));
        }
        // Checks the width before comparing, since an empty frame would make the differences below
        // meaningless.
        ASSERT_EQ(frames.back().width, 512) << prefix;
        // The largest of four consecutive steps: 0 to 1, 1 to 2, 20 to 21 and 38 to 39.
        float step = std::max({meanDifference(frames[0], frames[1]), meanDifference(frames[1], frames[2]),
                               meanDifference(frames[3], frames[4]), meanDifference(frames[5], frames[6])});
        // Frame 39 against frame 0 measures the loop's seam, and frame 0 against frame 20 measures
        // frames about half a loop apart.
        float wrap = meanDifference(frames[6], frames[0]);
        float apart = meanDifference(frames[0], frames[3]);
        EXPECT_LE(wrap, step * 1.25f) << prefix;
        EXPECT_GT(apart, 1.5f * step) << prefix << ": frames half a loop apart should differ more";
    }
}

}  // namespace
