// Renders frames of the show at chosen DemoTimes, headless and
// deterministically: the same engine and start-up as the show, drawn into a
// hidden 800 x 600 window with the clock held at one fixed time per frame,
// each frame read back from the back buffer before the swap (a before-swap
// step of the renderer's own, which reads only the frames it is asked for).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "png_io.h"

class OfflineRenderer {
public:
    OfflineRenderer() = default;
    ~OfflineRenderer();
    OfflineRenderer(const OfflineRenderer&) = delete;
    OfflineRenderer& operator=(const OfflineRenderer&) = delete;

    // Opens the window and runs the start-up; false with a reason on failure.
    bool open(std::string* error);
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
