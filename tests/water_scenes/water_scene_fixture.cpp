/*
 * Builds a texture pack and a model pack in memory once per process and loads them into the shared
 * texture and mesh banks, then gives each water-scene test a known GL state. SetUp saves the
 * scatter points and jitter vectors, darkens every sparkle, holds demo time at 0, resets the
 * viewport, texture units and fixed-function state, pushes all attributes and begins a frame.
 * startCase clears the buffers and texture units between cases within one test. TearDown pops the
 * frame's matrix and the attributes, returns to the fixed pipeline and puts the saved tables back.
 * Picture reads the back buffer as packed RGB so tests can check pixels.
 */
#include "water_scenes/water_scene_fixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/test_pack.h"
#include "assets/texture_bank.h"
#include "draw2d/frame_target.h"
#include "frame/frame_state.h"
#include "math/random_tables.h"
#include "meshes/mesh_bank.h"
#include "pack_writer.h"
#include "shaderlib/shader_library.h"
#include "timeline/gl_window.h"

namespace test {
namespace {

// Each of the 32 caustics frames is a flat colour whose blue is causticsBlue(k), so one pixel's
// blue tells which frame was drawn. The stripes texture is red only in its first
// kStripeMarkerTexels columns, which is what markerStart looks for.
std::vector<uint8_t> texturePack() {
    std::vector<PackEntrySpec> entries;
    for (int k = 0; k < 32; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "CAUST%02d.BWL", k);
        entries.push_back(plainEntry(name, 64, 64, {0, 0, uint8_t(causticsBlue(k))}));
    }
    entries.push_back(plainEntry("FURTEX.BMP", 8, 8, {255, 255, 255}));
    PackEntrySpec stripes;
    stripes.name = "POLOSA.BMP";
    stripes.payload = bmpPayload(512, 32, [](int x, int) {
        return x < kStripeMarkerTexels ? Colour{255, 0, 0} : Colour{0, 0, 0};
    });
    entries.push_back(stripes);
    entries.push_back(plainEntry("STAR2.BMP", 8, 8, {0, 255, 0}));
    entries.push_back(plainEntry("T_BUBBLE.BMP", 8, 8, {0, 0, 0}));
    return buildPack(entries);
}

std::vector<uint8_t> modelPack() {
    modelpack::Mesh title;
    title.name = "KORVINE";
    // All three vertices sit at the origin, so every sparkle placed on the title's vertices lands
    // at the origin.
    title.positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    title.texCoords = {{0, 0}, {1, 0}, {0, 1}};
    title.faces = {{0, 1, 2}};
    title.ranges = {{0, "BUK.BMP"}};
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(modelpack::writePack({title}, &pack, &error)) << error;
    return pack;
}

void loadPacksOnce() {
    // The static local runs the loading once per process; the texture bank is reset first, so the
    // pack is its only content.
    static const bool loaded = [] {
        const std::vector<uint8_t> textures = texturePack();
        textureBank.reset();
        textureBank.loadPackBytes(textures.data(), textures.size());
        const std::vector<uint8_t> models = modelPack();
        meshBank.loadPackBytes(models.data(), models.size());
        meshBank.resolveTextures();
        return true;
    }();
    (void)loaded;
}

// Filled in SetUp and copied back in TearDown, so a test may overwrite the shared tables freely.
Vec3 savedScatter[kScatterPointCount];
Vec3 savedJitter[kJitterVectorCount];

// No texture bound on units 0 ... 2, identity texture matrices, unit 0 active.
void clearTextureUnits() {
    // Unit 0 comes last so it is the active unit when the loop ends.
    for (GLenum unit : {GL_TEXTURE2_ARB, GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_3D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    glMatrixMode(GL_MODELVIEW);
    textureBank.invalidateBinding();
}

}  // namespace

Picture::Picture() : rgb_(frameTarget::readBackBuffer(frameState.width(), frameState.height())) {}

Rgb Picture::at(int x, int y) const {
    // Rows are packed three bytes per pixel with no padding; at (400, 300) on an 800-pixel-wide
    // frame the red byte is at (300 * 800 + 400) * 3 = 721200.
    const size_t i = (size_t(y) * frameState.width() + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

int Picture::maxChannel(int channel) const {
    int best = 0;
    // Starts at the channel's offset and steps one pixel at a time; an empty picture gives 0.
    for (size_t i = size_t(channel); i < rgb_.size(); i += 3) best = std::max(best, int(rgb_[i]));
    return best;
}

void WaterSceneTest::SetUp() {
    GlTest::SetUp();
    loadPacksOnce();
    std::copy(scatterPoints, scatterPoints + kScatterPointCount, savedScatter);
    std::copy(jitterVectors, jitterVectors + kJitterVectorCount, savedJitter);
    for (Vec3& p : scatterPoints) p = {0, 0, -2};  // every sparkle dark

    holdDemoTime(0);
    frameTarget::restoreViewport();
    clearTextureUnits();
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 255);
    // Pushed after the state above is set, so TearDown's pop returns to exactly this state.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glWindow.beginFrame();
}

void WaterSceneTest::startCase() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    clearTextureUnits();
}

void WaterSceneTest::TearDown() {
    glPopMatrix();  // the frame's matrix; no swap, so the next test starts clean
    glPopAttrib();
    shaderLibrary.useFixed();
    std::copy(savedScatter, savedScatter + kScatterPointCount, scatterPoints);
    std::copy(savedJitter, savedJitter + kJitterVectorCount, jitterVectors);
}

}  // namespace test
