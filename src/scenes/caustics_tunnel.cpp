// Caustics tunnel and title: the camera circles slowly upward inside a tube
// lined with the caustics animation over fur; in front of it float a swirl
// of additive striped ribbons and the title mesh "KORVINE", re-textured
// with the current caustics frame and swaying, with sparkles that flash
// briefly on the title's vertices. Depends on the camera, the texture bank,
// the mesh bank, the ribbons, the billboards, gldraw's vertex arrays and the
// start-up's scatter points.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "math/random_tables.h"
#include "meshes/billboards.h"
#include "meshes/mesh_bank.h"
#include "meshes/shapes.h"
#include "scenes/caustics_frames.h"
#include "scenes/periodic_wrap.h"
#include "scenes/scenes.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTubeSegments = 16;
constexpr int kTubeRings = 36;
constexpr float kTubeRadius = 2;
constexpr int kSparkleCandidates = 1500;
constexpr float kTitleScale = 0.35f;

// The eye circles the tube's axis once every 2 pi seconds at radius 1.95,
// drifting inwards and upwards.
void placeTunnelCamera(int64_t t) {
    const float turn = float(t) / 1000;
    const float radius = 1.95f - 0.00002f * float(t);
    const float height = 0.00009f * float(t) - 1.2f;
    camera.perspective(0);
    camera.lookAt(radius * std::cos(turn), height, radius * std::sin(turn), 0, height + 0.7f, 0, 0, 1, 0);
    camera.pitch(3);
}

void tubeCorner(float s, float t, double angle, float y) {
    vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, s, t);
    vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, s, t);
    vertexArrays::vertex(float(kTubeRadius * std::cos(angle)), y, float(kTubeRadius * std::sin(angle)));
}

// A tube of radius 2 from y = -12 to 6; the texture slides along the axis
// at 0.3 texture lengths a second.
void drawTube(int64_t localTime) {
    const float slide = 0.0003f * float(localTime);
    vertexArrays::begin(GL_QUADS);
    for (int i = 0; i < kTubeSegments; ++i) {
        const double a0 = kTwoPi * i / kTubeSegments, a1 = kTwoPi * (i + 1) / kTubeSegments;
        const float sa = i / 4.0f, sb = (i + 1) / 4.0f;
        for (int j = 0; j < kTubeRings; ++j) {
            const float ta = j / 4.0f + slide, tb = (j + 1) / 4.0f + slide;
            const float ya = (j - 24) * 0.5f, yb = (j - 23) * 0.5f;
            tubeCorner(sa, ta, a0, ya);
            tubeCorner(sb, ta, a1, ya);
            tubeCorner(sb, tb, a1, yb);
            tubeCorner(sa, tb, a0, yb);
        }
    }
    vertexArrays::end();
}

// Caustics on unit 0 modulated by fur on unit 1; no depth writes.
void drawTunnel(int64_t localTime, int caustics) {
    placeTunnelCamera(localTime);
    glDepthMask(GL_FALSE);
    glColor3ub(255, 255, 255);
    textureBank.bindOnUnit(0, GL_MODULATE, caustics);
    textureBank.bindOnUnitNamed(1, GL_MODULATE, "FURTEX.BMP");
    glEnable(GL_DEPTH_TEST);
    drawTube(localTime);
}

void drawRibbonSwirl(int64_t localTime) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glPushMatrix();
    glTranslatef(-0.3f, -0.5f, 0);
    glColor3f(0.5f, 0.5f, 0.5f);
    glScalef(0.125f, 0.125f, 0.125f);
    textureBank.bind(textureBank.find("POLOSA.BMP"));
    drawRibbons(localTime);
    glPopMatrix();
}

void drawSwayingTitle(int title, float sway, int caustics) {
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glColor3ub(255, 255, 255);
    meshBank.setRangeTexture(title, 1, caustics);
    meshBank.draw(title, 0, 0, 0, sway, 90 + sway, sway, kTitleScale);
}

// Brightness of a sparkle at phase z in (0, 8]: a triangle from 0 to 1 and
// back over 4 < z < 5, dark elsewhere.
float sparkleBrightness(float z) {
    if (!(z > 4 && z < 5)) return 0;
    const float w = (z - 4) / 0.5f;
    return w > 1 ? 2 - w : w;
}

// Every second candidate sits on a vertex of the title and flashes for a
// quarter of a second once every two seconds. The facing axes are taken
// before the title's rotations are applied.
void drawSparkles(int64_t localTime, int title, float sway) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glColor3ub(255, 255, 255);
    billboards.update();
    textureBank.bind(textureBank.find("STAR2.BMP"));
    glRotatef(sway, 1, 0, 0);
    glRotatef(90 + sway, 0, 1, 0);
    glRotatef(sway, 0, 0, 1);
    const int vertices = meshBank.vertexCount(title);
    if (vertices <= 0) return;  // no title mesh: no vertices to sparkle on
    const MeshRecord& mesh = meshBank.records[title];
    for (int k = 0; k < kSparkleCandidates; k += 2) {
        const double phase = 0.004 * double(localTime) + scatterPoints[k].z;
        const float w = sparkleBrightness(float(wrapAbove(phase, 4, 8) + 4));
        if (w <= 0) continue;
        glColor3f(w, w, w);  // outside a pair: the quads carry no colour
        const Vec3& p = mesh.positions[k % vertices];
        vertexArrays::begin(GL_QUADS);
        billboards.draw(kTitleScale * p.x, kTitleScale * p.y, kTitleScale * p.z, 0.12f);
        vertexArrays::end();
    }
}

}  // namespace

void drawCausticsTunnel(int64_t localTime) {
    const int caustics = causticsFrame(localTime);
    glPushMatrix();
    drawTunnel(localTime, caustics);

    textureBank.dropUnit1();
    camera.perspective(0);
    camera.lookAt(0, 0, 2, 0, 0, 1, 0, 1, 0);
    camera.pitch(3);
    const float sway = 20 * std::cos(float(localTime) / 800);
    drawRibbonSwirl(localTime);
    const int title = meshBank.find("KORVINE");
    drawSwayingTitle(title, sway, caustics);
    drawSparkles(localTime, title, sway);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glPopMatrix();
}
