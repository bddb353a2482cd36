/*
 * Holds the off-screen framebuffers a scaled show draws into and makes them the frame target's
 * shown framebuffer; the destructor hands frames back to the window and frees the framebuffers
 * only while the window is still open.
 */
#include "app/scaled_target.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "draw2d/frame_target.h"
#include "platform/platform.h"

// Frames go back to the window; the framebuffers went with the context when
// the window has closed.
ScaledTarget::~ScaledTarget() {
    if (!drawn_.framebuffer) return;
    frameTarget::useWindow();
    if (!platform::windowOpen()) return;
    frameTarget::bind();
    frameTarget::restoreViewport();
    drawn_.destroy();
    resolved_.destroy();
}

bool ScaledTarget::create(int width, int height, int samples, std::string* error) {
    GLint most = 0;
    if (samples > 0) glGetIntegerv(GL_MAX_SAMPLES_EXT, &most);
    // With no samples asked GL is not queried and the count stays 0; 8 asked where GL offers 4
    // gives 4.
    samples_ = std::min(samples, int(most));
    if (!drawn_.create(width, height, samples_) || (samples_ > 0 && !resolved_.create(width, height, 0))) {
        drawn_.destroy();
        *error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " off-screen framebuffer";
        return false;
    }
    frameTarget::useShownFramebuffer(drawn_.framebuffer, resolved_.framebuffer, width, height);
    frameTarget::bind();
    frameTarget::restoreViewport();
    return true;
}
