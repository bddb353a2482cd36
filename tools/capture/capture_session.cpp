#include "capture_session.h"

#include <cstring>

#include "app/main_loop.h"
#include "capture_pipeline.h"
#include "capture_target.h"
#include "frame_times.h"
#include "offline_renderer.h"
#include "progress_line.h"
#include "timeline/gl_window.h"

namespace {

// What the window's hook does after each frame: nothing during the
// pre-roll, then reading the frame into the pipeline.
struct Reading {
    CaptureTarget* target = nullptr;
    CapturePipeline* pipeline = nullptr;
    int64_t frames = 0;
};
Reading reading;

void handOver(const uint8_t* pixels, void*) {
    std::vector<uint8_t>* buffer = reading.pipeline->nextBuffer();
    std::memcpy(buffer->data(), pixels, buffer->size());
    reading.pipeline->submit(buffer);
}

void afterFrame() {
    if (!reading.target) return;
    ++reading.frames;
    if (reading.pipeline) reading.target->read(handOver, nullptr);
}

}  // namespace

SectionFrames sectionFrames(const CaptureOptions& options) {
    const FrameGrid grid{options.fps};
    return {grid.firstFrameAtOrAfter(options.from), grid.firstFrameAtOrAfter(options.to)};
}

bool openCaptureEngine(std::string* error) {
    static OfflineRenderer renderer;
    if (!renderer.open(error)) return false;
    glWindow.beforeSwap = afterFrame;
    return true;
}

int64_t captureSection(const CaptureOptions& options, CapturePipeline* pipeline, const std::atomic<int>& stop,
                       ProgressLine* progress, std::string* error) {
    CaptureTarget target;
    if (!target.create(options.width, options.height, error)) return 0;
    const FrameGrid grid{options.fps};
    const SectionFrames frames = sectionFrames(options);
    playPreRoll(grid.demoTime(frames.first));
    reading = {&target, pipeline, 0};
    for (int64_t k = frames.first; k < frames.end; ++k) {
        if (stop.load() || (pipeline && pipeline->failed())) break;
        drawFrameAt(grid.demoTime(k));
        if (progress) progress->update(k + 1 - frames.first, grid.demoTime(k));
    }
    if (pipeline) target.drain(handOver, nullptr);
    const int64_t drawn = reading.frames;
    reading = {};
    return drawn;
}
