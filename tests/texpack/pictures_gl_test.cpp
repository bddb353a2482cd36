// The loading picture and the sky as GL shows them. A small pack of the
// shipped loading tiles and sky faces goes through the engine's texture bank;
// the bank's loading-screen frame is read back, and the cube map is sampled
// across all twelve of its edges. Both are compared with the pictures the
// builder meant to draw.
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include <cmath>

#include "app/startup.h"
#include "assets/texture_bank.h"
#include "draw2d/frame_target.h"
#include "generators.h"
#include "png_io.h"
#include "shipped_pack.h"
#include "support/gl_test_context.h"
#include "texture_pack_writer.h"
#include "timeline/gl_window.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Back buffer as floats, row 0 at the top of the screen.
std::vector<texpack::Rgb> readScreen() {
    const std::vector<uint8_t> bytes = frameTarget::readBackBuffer(kWidth, kHeight);
    std::vector<texpack::Rgb> screen(kWidth * kHeight);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = {bytes[3 * i] / 255.0f, bytes[3 * i + 1] / 255.0f, bytes[3 * i + 2] / 255.0f};
    return screen;
}

float difference(texpack::Rgb a, texpack::Rgb b) {
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3;
}

// The loading frame swaps buffers; the test draws the same frame itself once
// the tiles are in GL, and reads it before the swap.
std::vector<texpack::Rgb> drawLoadingFrame() {
    glWindow.beginFrame();
    drawLoadingScreen();
    std::vector<texpack::Rgb> frame = readScreen();
    glWindow.endFrame();
    return frame;
}

// Loads the small pack once per program, from within a test (the context is
// only ready for drawing there).
class ShippedPicturesInGl : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        std::vector<texpack::PackEntry> entries;
        for (const char* name : {"LOADING1.BWL", "LOADING2.BWL", "LOADING3.BWL", "LOADING4.BMP", "SKYRT.BMP",
                                 "SKYLF.BMP", "SKYDN.BMP", "SKYUP.BMP", "SKYBK.BMP", "SKYFR.BMP"}) {
            const texpack::PackEntry* e = texpack_test::shippedEntry(name);
            if (!e) return;
            entries.push_back(*e);
        }
        std::vector<uint8_t> pack;
        std::string error;
        if (!texpack::writePack(entries, &pack, &error)) return;
        textureBank.reset();
        textureBank.loadPackBytes(pack.data(), pack.size());
    }
};

TEST_F(ShippedPicturesInGl, LoadingScreenShowsThePictureUpright) {
    std::vector<texpack::Rgb> loadingFrame = drawLoadingFrame();
    texpack::Picture expected = texpack::loadingPicture();
    // Judge the parts that carry the picture (text and glow): a flipped or
    // shifted tile misplaces them.
    float total = 0, worstRow = 0;
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        float rowTotal = 0;
        int rowCount = 0;
        for (int x = 0; x < kWidth; ++x) {
            texpack::Rgb want = expected.at(x, y), got = loadingFrame[y * kWidth + x];
            if (std::max(want.r, want.g) < 0.3f && std::max(got.r, got.g) < 0.3f) continue;
            float d = difference(want, got);
            total += d;
            rowTotal += d;
            ++count;
            ++rowCount;
        }
        if (rowCount > 20) worstRow = std::max(worstRow, rowTotal / rowCount);
    }
    ASSERT_GT(count, 5000) << "the title and the word should be on screen";
    EXPECT_LT(total / count, 0.08f);
    EXPECT_LT(worstRow, 0.5f);  // thin letters shift by a pixel on the 513-pixel quads; a flipped tile scores ~0.9
    if (HasFailure()) {
        texpack::Picture shown(kWidth, kHeight);
        shown.pixels = loadingFrame;
        png::write("loading_screen_seen.png", {kWidth, kHeight, 3, shown.toRgb8()});
        ADD_FAILURE() << "the frame as drawn is in loading_screen_seen.png";
    }
}

TEST_F(ShippedPicturesInGl, CubeMapMatchesTheSkyAcrossEveryEdge) {
    ASSERT_NE(textureBank.cubeMap(), 0u);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, textureBank.cubeMap());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClear(GL_COLOR_BUFFER_BIT);

    // One 180 x 80 band per pair of neighbouring faces, a to b across u, the
    // edge in the middle.
    struct Band {
        float a[3], b[3];
    };
    std::vector<Band> bands;
    const float axes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            if (i / 2 != j / 2) bands.push_back({{axes[i][0], axes[i][1], axes[i][2]}, {axes[j][0], axes[j][1], axes[j][2]}});
        }
    }
    ASSERT_EQ(bands.size(), 12u);
    auto direction = [](const Band& band, float u, float v, float* d) {
        float c[3] = {band.a[1] * band.b[2] - band.a[2] * band.b[1], band.a[2] * band.b[0] - band.a[0] * band.b[2],
                      band.a[0] * band.b[1] - band.a[1] * band.b[0]};
        for (int k = 0; k < 3; ++k) d[k] = band.a[k] * (1 - u) + band.b[k] * u + c[k] * (v - 0.5f) * 0.8f;
    };
    const int bandWidth = 180, bandHeight = 80;
    glBegin(GL_QUADS);
    for (size_t k = 0; k < bands.size(); ++k) {
        int x0 = 20 + (k % 4) * 195, y0 = 20 + (k / 4) * 190;
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            float d[3];
            direction(bands[k], c[0], c[1], d);
            glTexCoord3f(d[0], d[1], d[2]);
            glVertex2f(x0 + c[0] * bandWidth, y0 + c[1] * bandHeight);
        }
    }
    glEnd();
    std::vector<texpack::Rgb> screen = readScreen();
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);

    for (size_t k = 0; k < bands.size(); ++k) {
        int x0 = 20 + (k % 4) * 195, y0 = 20 + (k / 4) * 190;
        float total = 0, seam = 0;
        int count = 0, seamCount = 0;
        for (int y = 2; y < bandHeight - 2; ++y) {
            for (int x = 2; x < bandWidth - 2; ++x) {
                float d[3];
                direction(bands[k], (x + 0.5f) / bandWidth, (y + 0.5f) / bandHeight, d);
                float e = difference(screen[(y0 + y) * kWidth + x0 + x], texpack::skyColour(d[0], d[1], d[2]));
                total += e;
                ++count;
                if (std::abs(x - bandWidth / 2) < 3) {
                    seam += e;
                    ++seamCount;
                }
            }
        }
        EXPECT_LT(total / count, 0.03f) << "band " << k;
        EXPECT_LT(seam / seamCount, 0.04f) << "edge of band " << k;
    }
}

}  // namespace
