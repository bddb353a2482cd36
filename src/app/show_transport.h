// The viewer's hold on DemoTime: pause and resume, jumps (by time, by scene,
// to the start, a frame back or forward while paused). A jump holds the
// clock, draws the pre-roll up to the target, as the offline renderer does,
// so the show's carried state is what it would be there (its frames hidden:
// the first frame shown is the target's), and then lets the clock run on
// from the target (or stand there while paused); the music pauses, resumes
// and moves with it. Depends on the clock, the show's pre-roll, the
// frame target, the music player, the scene windows and the window's title
// clock.
#pragma once
#include <cstdint>

class ShowTransport {
public:
    static constexpr int64_t kSeekStep = 5000;
    // Page Up within this much of a scene's start goes to the one before.
    static constexpr int64_t kSceneGrace = 1000;

    bool paused() const { return paused_; }
    // The DemoTime the next frame shows.
    int64_t now();

    void togglePause();
    // Brings the show to `demoTime`, clamped to the show's span.
    void jumpTo(int64_t demoTime);
    void seekBy(int64_t delta) { jumpTo(now() + delta); }
    void nextScene();
    void previousScene();
    // One frame (1/60 s) on the 60 Hz grid, forward (+1) or back (-1); only
    // while paused. Forward draws on from the frame shown; back is a jump.
    void stepFrame(int direction);

private:
    void holdClock(int64_t demoTime);
    void releaseClock(int64_t demoTime);

    bool paused_ = false;
    bool holding_ = false;
    int64_t heldAt_ = 0;
};
