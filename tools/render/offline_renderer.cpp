/*
 * Runs the show headless with its clock held at chosen times, and reads frames back through a
 * before-swap hook. readFrame copies the back buffer only while target_ points at an image. start
 * and renderFrame set target_ just for the draw they want kept, so swaps at other moments are not
 * read. render walks ascending times and plays the pre-roll whenever a time does not follow the
 * previous one by exactly step.
 */
#include "offline_renderer.h"

#include <cstdlib>

#include "app/show_steps.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "timeline/gl_window.h"

platform::OffscreenResult OfflineRenderer::open(const cli::GpuChoice& gpu, int width, int height, std::string* error) {
    if (const platform::OffscreenResult opened = glWindow.openHeadless(gpu, error, width, height);
        opened != platform::OffscreenResult::Ok)
        return opened;
    start();
    return platform::OffscreenResult::Ok;
}

void OfflineRenderer::start() {
    // Offline there is nobody to hear the music; the start-up still plays it,
    // into SDL's silent driver, so it runs exactly as in the show.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    demoClock.setSource(heldTime::source());
    glWindow.addBeforeSwap(readFrame, this);
    heldTime::set(0);
    target_ = &loadingFrame_;  // the only frame drawn inside the start-up
    startShowOnce();
    target_ = nullptr;
}

OfflineRenderer::~OfflineRenderer() { glWindow.removeBeforeSwap(readFrame, this); }

void OfflineRenderer::readFrame(void* user) {
    png::Image* target = static_cast<OfflineRenderer*>(user)->target_;
    if (!target) return;
    int w, h;
    frameTarget::size(&w, &h);
    *target = {w, h, 3, frameTarget::readBackBuffer(w, h)};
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
    // INT64_MIN marks that no frame has been drawn yet, so the first time always gets a pre-roll:
    // with step 40 and times 0, 40, 120, it plays before 0 and before 120.
    int64_t previous = INT64_MIN;
    for (int64_t time : times) {
        if (previous == INT64_MIN || time - previous != step) playPreRoll(time);
        sink(time, renderFrame(time), user);
        previous = time;
    }
}
