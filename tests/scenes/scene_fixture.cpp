/*
 * Builds the test texture pack and the SceneTest fixture the scene tests share. SetUp loads the
 * pack into textureBank, holds demo time at 0 and begins a resting frame; TearDown pops the
 * frame's matrix and restores white. Tests predict the sequence frames' colours through
 * sequenceLeft and sequenceRight, and expectNear compares colours by their worst channel.
 */
#include "scenes/scene_fixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/test_pack.h"
#include "assets/texture_bank.h"

namespace test {
namespace {

std::string numbered(const char* prefix, int k, const char* suffix) {
    char name[32];
    // For example ("S_", 7, ".BMP") gives "S_0007.BMP"; snprintf cuts off anything past 31
    // characters.
    std::snprintf(name, sizeof name, "%s%04d%s", prefix, k, suffix);
    return name;
}

PackEntrySpec paintedEntry(const std::string& name, int width, int height, const Painter& paint) {
    PackEntrySpec e;
    e.name = name;
    e.payload = bmpPayload(width, height, paint);
    return e;
}

std::vector<uint8_t> scenePack() {
    std::vector<PackEntrySpec> entries;
    entries.push_back(plainEntry("DTITLE.BMP", 8, 8, {255, 255, 255}));
    entries.push_back(plainEntry("DTITLE2.BMP", 8, 8, {0, 255, 0}));
    entries.push_back(plainEntry("CC06.BMP", 8, 8, {255, 255, 255}));
    entries.push_back(paintedEntry("STRIP.BMP", 512, 64, [](int x, int) {
        const uint8_t v = x < kMarkerTexels ? 255 : 0;
        return Colour{v, v, v};
    }));
    // Frames S_0000 to S_0039 paint columns 0 to 3 with sequenceLeft(k) and columns 4 to 7 with
    // sequenceRight(k).
    for (int k = 0; k < 40; ++k)
        entries.push_back(paintedEntry(numbered("S_", k, ".BMP"), 8, 8, [k](int x, int) {
            const Rgb c = x < 4 ? sequenceLeft(k) : sequenceRight(k);
            return Colour{uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])};
        }));
    for (const char* prefix : {"T_", "T2_"})
        for (int k = 0; k < 40; ++k) entries.push_back(plainEntry(numbered(prefix, k, ".BWL"), 64, 64, {0, 0, 0}));
    return buildPack(entries);
}

}  // namespace

// Frame 0 gives (10, 200, 0), frame 1 (16, 0, 0) and frame 39 (244, 0, 0), with green alternating;
// sequenceRight's blue falls from 250 to 16 at frame 39, so every channel of all 40 frames fits a
// byte.
Rgb sequenceLeft(int frame) { return {10 + 6 * frame, frame % 2 == 0 ? 200 : 0, 0}; }
Rgb sequenceRight(int frame) { return {0, 0, 250 - 6 * frame}; }

void SceneTest::SetUp() {
    GlTest::SetUp();
    // The static initialiser runs once per process, so only the first SceneTest builds and loads
    // the pack; later tests reuse the bank as loaded.
    static const bool loaded = [] {
        const std::vector<uint8_t> pack = scenePack();
        textureBank.reset();
        textureBank.loadPackBytes(pack.data(), pack.size());
        return true;
    }();
    (void)loaded;
    holdDemoTime(0);
    test::beginRestingFrame();
}

void SceneTest::TearDown() {
    glPopMatrix();  // the frame's matrix; no swap, so the next test starts clean
    glColor3ub(255, 255, 255);
}

void SceneTest::fillGrey(int level) {
    glClearColor(level / 255.0f, level / 255.0f, level / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
}

void expectNear(const Rgb& actual, const Rgb& expected, int tolerance) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(actual[c] - expected[c]));
    EXPECT_LE(worst, tolerance) << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                << "), expected (" << expected[0] << ", " << expected[1] << ", "
                                << expected[2] << ")";
}

}  // namespace test
