// Ribbon glow: three pulsing, mirrored bundles of star-textured ribbons are
// drawn additively into the off-screen render target, which is then added
// over the screen twelve times, each copy 3 % larger and an eighth as
// bright, so the ribbons trail a radial glow; the "T_BARS.BMP" captions
// scroll over it. No camera is set: the off-screen pass uses the projection
// in force, the flat one this scene left on its previous frame. Depends on
// the GL window, the camera, the texture bank, the ribbon shapes and
// bundles, the render target, the caption strips and gldraw's vertex
// arrays.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "meshes/shapes.h"
#include "scenes/ribbon_bundles.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"

namespace {

constexpr int kGlowCopies = 12;
constexpr float kGlowGrowth = 0.03f;
constexpr float kBundleScale = 0.05f;

// A bundle pulsing with k, mirrored per axis by the signs.
Vec3 bundleScale(double k, float signX, float signY) {
    const float s = float(kBundleScale * k);
    return {signX * s, signY * s, -s};
}

void drawRibbonsOffscreen(int64_t t) {
    glViewport(0, 0, renderTarget.width(), renderTarget.height());
    glBindTexture(GL_TEXTURE_2D, 0);  // the render texture must not be bound while drawn into
    renderTarget.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glPushMatrix();
    glScalef(2, 2, 2);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glColor3ub(255, 255, 255);
    textureBank.bind(textureBank.find("STAR2.BMP"));
    glDepthMask(GL_FALSE);

    const double ms = double(t);
    drawRibbonBundle(drawRibbonsTiled, t, bundleScale(0.1 * std::cos(ms / 400) + 1.1, -1, -1), -0.5f);
    drawRibbonBundle(drawRibbonsTiled, t, bundleScale(0.2 * std::sin(ms / 500) + 1.2, 1, -1), 0.5f);
    drawRibbonBundle(drawRibbonsTiled, t, bundleScale(0.3 * std::cos(ms / 700 + 0.5) + 1.3, -1, 1), 0);

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPopMatrix();
    glColor3ub(255, 255, 255);
    renderTarget.unbind();
}

// Twelve additive copies of the render texture at grey 32, growing by 3 %.
void drawGlow() {
    glBindTexture(GL_TEXTURE_2D, renderTexture);
    glColor3ub(32, 32, 32);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    for (int i = 0; i < kGlowCopies; ++i) {
        const float size = 1 + kGlowGrowth * float(i);
        glPushMatrix();
        glScalef(size, size, size);
        vertexArrays::begin(GL_QUADS);
        vertexArrays::texCoord(0, 0);
        vertexArrays::vertex(-1, -1);
        vertexArrays::texCoord(0, 1);
        vertexArrays::vertex(-1, 1);
        vertexArrays::texCoord(1, 1);
        vertexArrays::vertex(1, 1);
        vertexArrays::texCoord(1, 0);
        vertexArrays::vertex(1, -1);
        vertexArrays::end();
        glPopMatrix();
    }
    glDisable(GL_BLEND);
}

}  // namespace

void drawRibbonGlow(int64_t localTime, int) {
    drawRibbonsOffscreen(localTime);
    // Back to the frame's own matrix. Pop and push again rather than pop
    // alone: the frame bracket pops its level once more at the end.
    glPopMatrix();
    glPushMatrix();
    frameTarget::restoreViewport();
    camera.ortho2D();
    drawGlow();
    drawScrollingStrips(localTime, "T_BARS.BMP", 4);
}
