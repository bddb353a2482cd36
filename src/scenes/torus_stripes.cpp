// Torus and stripes: a backdrop of wavy stripes scrolling left, a slowly
// turning grid of glowing tori and a cloud of star sprites. Each torus is a
// stack of additive shells of the water torus display list (list 1000),
// textured with the caustics animation over the fur-shell dots of
// "MEX.BMP". The tori and caustics follow the frame's DemoTime, the stripes
// the local time, so the recap continues the tori where the clock stands.
// Depends on the camera, the texture bank, the sprite drawer, the
// billboards (one vertex-array draw), the start-up's scatter points and its
// torus display list.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "draw2d/sprite_drawer.h"
#include "frame/frame_state.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "math/random_tables.h"
#include "meshes/billboards.h"
#include "scenes/caustics_frames.h"
#include "scenes/scenes.h"

void drawTorusShells();

namespace {

constexpr GLuint kWaterTorusList = 1000;
constexpr int kShellsPerTorus = 16;
constexpr int kStarCount = 4000;

// Stacks beside the one at the origin; the centre is drawn again, so it
// shines brighter.
constexpr float kStackOffsets[][2] = {{8, 0}, {8, -8}, {8, 8}, {-8, 0}, {-8, 8}, {-8, -8}, {0, 0}, {0, 8}, {0, -8}};

// Each shell is two caustics frames ahead of the one inside it and its
// water layer (unit 2) drifts a little further.
void drawShell(int64_t frameTime, int shell) {
    textureBank.bindOnUnit(0, GL_MODULATE, causticsFrame(frameTime + 2 * kCausticsFrameMs * shell));
    textureBank.bindOnUnitNamed(1, GL_MODULATE, "MEX.BMP");
    glActiveTextureARB(GL_TEXTURE2_ARB);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_3D);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    const float drift = 0.002f * shell + 0.05f * std::cos(frameTime / 900.0f);
    glTranslatef(drift, drift, 0);
    glMatrixMode(GL_MODELVIEW);

    glColor3ub(64, 64, 64);
    glPushMatrix();
    const float grow = 1 + 0.02f * shell;
    glScalef(grow, grow, grow);
    glCallList(kWaterTorusList);
    glPopMatrix();
}

// Five rows of ten 512 x 64 stripes; row j starts at its own cosine offset.
void drawStripes(int64_t localTime) {
    glPushMatrix();
    camera.ortho2D();
    glDepthMask(GL_FALSE);
    glColor3ub(64, 64, 64);
    const int stripes = textureBank.find("POLOSA.BMP");
    const int32_t shift = int32_t(localTime / 20);  // one pixel every 20 ms
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 10; ++j) {
            const int offset = int(150 * std::cos(25.0 * j));
            spriteDrawer.draw(offset + 512 * i - shift - 300, 64 * j - 20, 0, 0, 512, 64, stripes);
        }
    glColor3ub(255, 255, 255);
    glDepthMask(GL_TRUE);
    glPopMatrix();
}

// Ten stacks on a 3 x 3 grid, turning about the rotated space's y axis.
void drawTorusGrid(int64_t frameTime) {
    glScalef(0.2f, 0.2f, 0.2f);
    glRotatef(-45, 1, 1, 1);
    glRotatef(0.03f * float(frameTime), 0, 1, 0);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glScalef(0.5f, 0.5f, 0.5f);
    drawTorusShells();
    for (const auto& offset : kStackOffsets) {
        glPushMatrix();
        glTranslatef(offset[0], 0, offset[1]);
        drawTorusShells();
        glPopMatrix();
    }
    textureBank.dropUnit1();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

// Additive sparkles spread over [-20, 20) on every axis of the grid's space.
void drawStars() {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    billboards.update();
    glColor3ub(255, 255, 192);
    textureBank.bind(textureBank.find("STAR2.BMP"));
    vertexArrays::begin(GL_QUADS);
    for (int k = 0; k < kStarCount; ++k) {
        const Vec3& p = scatterPoints[k];
        billboards.draw(5 * p.x, 20 * p.y, 5 * p.z, 1);
    }
    vertexArrays::end();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace

// Four tori of sizes 6, 4, 2 and 1, each sixteen slightly growing shells.
void drawTorusShells() {
    const int64_t frameTime = frameState.frameTime;
    for (int n = 3; n >= 0; --n) {
        glPushMatrix();
        const float size = n > 0 ? 2.0f * n : 1.0f;
        glScalef(size, size, size);
        for (int shell = 0; shell < kShellsPerTorus; ++shell) drawShell(frameTime, shell);
        glPopMatrix();
    }
}

void drawTorusStripes(int64_t localTime) {
    textureBank.dropUnits1And2();
    drawStripes(localTime);
    glPushMatrix();
    camera.perspective(0);
    camera.lookAt(3, 0, 0, 0, 0, 0, 0, 1, 0);
    drawTorusGrid(frameState.frameTime);
    drawStars();
    glPopMatrix();
}
