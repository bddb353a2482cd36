// Rotating mesh: six copies of "ROTATING", 60 degrees apart about the
// vertical axis, form a star-shaped sculpture under animated caustics on
// the second texture unit; one range of the mesh is a small panel cycling
// through four pictures. A cube of star sprites with a drifting cloud layer
// twinkles around it while the camera orbits, shaking during the first
// second when asked. The "T_HAZI.BMP" captions scroll over the picture.
// Depends on the camera, the texture bank, the mesh bank, the billboards
// (one vertex-array draw), the start-up's jitter table, the camera shake, the caustics frames and
// the caption strips.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "math/random_tables.h"
#include "meshes/billboards.h"
#include "meshes/mesh_bank.h"
#include "scenes/camera_shake.h"
#include "scenes/caustics_frames.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"

namespace {

constexpr int kPanelFrames = 4;
constexpr int kPanelRange = 2;
constexpr int kArms = 6;

// One orbit every 3 pi seconds, bobbing between heights 1.5 and 2.5.
void placeCamera(int64_t t, Shake shake) {
    const double ms = double(t);
    camera.perspective(0);
    camera.lookAt(float(2.4 * std::cos(ms / 1500)), float(0.5 * std::cos(ms / 1100) + 2),
                  float(2.4 * std::sin(ms / 1500)), 0, 0, 0, 0, 1, 0);
    shakeCamera(t, shake);
}

// The caustics frame goes on unit 1 (and unit 0, which each range rebinds),
// so the arms' own textures stay modulated by it.
void drawSculpture(int64_t t) {
    const int caustics = causticsFrame(t);
    textureBank.bindOnUnit(1, GL_MODULATE, caustics);
    textureBank.bindOnUnit(0, GL_MODULATE, caustics);

    const int mesh = meshBank.find("ROTATING");
    meshBank.setRangeTexture(mesh, kPanelRange, textureBank.find("00.BMP") + int((t / 100) % kPanelFrames));
    glScalef(1.5f, 1.5f, 1.5f);
    for (int i = 0; i < kArms; ++i) {
        glColor3ub(192, 192, 255);
        meshBank.drawMultiUnit(mesh, 0, 0, 0, 0, float(60 * i), 0, 0.4f);
    }
}

// A thousand additive star sprites with the cloud layer on unit 1.
void drawStarCloud() {
    textureBank.dropUnit1();
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    billboards.update();
    glColor3ub(192, 192, 255);
    textureBank.bindOnUnitNamed(0, GL_MODULATE, "STAR.BMP");
    textureBank.bindOnUnitNamed(1, GL_MODULATE, "CLOUD.BMP");
    vertexArrays::begin(GL_QUADS);
    for (const Vec3& p : jitterVectors) billboards.drawScrolling(p.x, p.y, p.z, 0.1f);
    vertexArrays::end();
    textureBank.dropUnit1();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace

void drawRotatingMesh(int64_t localTime, Shake shake) {
    glPushMatrix();
    placeCamera(localTime, shake);
    drawSculpture(localTime);
    drawStarCloud();
    glPopMatrix();
    drawScrollingStrips(localTime, "T_HAZI.BMP", 3);
}
