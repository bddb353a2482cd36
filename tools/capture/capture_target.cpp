/*
 * Draws into an off-screen framebuffer and reads frames back without stalling. read starts a
 * glReadPixels into the next pixel buffer of a ring of kInFlight + 1. Once more than kInFlight
 * reads are pending, it maps the oldest and passes its pixels to the callback. issued_ and taken_
 * count reads started and reads handed over, so their difference is the number pending; drain
 * hands over the rest.
 */
#include "capture_target.h"

#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"

namespace {

// One buffer more than the reads in flight, so the buffer that is mapped is never the one the
// newest read is still filling.
constexpr int kRing = CaptureTarget::kInFlight + 1;

}  // namespace

bool CaptureTarget::create(int width, int height, std::string* error) {
    width_ = width, height_ = height;
    if (!buffers_.create(width, height, 0)) {
        *error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " off-screen framebuffer";
        return false;
    }
    glGenBuffers(kRing, pixelBuffers_);
    for (GLuint buffer : pixelBuffers_) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        // Only storage of width × height × 4 bytes is reserved here; nothing is uploaded.
        glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(width) * height * 4, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    frameTarget::useFramebuffer(buffers_.framebuffer, width, height);
    frameTarget::bind();
    frameTarget::restoreViewport();
    return true;
}

CaptureTarget::~CaptureTarget() {
    // Nothing to undo when create never made the framebuffer.
    if (!buffers_.framebuffer) return;
    frameTarget::useWindow();
    frameTarget::bind();
    frameTarget::restoreViewport();
    glDeleteBuffers(kRing, pixelBuffers_);
    buffers_.destroy();
}

void CaptureTarget::read(void (*take)(const uint8_t*, void*), void* user) {
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers_[issued_ % kRing]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++issued_;
    // With kInFlight 2: after the third read, 3 − 0 > 2, so frame 0 is mapped while frames 1 and 2
    // may still be copying.
    if (issued_ - taken_ > kInFlight) takeOldest(take, user);
}

void CaptureTarget::drain(void (*take)(const uint8_t*, void*), void* user) {
    while (taken_ < issued_) takeOldest(take, user);
}

void CaptureTarget::takeOldest(void (*take)(const uint8_t*, void*), void* user) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers_[taken_ % kRing]);
    // A failed map hands nothing over, yet the read still counts as taken, so that frame is
    // skipped.
    if (const void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY)) {
        take(static_cast<const uint8_t*>(pixels), user);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++taken_;
}
