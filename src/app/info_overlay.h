// The viewer's information overlay: DemoTime, the scene, frames per second
// and frame time, in a monospaced bitmap font in the window's top-left
// corner, at the window's own size (also when the show draws at another and
// is scaled).
// It is drawn over the finished frame and puts back every piece of GL state
// it touches, so the show's next frame starts from what it left. Not part of
// the show. Depends on GL, the bitmap text of draw2d/, the window's size
// (platform/), the scene windows and the DemoTime notation.
#pragma once
#include <cstdint>
#include <string>

// Real frame times, smoothed over about half a second.
class FrameMeter {
public:
    // Called once a frame with the real time in milliseconds.
    void frameDone(double nowMs);
    double frameMs() const { return frameMs_; }
    double framesPerSecond() const { return frameMs_ > 0 ? 1000 / frameMs_ : 0; }

private:
    double lastMs_ = -1;
    double frameMs_ = 0;
};

// The overlay's lines, e.g. "1:05.250  paused\nlava-grotto\n60.0 fps  16.7 ms".
std::string infoText(int64_t demoTime, bool paused, const FrameMeter& meter);
// Draws `text` (lines split at '\n') in the top-left corner of the window,
// which must be the bound framebuffer (it is once a frame has been shown).
void drawInfoOverlay(const std::string& text);
