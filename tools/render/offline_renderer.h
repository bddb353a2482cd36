// Renders frames of the show at chosen DemoTimes, headless and
// deterministically: the same engine and start-up as the show, drawn with
// no window system into an off-screen framebuffer of any size (the picture
// in its largest centred 4:3 rectangle) with the clock held at one fixed
// time per frame, each frame read back before its end (a before-swap step
// of the renderer's own, which reads only the frames it is asked for).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/gpu_choice.h"
#include "platform/offscreen_context.h"
#include "png_io.h"

class OfflineRenderer {
public:
    OfflineRenderer() = default;
    ~OfflineRenderer();
    OfflineRenderer(const OfflineRenderer&) = delete;
    OfflineRenderer& operator=(const OfflineRenderer&) = delete;

    // Opens an off-screen context on the chosen device, drawing width x
    // height frames (0 x 0: 800 x 600), and runs the start-up; on failure
    // the reason.
    platform::OffscreenResult open(const cli::GpuChoice& gpu, int width, int height, std::string* error);
    // Runs the start-up on the context that is already open (tests of the
    // viewer open the show's window first).
    void start();
    // The frame the start-up drew while loading (the loading picture).
    const png::Image& loadingFrame() const { return loadingFrame_; }
    // Renders the frames times[0], times[1], ... (ascending), each preceded by
    // the pre-roll when it is not directly after the previous one.
    void render(const std::vector<int64_t>& times, int64_t step,
                void (*sink)(int64_t time, const png::Image& frame, void* user), void* user);
    // Renders the one frame at time, carrying state on from the frame before
    // (play the pre-roll first when there was none).
    png::Image renderFrame(int64_t time);

private:
    static void readFrame(void* user);

    png::Image loadingFrame_;
    png::Image* target_ = nullptr;  // the frame being read, while one is
};
