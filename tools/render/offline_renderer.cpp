#include "offline_renderer.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "app/main_loop.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "timeline/gl_window.h"

namespace {

// GL's rows run bottom up; PNG's top down.
void readBackBuffer(png::Image* captureTarget) {
    const int w = frameState.width(), h = frameState.height();
    std::vector<uint8_t> rows(size_t(w) * h * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    captureTarget->width = w;
    captureTarget->height = h;
    captureTarget->channels = 3;
    captureTarget->pixels.resize(rows.size());
    const size_t stride = size_t(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(&captureTarget->pixels[stride * y], &rows[stride * (h - 1 - y)], stride);
}

}  // namespace

bool OfflineRenderer::open(std::string* error) {
    if (!platform::ensureDisplay(error)) return false;
    // Offline there is nobody to hear the music; the start-up still plays it,
    // into SDL's silent driver, so it runs exactly as in the show.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    demoClock.setSource(heldTime::source());
    frameState.setVirtualSize();
    if (!glWindow.open({frameState.width(), frameState.height(), true, "veltrano render"}, false)) {
        *error = "cannot open a GL window";
        return false;
    }
    glWindow.addBeforeSwap(readFrame, this);
    heldTime::set(0);
    target_ = &loadingFrame_;  // the only frame drawn inside the start-up
    startShowOnce();
    target_ = nullptr;
    return true;
}

OfflineRenderer::~OfflineRenderer() { glWindow.removeBeforeSwap(readFrame, this); }

void OfflineRenderer::readFrame(void* user) {
    OfflineRenderer& renderer = *static_cast<OfflineRenderer*>(user);
    if (renderer.target_) readBackBuffer(renderer.target_);
}

png::Image OfflineRenderer::renderFrame(int64_t time) {
    png::Image frame;
    target_ = &frame;
    drawFrameAt(time);
    target_ = nullptr;
    return frame;
}

void OfflineRenderer::render(const std::vector<int64_t>& times, int64_t step,
                             void (*sink)(int64_t, const png::Image&, void*), void* user) {
    int64_t previous = INT64_MIN;
    for (int64_t time : times) {
        if (previous == INT64_MIN || time - previous != step) playPreRoll(time);
        sink(time, renderFrame(time), user);
        previous = time;
    }
}
