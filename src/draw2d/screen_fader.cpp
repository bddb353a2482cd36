/*
 * Draws full-screen overlays over the drawn picture. Each public fade picks a blend and a colour
 * rule for one shared routine, which draws a quad across the whole flat projection. The quad's
 * alpha, or its grey in the additive flash, follows strength(t, d). closeAfter asks the platform
 * to close once the frame's time passes a limit.
 */
#include "draw2d/screen_fader.h"

#include <epoxy/gl.h>

#include "frame/frame_state.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "platform/platform.h"

ScreenFader screenFader;

namespace {

// Blend factors plus the choices that turn the strength k into the quad's colour and alpha.
struct Overlay {
    GLenum source, destination;
    bool white;       // colour white instead of black
    bool inverted;    // alpha 255 - k instead of k
    bool strengthRgb; // additive flash: every channel k
};

void drawOverlay(int32_t t, int32_t d, const Overlay& overlay) {
    if (t < 0 || t > d) return;
    // Resets the current matrix to the saved one below it and saves it again, keeping the stack
    // depth; the caller must have pushed a matrix.
    glPopMatrix();
    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    camera.ortho2D();
    glEnable(GL_BLEND);
    glBlendFunc(overlay.source, overlay.destination);
    // For example, t = 500 and d = 1000 give k = 127.
    const int k = ScreenFader::strength(t, d);
    glDisable(GL_TEXTURE_2D);
    // fadeFromBlack uses the inverted alpha, so black starts opaque and clears as t nears d.
    const GLubyte alpha = GLubyte(overlay.inverted ? 255 - k : k);
    const GLubyte grey = overlay.strengthRgb ? GLubyte(k) : (overlay.white ? 255 : 0);
    glColor4ub(grey, grey, grey, alpha);
    vertexArrays::begin(GL_QUADS);
    vertexArrays::vertex(-1, -1);
    vertexArrays::vertex(-1, 1);
    vertexArrays::vertex(1, 1);
    vertexArrays::vertex(1, -1);
    vertexArrays::end();
    // Puts back the resting state that the drawing code expects: depth test and writes on,
    // blending off, texturing on and a white colour.
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace

int ScreenFader::strength(int32_t t, int32_t d) {
    return int(double(t) * 255.0 / double(d));
}

void ScreenFader::fadeToBlack(int32_t t, int32_t d) {
    drawOverlay(t, d, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false, false});
}

void ScreenFader::fadeFromBlack(int32_t t, int32_t d) {
    drawOverlay(t, d, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, true, false});
}

void ScreenFader::flashUp(int32_t t, int32_t d) {
    drawOverlay(t, d, {GL_ONE, GL_ONE, false, false, true});
}

void ScreenFader::flashDown(int32_t t, int32_t d) {
    drawOverlay(t, d, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, true, false});
}

void ScreenFader::closeAfter(uint32_t limit) {
    if (frameState.frameTime > int64_t(limit)) platform::postClose();
}
