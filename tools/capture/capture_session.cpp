/*
 * Draws one section on the GL thread: captureSection makes the off-screen target, plays the
 * pre-roll, then draws each grid frame of the section. A before-swap hook, afterFrame, counts
 * every frame and, when there is a pipeline, starts reading it back. handOver copies each finished
 * read-back into the pipeline's next buffer, which may block until the workers free one.
 */
#include "capture_session.h"

#include <cstring>

#include "app/show_steps.h"
#include "capture_pipeline.h"
#include "capture_target.h"
#include "frame_times.h"
#include "offline_renderer.h"
#include "program/progress_line.h"
#include "program/stop_request.h"
#include "timeline/gl_window.h"

namespace {

// What the section's before-swap step does after each of its frames:
// count it and read it into the pipeline, if there is one.
struct Reading {
    CaptureTarget* target = nullptr;
    CapturePipeline* pipeline = nullptr;
    int64_t frames = 0;
};

// The copy is buffer->size() bytes, which matches the read-back because both are width × height ×
// 4 from the same options.
void handOver(const uint8_t* pixels, void* user) {
    CapturePipeline* pipeline = static_cast<CapturePipeline*>(user);
    std::vector<uint8_t>* buffer = pipeline->nextBuffer();
    std::memcpy(buffer->data(), pixels, buffer->size());
    pipeline->submit(buffer);
}

void afterFrame(void* user) {
    Reading& reading = *static_cast<Reading*>(user);
    ++reading.frames;
    // read passes a frame on only once more than kInFlight reads are pending, so handOver runs a
    // few frames behind the drawing.
    if (reading.pipeline) reading.target->read(handOver, reading.pipeline);
}

}  // namespace

SectionFrames sectionFrames(const CaptureOptions& options) {
    const SectionFrames whole = framesBetween(FrameGrid{options.fps}, options.from, options.to);
    return options.segment() ? partOf(whole, options.part, options.parts) : whole;
}

platform::OffscreenResult openCaptureEngine(const cli::GpuChoice& gpu, std::string* error) {
    // Static, so the renderer and the engine it opened stay alive for the drawing after this call
    // returns.
    static OfflineRenderer renderer;
    return renderer.open(gpu, 0, 0, error);
}

int64_t captureSection(const CaptureOptions& options, CapturePipeline* pipeline, ProgressLine* progress,
                       std::string* error) {
    CaptureTarget target;
    if (!target.create(options.width, options.height, error)) return 0;
    const FrameGrid grid{options.fps};
    const SectionFrames frames = sectionFrames(options);
    // The pre-roll runs before the hook is installed, so its frames are neither counted nor read
    // back.
    playPreRoll(grid.demoTime(frames.first), grid);
    Reading reading{&target, pipeline, 0};
    const ScopedBeforeSwap readEveryFrame(afterFrame, &reading);
    for (int64_t k = frames.first; k < frames.end; ++k) {
        if (stop_request::requested() || (pipeline && pipeline->failed())) break;
        drawFrameAt(grid.demoTime(k));
        if (progress) progress->update(k + 1 - frames.first, "DemoTime " + std::to_string(grid.demoTime(k)) + " ms");
    }
    // Still within the hook's scope; this passes on the reads left pending, including those of
    // frames drawn before a stop.
    if (pipeline) target.drain(handOver, pipeline);
    return reading.frames;
}
