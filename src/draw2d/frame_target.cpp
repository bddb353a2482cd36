#include "draw2d/frame_target.h"

#include <algorithm>
#include <cstring>

#include "frame/frame_state.h"
#include "platform/platform.h"

namespace {

GLuint targetFramebuffer = 0;
int targetWidth = 0, targetHeight = 0;

}  // namespace

namespace frameTarget {

void useWindow() { useFramebuffer(0, 0, 0); }

void useFramebuffer(GLuint framebuffer, int width, int height) {
    targetFramebuffer = framebuffer;
    targetWidth = width;
    targetHeight = height;
}

bool isWindow() { return targetFramebuffer == 0; }

void bind() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, targetFramebuffer); }

void size(int* width, int* height) {
    if (targetFramebuffer == 0) {
        platform::drawableSize(width, height);
        return;
    }
    *width = targetWidth;
    *height = targetHeight;
}

void restoreViewport() {
    const int virtualWidth = frameState.width(), virtualHeight = frameState.height();
    int drawableWidth, drawableHeight;
    size(&drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        glViewport(0, 0, virtualWidth, virtualHeight);
        return;
    }
    // The largest 4:3 rectangle that fits, centred; the bars stay black
    // because every frame clears the whole drawable.
    const double scale = std::min(double(drawableWidth) / virtualWidth, double(drawableHeight) / virtualHeight);
    const int w = int(virtualWidth * scale + 0.5), h = int(virtualHeight * scale + 0.5);
    glViewport((drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h);
}

std::vector<uint8_t> readBackBuffer(int width, int height) {
    const size_t stride = size_t(width) * 3;
    std::vector<uint8_t> rows(stride * height), picture(rows.size());
    GLint buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    glReadBuffer(GLenum(buffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y) std::memcpy(&picture[stride * y], &rows[stride * (height - 1 - y)], stride);
    return picture;
}

}  // namespace frameTarget
