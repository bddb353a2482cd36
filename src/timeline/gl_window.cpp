#include "timeline/gl_window.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

#include "assets/texture_bank.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "meshes/triangle_queue.h"
#include "program/diagnostics.h"

GlWindow glWindow;

namespace {

const char* failureText(platform::WindowResult result) {
    switch (result) {
        case platform::WindowResult::NoPixelFormat: return "ChoosePixelFormat failed";
        case platform::WindowResult::NoContext: return "SetPixelFormat failed";
        default: return "cannot open a display";
    }
}

}  // namespace

bool GlWindow::open(const platform::WindowRequest& request, bool errorBox) {
    std::string detail;
    const platform::WindowResult result = platform::openWindow(request, &detail);
    if (result != platform::WindowResult::Ok) {
        if (result == platform::WindowResult::NoVideo) diagnostics::print("%s", detail.c_str());
        else diagnostics::print("%s (%s)", failureText(result), detail.c_str());
        if (errorBox) platform::showErrorBox("Error", failureText(result));
        running = 0;
        return false;
    }
    int drawableWidth, drawableHeight;
    platform::drawableSize(&drawableWidth, &drawableHeight);
    if (!initGl(drawableWidth, drawableHeight)) {
        diagnostics::print("cannot load the GL entry points");
        running = 0;
        return false;
    }
    resize(frameState.width(), frameState.height());
    contextReady = 1;
    return true;
}

platform::OffscreenResult GlWindow::openHeadless(const cli::GpuChoice& gpu, std::string* error, int width,
                                                 int height) {
    frameState.setVirtualSize();
    if (width <= 0 || height <= 0) width = frameState.width(), height = frameState.height();
    const platform::OffscreenResult result = platform::openOffscreenContext(gpu, error);
    if (result != platform::OffscreenResult::Ok) return result;
    const bool drawable = initGl(width, height);
    if (!drawable || !standIn_.create(width, height, 0)) {
        *error = platform::contextDescription() + ": " +
                 (drawable ? "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height)
                           : std::string("no GL 2 with GLSL"));
        platform::closeOffscreenContext();
        return platform::OffscreenResult::NoContext;
    }
    frameTarget::setWindowFramebuffer(standIn_.framebuffer, width, height);
    frameTarget::useWindow();
    frameTarget::bind();
    resize(frameState.width(), frameState.height());
    contextReady = 1;
    return platform::OffscreenResult::Ok;
}

bool GlWindow::initGl(int width, int height) {
    glClearIndex(0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45, float(width) / float(height), 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    // libepoxy resolves every entry point on first use, through whichever of
    // GLX and EGL made the context; the show needs GL 2 (GLSL, framebuffers).
    return epoxy_gl_version() >= 20;
}

void GlWindow::resize(int width, int height) {
    frameTarget::restoreViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, float(width) / float(height), 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
}

void GlWindow::destroy() {
    if (platform::offscreenContextOpen()) {
        standIn_.destroy();
        frameTarget::setWindowFramebuffer(0, 0, 0);
        frameTarget::useWindow();
        platform::closeOffscreenContext();
    }
    platform::closeWindow();
    contextReady = 0;
}

void GlWindow::beginFrame() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    const int64_t frameTime = frameState.frameTime = demoClock.now();
    fpsAccumulator_ += frameTime - previousTime_;
    previousTime_ = frameTime;
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    triangleQueue.clear();
    textureBank.invalidateBinding();
}

void GlWindow::endFrame() {
    textureBank.invalidateBinding();
    triangleQueue.drawSortedTriangles();
    glPopMatrix();
    glFinish();
    // A target shown scaled is copied into the window first, so the steps
    // see (and may draw over) what the window will show.
    frameTarget::present();
    runBeforeSwap();
    // A capture's target is read back and a hidden frame only finished; the
    // window's buffers then stay as they are. After a scaled target was
    // shown, the next frame goes back to it.
    if (!frameTarget::isShown()) return;
    platform::swapBuffers();
    if (!frameTarget::isWindow()) frameTarget::bind();
    ++frameCount_;
    updateTitle();
}

bool GlWindow::addBeforeSwap(BeforeSwapStep step, void* user) {
    if (beforeSwapCount_ == kBeforeSwapCapacity) return false;
    beforeSwap_[beforeSwapCount_++] = {step, user};
    return true;
}

void GlWindow::removeBeforeSwap(BeforeSwapStep step, void* user) {
    for (int i = beforeSwapCount_ - 1; i >= 0; --i) {
        if (beforeSwap_[i].step != step || beforeSwap_[i].user != user) continue;
        std::copy(beforeSwap_ + i + 1, beforeSwap_ + beforeSwapCount_, beforeSwap_ + i);
        --beforeSwapCount_;
        return;
    }
}

// The steps as they stood when the frame finished: a step may add or remove
// steps (its own among them) without upsetting this frame's round.
void GlWindow::runBeforeSwap() {
    BeforeSwap steps[kBeforeSwapCapacity];
    const int count = beforeSwapCount_;
    std::copy(beforeSwap_, beforeSwap_ + count, steps);
    for (int i = 0; i < count; ++i) steps[i].step(steps[i].user);
}

void GlWindow::updateTitle() {
    if (fpsAccumulator_ < 1000) return;
    char title[32];
    std::snprintf(title, sizeof title, "%lld", static_cast<long long>(frameCount_));
    platform::setTitle(title);
    fpsAccumulator_ -= 1000;
    frameCount_ = 0;
}
