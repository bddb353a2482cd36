// Underwater pool: a furry "HEDGEHOG" turns inside a cube-mapped sky box
// beneath a transparent water surface, beside a pool basin re-textured with
// "WATER.BWL". The hedgehog is drawn twice, small through the
// "shaders/underwat" program and larger with the fixed pipeline; the water
// surface is one quad added by the fourth program of the shader library,
// fed with the sky cube map, the 3D noise and the caustics animation. The
// camera follows a wobbling orbit and, when asked, shakes during the first
// second; the "T_WATER.BMP" captions scroll over the picture. It leaves the
// far plane at 20, the near plane at 0.1 and the depth test at GL_LEQUAL.
// Depends on the camera, the texture bank, the volume texture bank, the
// shader library, the mesh bank, the procedural shapes, the camera shake,
// the caustics frames and the caption strips.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "assets/volume_texture_bank.h"
#include "math/camera.h"
#include "meshes/mesh_bank.h"
#include "meshes/shapes.h"
#include "scenes/camera_shake.h"
#include "scenes/caustics_frames.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"
#include "shaderlib/shader_library.h"

namespace {

constexpr int kWaterProgram = 3;  // the fourth line of the program list
constexpr int kNoiseUnit = 1;
constexpr int kEnvironmentUnit = 0;
constexpr int kCausticsUnit = 2;

void activateUnit(int unit) { glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit)); }

void bindSkyCubeMap() {
    activateUnit(kEnvironmentUnit);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, textureBank.cubeMap());
}

void placeCamera(int64_t t, Shake shake) {
    const double ms = double(t);
    const double eyeX = std::cos(ms / 1200) * (3 + std::cos(ms / 950));
    const double eyeY = std::sin(ms / 1200) * (3 + std::sin(ms / 950));
    const double eyeZ = 3 + std::sin(ms / 750);
    camera.setFarPlane(20);
    camera.setNearPlane(0.1f);
    camera.perspective(0);
    camera.lookAt(float(eyeX), float(eyeY), float(eyeZ), 0, 0, 0, 0, 1, 0);
    shakeCamera(t, shake);
}

// Small and wavering through the underwater program, then larger with the
// fixed pipeline around it.
void drawHedgehogs(int64_t t) {
    const int mesh = meshBank.find("HEDGEHOG");
    meshBank.setRangeTexture(mesh, 1, textureBank.find("FURTEX.BMP"));
    const float turn = float(t) * 0.1f;
    const int program = shaderLibrary.find("shaders/underwat");
    shaderLibrary.use(program);
    shaderLibrary.setUniform1f(program, "time", float(t) * 0.001f);
    meshBank.draw(mesh, 0, 0, -1.75f, 0, turn, turn, 0.75f);
    shaderLibrary.useFixed();
    meshBank.draw(mesh, 0, 0, 0, 0, turn, turn, 1);
}

void drawSkyBox() {
    glPushMatrix();
    activateUnit(kNoiseUnit);
    glEnable(GL_TEXTURE_3D);
    volumeTextureBank.bind(volumeTextureBank.load("GFX\\GFX.DAT"));
    bindSkyCubeMap();
    drawCubeMappedBox(5, 5, 5, textureBank.cubeMap(), 1);
    glPopMatrix();
}

// An 8 x 8 quad in the plane z = -1, added to the picture.
void drawWaterSurface(int64_t t) {
    glPushMatrix();
    activateUnit(kCausticsUnit);
    glEnable(GL_TEXTURE_2D);
    textureBank.bind(causticsFrame(t));
    bindSkyCubeMap();

    shaderLibrary.use(kWaterProgram);
    shaderLibrary.setUniform1f(kWaterProgram, "time", float(t) * 0.001f);
    shaderLibrary.setUniform4f(kWaterProgram, "eye", Vec4(0, 0, float(2 * std::cos(double(t) / 1200) + 2), 1));
    shaderLibrary.setUniform1i(kWaterProgram, "noiseMap", kNoiseUnit);
    shaderLibrary.setUniform1i(kWaterProgram, "envMap", kEnvironmentUnit);
    shaderLibrary.setUniform1i(kWaterProgram, "waterMap", kCausticsUnit);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    drawTangentQuad({-4, -4, -1}, {8, 0, 0}, {0, 8, 0});
    glDisable(GL_BLEND);
    glPopMatrix();
}

// The sky box and the water surface see the sky turned upright through
// unit 0's texture matrix; the hedgehogs before and the pool after do not.
void drawSkyAndWater(int64_t t) {
    activateUnit(kEnvironmentUnit);
    glMatrixMode(GL_TEXTURE);
    glRotatef(90, 1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    drawSkyBox();
    drawWaterSurface(t);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void drawPool() {
    const int mesh = meshBank.find("BASSEIN");
    meshBank.setRangeTexture(mesh, 1, textureBank.find("WATER.BWL"));
    meshBank.draw(mesh, 0, 0, -1, 90, 90, 0, 7);
}

}  // namespace

void drawUnderwaterScene(int64_t localTime, Shake shake) {
    glPushAttrib(GL_TEXTURE_BIT);
    glPushMatrix();
    placeCamera(localTime, shake);
    drawHedgehogs(localTime);
    drawSkyAndWater(localTime);
    shaderLibrary.useFixed();
    textureBank.dropUnits1And2();
    glPopAttrib();
    glDepthFunc(GL_LEQUAL);
    drawPool();
    glPopMatrix();
    drawScrollingStrips(localTime, "T_WATER.BMP", 2);
}
