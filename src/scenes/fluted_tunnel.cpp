#include "scenes/fluted_tunnel.h"

#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"

namespace {

constexpr int kSegments = 64;        // around the axis
constexpr int kRings = 40;           // along the axis
constexpr int kFlutes = 8;
constexpr float kRingLength = 0.5f;  // the tube runs from z = -8 to 12
constexpr int kFirstRing = -16;
constexpr float kTwoPi = 6.2831853f;

void placeCameraInsideTube() {
    camera.perspective(90);
    camera.lookAt(0, 0, 3.5f, 0, 0.5f, 3.46f, 0, 1, 0);
    camera.pitch(3);
}

void bindTunnelTextures() {
    glColor3ub(255, 255, 255);
    textureBank.bindOnUnit(0, GL_MODULATE, textureBank.find("BUMP.BWL"));
    textureBank.bindOnUnit(1, GL_ADD, textureBank.find("1.BMP"));
    glEnable(GL_DEPTH_TEST);
}

// One corner: segment edge i at ring edge j. Both layers wrap four times
// around; along the axis one ring is a quarter texture, and the layers are
// shifted by +w and -w.
void emitCorner(int i, int j, float w) {
    const float s = float(i) / 16;
    const float t = float(j) / 4;
    vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, s, w - t);
    vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, s, -t - w);
    const float angle = kTwoPi * float(i) / kSegments;
    const float radius = flutedTunnelRadius(i);
    vertexArrays::vertex(radius * std::cos(angle), radius * std::sin(angle), float(j + kFirstRing) * kRingLength);
}

void emitTube(float w) {
    vertexArrays::begin(GL_QUADS);
    for (int i = 0; i < kSegments; ++i) {
        for (int j = 0; j < kRings; ++j) {
            emitCorner(i, j, w);
            emitCorner(i + 1, j, w);
            emitCorner(i + 1, j + 1, w);
            emitCorner(i, j + 1, w);
        }
    }
    vertexArrays::end();
}

}  // namespace

float flutedTunnelRadius(int segment) {
    return 0.8f + 0.15f * std::sin(kTwoPi * float(segment) / kFlutes);
}

void drawFlutedTunnel(int64_t time) {
    placeCameraInsideTube();
    bindTunnelTextures();
    emitTube(0.0005f * float(time));
    textureBank.dropUnit1();
    glDisable(GL_BLEND);
}
