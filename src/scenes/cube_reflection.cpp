// Cube-map reflection: a lattice of 378 small spinning dodecahedra inside
// the sky box, each polished chrome through "shaders/last", which reflects
// the sky cube map with the object's own modelview matrix. The upside-down
// camera turns slowly about the vertical axis; the "T_REFL.BMP" caption
// strips follow. The 3D noise sits bound on unit 1, unused by the program.
// Depends on the camera, the texture bank (cube map, binding), the volume
// texture bank, the shader library, the cube-mapped box, the solid shapes and
// the caption strips.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "assets/volume_texture_bank.h"
#include "math/camera.h"
#include "meshes/shapes.h"
#include "scenes/glut_shapes.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"
#include "shaderlib/shader_library.h"

namespace {

// The view is upside down (up hint -y), looking along -z from z = 2, and
// turns about its vertical axis by 0.6 degrees a second: -90 at the start,
// 0 at 9 s.
void placeCamera(int64_t localTime) {
    camera.setFarPlane(20);
    camera.setNearPlane(0.1f);
    camera.perspective(0);
    camera.lookAt(0, 0, 2, 0, 0, -2, 0, -1, 0);
    camera.yaw(float(double(localTime) * 0.01 - 90));
}

// Noise volume on unit 1, the sky cube map on unit 0 (left active).
void bindSkyAndNoise() {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_3D);
    volumeTextureBank.bind(volumeTextureBank.load("GFX\\GFX.DAT"));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, textureBank.cubeMap());
}

// One dodecahedron of the lattice at cell (i, j, k): jittered off its grid
// point, spun about (1, 1, 1) at 50 degrees a second from its own phase,
// a fifth of the dodecahedron's size. The program reads the object's
// modelview matrix.
void drawChromeObject(int program, int i, int j, int k, int64_t localTime) {
    glPushMatrix();
    glTranslatef(float(i + 0.2 * std::cos(i + j)), float(j + 0.2 * std::sin(i + k)),
                 float(k + 0.2 * std::cos(k + j)));
    glRotatef(float(double(localTime) * 0.05 + 25 * i + 30 * j + 43 * k), 1, 1, 1);
    glScalef(0.2f, 0.2f, 0.2f);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    shaderLibrary.setUniformMatrix4(program, "cubeMapMatrix", modelview);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    drawSolidDodecahedron();
    glDisable(GL_CULL_FACE);
    glPopMatrix();
}

// 9 x 7 x 6 = 378 objects over x -4..4, y -3..3, z -1..4: the eye at
// z = 2 sits among them.
void drawChromeLattice(int64_t localTime) {
    glPushMatrix();
    const int program = shaderLibrary.find("shaders/last");
    shaderLibrary.use(program);
    shaderLibrary.setUniform4f(program, "eyePos", Vec4(0, 0, 0, 1));
    shaderLibrary.setUniform1i(program, "envMap", 0);
    for (int i = -4; i <= 4; ++i)
        for (int j = -3; j <= 3; ++j)
            for (int k = -1; k <= 4; ++k) drawChromeObject(program, i, j, k, localTime);
    glPopMatrix();
    shaderLibrary.useFixed();
}

}  // namespace

void drawCubeReflectionScene(int64_t localTime) {
    glPushMatrix();
    placeCamera(localTime);
    glPushMatrix();
    bindSkyAndNoise();
    drawCubeMappedBox(5, 5, 5, textureBank.cubeMap(), 0);
    drawChromeLattice(localTime);
    glPopMatrix();

    glDisable(GL_TEXTURE_CUBE_MAP);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_3D);
    textureBank.dropUnit1();
    glPopMatrix();
    camera.setFarPlane(10);
    drawScrollingStrips(localTime, "T_REFL.BMP", 2);
}
