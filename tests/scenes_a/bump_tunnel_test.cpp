// The bump-mapped tunnel: the light and the samplers reach "shaders/bump",
// the program that draws the tunnel, and the scene hands the fixed pipeline
// back with the frame's matrix.
#include <epoxy/gl.h>

#include "scenes/scenes.h"
#include "shaderlib/shader_library.h"
#include "tunnel_grotto_fixture.h"

namespace {

using BumpTunnelTest = test::TunnelGrottoTest;

struct Uniforms {
    float lightPos[4], eyePos[4];
    int diffuseMap, bumpMap;
};

Uniforms bumpUniforms() {
    const GLhandleARB program = shaderLibrary.recordAt(shaderLibrary.find("shaders/bump"))->program;
    Uniforms u{};
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "lightPos"), u.lightPos);
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "eyePos"), u.eyePos);
    glGetUniformivARB(program, glGetUniformLocationARB(program, "diffuseMap"), &u.diffuseMap);
    glGetUniformivARB(program, glGetUniformLocationARB(program, "bumpMap"), &u.bumpMap);
    return u;
}

// The light follows a quarter of the scene's time in whole milliseconds
// (4003 ms counts as 1000) and its height arrives negated.
TEST_F(BumpTunnelTest, LightMovesAtAQuarterOfTheSceneClock) {
    struct Case {
        int64_t localTime;
        float x, y, z;
    };
    for (const Case& c : {Case{0, -1.5f, -1.0f, -2.5f}, Case{4003, -2.5957235f, -1.4480961f, -1.9015279f}}) {
        SCOPED_TRACE(c.localTime);
        drawBumpTunnelScene(c.localTime);
        const Uniforms u = bumpUniforms();
        EXPECT_NEAR(u.lightPos[0], c.x, 1e-4f);
        EXPECT_NEAR(u.lightPos[1], c.y, 1e-4f);
        EXPECT_NEAR(u.lightPos[2], c.z, 1e-4f);
        EXPECT_EQ(u.lightPos[3], 1.0f);
        EXPECT_EQ(u.eyePos[0], 0.0f);
        EXPECT_EQ(u.eyePos[2], 0.0f);
        EXPECT_EQ(u.eyePos[3], 1.0f);
        EXPECT_EQ(u.diffuseMap, 0);
        EXPECT_EQ(u.bumpMap, 1);
    }
}

// The program lights the tunnel over a good part of the screen (Mesa drops
// draws of a program it cannot run; with the stand-ins' flat bump stripes
// about 44 % of it is lit).
TEST_F(BumpTunnelTest, DrawsThroughTheProgram) {
    drawBumpTunnelScene(0);
    size_t lit = 0;
    for (const test::Rgb& p : test::readScreen()) lit += p[0] + p[1] + p[2] > 10;
    EXPECT_GT(lit, 800u * 600u / 4);
}

}  // namespace
