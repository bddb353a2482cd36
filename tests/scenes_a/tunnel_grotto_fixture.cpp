#include "tunnel_grotto_fixture.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "assets/test_pack.h"
#include "assets/texture_bank.h"
#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"
#include "shaderlib/shader_library.h"

namespace test {
namespace {

constexpr int kCausticsFrames = 32;

// One colour over the picture's upper half, another over its lower half.
Painter halfStripe(Colour upper, Colour lower) {
    return [upper, lower](int, int y) { return y < 32 ? upper : lower; };
}

// The show's one render target, as the start-up makes it.
void createRenderTarget() {
    renderTexture = renderTarget.createColorTexture(GL_RGB, GL_RGB8);
    renderTarget.create();
    renderTarget.bind();
    renderTarget.attachColorTexture(GL_TEXTURE_2D, renderTexture, 0);
    renderTarget.unbind();
}

std::vector<uint8_t> tunnelGrottoPack() {
    std::vector<PackEntrySpec> entries;
    // BWL rows arrive top first and BMP rows bottom first: painted on
    // opposite halves, the two stripes cover the same half of t.
    PackEntrySpec diffuse;
    diffuse.name = "BUMP.BWL";
    diffuse.payload = bwlPayload(64, 64, halfStripe({0, 40, 0}, {200, 40, 0}));
    entries.push_back(diffuse);
    PackEntrySpec bumps;
    bumps.name = "1.BMP";
    bumps.payload = bmpPayload(64, 64, halfStripe({0, 0, 200}, {0, 0, 0}));
    entries.push_back(bumps);
    for (int k = 0; k < kCausticsFrames; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "CAUST%02d.BWL", k);
        const uint8_t level = k == 0 ? 255 : 0;
        entries.push_back(plainEntry(name, 64, 64, {level, level, level}));
    }
    entries.push_back(plainEntry("FIRE.BMP", 8, 8, {0, 0, 0}));
    entries.push_back(plainEntry("T_PHONG.BMP", 8, 8, {0, 0, 0}));
    entries.push_back(plainEntry("T_LAVA.BMP", 8, 8, {0, 0, 0}));
    return buildPack(entries);
}

}  // namespace

void TunnelGrottoTest::SetUp() {
    GlTest::SetUp();
    static const bool loaded = [] {
        const std::vector<uint8_t> pack = tunnelGrottoPack();
        textureBank.reset();
        textureBank.loadPackBytes(pack.data(), pack.size());
        createRenderTarget();
        return shaderLibrary.init();
    }();
    ASSERT_TRUE(loaded) << "the show's shader programs did not load from the run folder";
    holdDemoTime(0);
    test::beginRestingFrame();  // beginFrame also sets the colour to opaque white
}

void TunnelGrottoTest::TearDown() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();  // the frame's matrix; no swap, so the next test starts clean
}

std::vector<Rgb> readScreen() {
    const std::vector<uint8_t> bytes = frameTarget::readBackBuffer(800, 600);
    std::vector<Rgb> pixels;
    pixels.reserve(bytes.size() / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return pixels;
}

}  // namespace test
