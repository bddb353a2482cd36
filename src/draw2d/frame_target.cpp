/*
 * Keeps the frame's target in file-level state: the framebuffer the show draws into, its size, an
 * optional resolve framebuffer, and whether its frames reach the screen. The use functions set
 * that state and bind() applies it. present() copies a shown off-screen picture into the window
 * through blit, resolving it first when a resolve framebuffer is set. size() and pictureArea()
 * give the letterboxed viewport, and readBackBuffer() turns the drawn pixels into top-down RGB
 * rows.
 */
#include "draw2d/frame_target.h"

#include <algorithm>
#include <cstring>

#include "frame/frame_state.h"
#include "platform/platform.h"

namespace {

// A resolved framebuffer of 0 means present() blits straight from the target.
GLuint targetFramebuffer = 0, resolvedFramebuffer = 0;
int targetWidth = 0, targetHeight = 0;
// The window, or the framebuffer that stands in for it off-screen.
GLuint windowFramebuffer = 0;
// Both stay 0 while framebuffer 0 is the window.
int standInWidth = 0, standInHeight = 0;
// False only after useFramebuffer, whose frames are read back rather than shown.
bool targetShown = true;
bool hidden = false;

// Copies the width x height picture of `from` into `to`, scaled; GL state
// that would touch the copy (the scissor test; the colour mask, for the
// clear) is set aside and put back by hand (the attribute stack would put
// the framebuffer's draw buffer on the window).
void blit(GLuint from, GLuint to, frameTarget::Rect source, frameTarget::Rect destination, bool clear) {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4];
    GLfloat clearColour[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The destination is bound for drawing before the clear, so the clear hits `to`.
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, to);
    if (clear) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, from);
    // Linear filtering only when the sizes differ; an equal-size copy stays exact.
    const bool scaled = source.width != destination.width || source.height != destination.height;
    glBlitFramebufferEXT(source.x, source.y, source.x + source.width, source.y + source.height, destination.x,
                         destination.y, destination.x + destination.width, destination.y + destination.height,
                         GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    // Leaves `to` as both the read and the draw framebuffer.
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, to);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace

namespace frameTarget {

void useWindow() { useShownFramebuffer(windowFramebuffer, 0, standInWidth, standInHeight); }

void setWindowFramebuffer(GLuint framebuffer, int width, int height) {
    windowFramebuffer = framebuffer;
    standInWidth = framebuffer ? width : 0;
    standInHeight = framebuffer ? height : 0;
}

void useFramebuffer(GLuint framebuffer, int width, int height) {
    useShownFramebuffer(framebuffer, 0, width, height);
    // This has to follow the call, because useShownFramebuffer sets targetShown back to true.
    targetShown = false;
}

void useShownFramebuffer(GLuint framebuffer, GLuint resolved, int width, int height) {
    targetFramebuffer = framebuffer;
    resolvedFramebuffer = resolved;
    targetWidth = width;
    targetHeight = height;
    targetShown = true;
}

bool isWindow() { return targetFramebuffer == windowFramebuffer; }

bool isShown() { return targetShown && !hidden; }

void setHidden(bool hide) { hidden = hide; }

void bind() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, targetFramebuffer); }

GLuint framebuffer() { return targetFramebuffer; }

void present() {
    if (isWindow() || !isShown()) return;
    GLuint source = targetFramebuffer;
    const Rect whole{0, 0, targetWidth, targetHeight};
    // The multisampled target is resolved at the same size first, and the scaled copy then reads
    // from the single-sampled result.
    if (resolvedFramebuffer) {
        blit(source, resolvedFramebuffer, whole, whole, false);
        source = resolvedFramebuffer;
    }
    int windowWidth, windowHeight;
    platform::drawableSize(&windowWidth, &windowHeight);
    // For example, an 800 x 600 target into a 1920 x 1080 window fills the rectangle (240, 0,
    // 1440, 1080).
    blit(source, 0, pictureArea(targetWidth, targetHeight), pictureArea(windowWidth, windowHeight), true);
}

void size(int* width, int* height) {
    // Framebuffer 0 is the window system's window, whose size can change, so it is asked each
    // time.
    if (targetFramebuffer == 0) {
        platform::drawableSize(width, height);
        return;
    }
    *width = targetWidth;
    *height = targetHeight;
}

// The bars beside the picture stay black because every frame clears the
// whole drawable.
void restoreViewport() {
    int drawableWidth, drawableHeight;
    size(&drawableWidth, &drawableHeight);
    const Rect area = pictureArea(drawableWidth, drawableHeight);
    glViewport(area.x, area.y, area.width, area.height);
}

Rect pictureArea(int width, int height) {
    const int virtualWidth = frameState.width(), virtualHeight = frameState.height();
    if (width <= 0 || height <= 0) return {0, 0, virtualWidth, virtualHeight};
    // The smaller ratio keeps the picture whole. For example, with an 800 x 600 virtual screen and
    // a 1920 x 1080 area, the scale is min(2.4, 1.8) = 1.8, giving 1440 x 1080 at (240, 0).
    const double scale = std::min(double(width) / virtualWidth, double(height) / virtualHeight);
    const int w = int(virtualWidth * scale + 0.5), h = int(virtualHeight * scale + 0.5);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

std::vector<uint8_t> readBackBuffer(int width, int height) {
    // Rows are packed at 3 bytes a pixel, which relies on the pack alignment of 1 set below.
    const size_t stride = size_t(width) * 3;
    std::vector<uint8_t> rows(stride * height), picture(rows.size());
    GLint buffer = GL_BACK;
    // The read buffer follows the draw buffer, so the read takes what this frame drew.
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    glReadBuffer(GLenum(buffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // Row y of the picture is row height - 1 - y of GL's bottom-up rows.
    for (int y = 0; y < height; ++y) std::memcpy(&picture[stride * y], &rows[stride * (height - 1 - y)], stride);
    return picture;
}

}  // namespace frameTarget
