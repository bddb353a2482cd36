// Bubbles: two hundred soap bubbles rise in front of a dim backdrop sphere
// while the camera circles the origin. Each bubble is a solid sphere shaded
// by "shaders/bubble" (3D noise, the thin-film ramp "FRINGE.BMP", the sky
// cube map) and added onto the picture; the "T_BUBBLE.BMP" caption strips
// follow. Every position is a function of the local time and the start-up
// jitter table, so the scene can start at any time. Depends on the camera,
// the texture and volume texture banks, the mesh bank, the shader library,
// the solid shapes and the caption strips.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "assets/volume_texture_bank.h"
#include "math/camera.h"
#include "math/random_tables.h"
#include "meshes/mesh_bank.h"
#include "scenes/glut_shapes.h"
#include "scenes/periodic_wrap.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"
#include "shaderlib/shader_library.h"

namespace {

constexpr int kBubbleCount = 200;

// Reflectance of the film seen face-on, per colour channel, for refractive
// indices 1.05, 1.1 and 1.15: ((1 - eta) / (1 + eta))^2. The squares are
// tiny (0.0006 ... 0.005); the shader's Fresnel term does the rest.
Vec4 faceOnReflectance() {
    const float eta[3] = {1.05f, 1.1f, 1.15f};
    float r[3];
    for (int c = 0; c < 3; ++c) {
        const float amplitude = (1 - eta[c]) / (1 + eta[c]);
        r[c] = amplitude * amplitude;
    }
    return Vec4(r[0], r[1], r[2], 1);
}

// The inside of "SPHERE2" (radius 4 around the circling eye) in "BUMP2.BWL".
void drawBackdrop() {
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glColor3ub(192, 192, 192);
    const int sphere = meshBank.find("SPHERE2");
    meshBank.setRangeTexture(sphere, 1, textureBank.find("BUMP2.BWL"));
    meshBank.draw(sphere, 0, 0, 0, 0, 0, 0, 4);
    glColor3ub(255, 255, 255);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Noise on unit 0, the fringe ramp on unit 1, the sky on unit 2.
void bindBubbleMaps() {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    textureBank.bind(textureBank.find("FRINGE.BMP"));
    glActiveTextureARB(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, textureBank.cubeMap());
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    volumeTextureBank.bind(volumeTextureBank.load("GFX\\GFX.DAT"));
}

void useBubbleProgram(int64_t localTime) {
    const int program = shaderLibrary.find("shaders/bubble");
    shaderLibrary.use(program);
    shaderLibrary.setUniform4f(program, "eyePos", Vec4(-0.5f, -0.5f, 1.5f, 1));
    shaderLibrary.setUniform4f(program, "r01", faceOnReflectance());
    shaderLibrary.setUniform1f(program, "time", float(localTime) * 0.001f);
    shaderLibrary.setUniform1i(program, "noiseMap", 0);
    shaderLibrary.setUniform1i(program, "fringeMap", 1);
    shaderLibrary.setUniform1i(program, "reflectionMap", 2);
}

// Bubble i rises 0.3 units a second in y (drawn at twice that) and wraps
// from the top back to the bottom. A negative radius (3 J.x beyond pi/2)
// mirrors the sphere through its centre, so its near side remains after
// culling instead of its far side.
void drawBubble(int64_t localTime, int i) {
    const float t = float(localTime);
    const Vec3& jitter = jitterVectors[i];
    const float y = float(wrapAbove(t * 0.0003f + jitter.y, 1, 2));
    const float radius = 0.2f * std::cos(3 * jitter.x);
    const float a = t * 0.005f + 0.4f * i;
    const float x = 4 * jitter.x + 0.1f * std::cos(a);
    const float z = 2 * jitter.z + 0.1f * std::cos(a);
    glPushMatrix();
    glTranslatef(x, 2 * y, z);
    glRotatef(t * 0.1f + 20.0f * i, 1, 1, 1);
    drawSolidSphere(radius, 20, 20);
    glPopMatrix();
}

void drawBubbles(int64_t localTime) {
    bindBubbleMaps();
    useBubbleProgram(localTime);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3ub(255, 255, 255);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the sphere winds counter-clockwise: its far side remains
    for (int i = 0; i < kBubbleCount; ++i) drawBubble(localTime, i);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    shaderLibrary.useFixed();
    glActiveTextureARB(GL_TEXTURE2_ARB);
    glDisable(GL_TEXTURE_CUBE_MAP);
    textureBank.dropUnits1And2();
}

}  // namespace

void drawBubblesScene(int64_t localTime) {
    textureBank.dropUnits1And2();
    glPushMatrix();
    camera.perspective(0);
    const double orbit = double(localTime) / 2500;
    camera.lookAt(float(3 * std::cos(orbit)), 0, float(3 * std::sin(orbit)), 0, 0, 0, 0, 1, 0);
    drawBackdrop();
    drawBubbles(localTime);
    glPopMatrix();
    drawScrollingStrips(localTime, "T_BUBBLE.BMP", 2);
}
