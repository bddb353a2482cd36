#include "draw2d/frame_target.h"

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

}  // namespace frameTarget
