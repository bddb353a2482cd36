#include "app/show_transport.h"

#include <algorithm>

#include "app/music_player.h"
#include "app/show_steps.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "frame/frame_grid.h"
#include "timeline/gl_window.h"
#include "timeline/scene_windows.h"

namespace {

// The clock the show runs on when nobody holds it (kept while held).
TimeSource runningSource;

}  // namespace

int64_t ShowTransport::now() { return holding_ ? heldAt_ : demoClock.now(); }

void ShowTransport::holdClock(int64_t demoTime) {
    if (!holding_) runningSource = demoClock.source();
    holding_ = true;
    heldAt_ = demoTime;
    demoClock.setSource(heldTime::source());
    heldTime::set(0);
    demoClock.calibrate();
    demoClock.start();
    heldTime::set(demoTime);
}

void ShowTransport::releaseClock(int64_t demoTime) {
    demoClock.setSource(runningSource);
    demoClock.calibrate();
    demoClock.startAt(demoTime);
    holding_ = false;
}

void ShowTransport::togglePause() {
    if (paused_) {
        releaseClock(heldAt_);
        musicPlayer.seek(heldAt_);  // also lines the music up again with the picture
        musicPlayer.resume();
    } else {
        holdClock(now());
        musicPlayer.pause();
    }
    paused_ = !paused_;
}

// The title's frame rate counts DemoTime that passes; a jump is not time
// passing, so its leap is taken back out.
void ShowTransport::jumpTo(int64_t demoTime) {
    demoTime = std::clamp<int64_t>(demoTime, 0, kShowEndMs);
    glWindow.advanceTitleClock(now() - demoTime);
    holdClock(demoTime);
    musicPlayer.pause();  // silence while the pre-roll draws, not the old place playing on
    {
        // Nobody sees the lead-in: the first frame shown is the target's.
        const frameTarget::ScopedHiddenFrames hidden;
        playPreRoll(demoTime);
    }
    heldTime::set(demoTime);
    heldAt_ = demoTime;
    musicPlayer.seek(demoTime);
    if (!paused_) {
        releaseClock(demoTime);
        musicPlayer.resume();
    }
}

void ShowTransport::nextScene() { jumpTo(nextSceneStart(now())); }

void ShowTransport::previousScene() { jumpTo(previousSceneStart(now(), kSceneGrace)); }

// The frame is an index on the show's 60 fps grid: the next one after the
// time shown, or the last one before it. Its DemoTime is the grid's own, so
// the index read back from it on the next press is the same (a rounded time
// would read back as the frame before and step to where it stood).
void ShowTransport::stepFrame(int direction) {
    if (!paused_) return;
    const FrameGrid& grid = kSingleFrameGrid;
    const int64_t frame = direction > 0 ? grid.firstFrameAtOrAfter(now() + 1) : grid.firstFrameAtOrAfter(now()) - 1;
    const int64_t demoTime = grid.demoTime(frame);
    if (direction > 0) {
        heldAt_ = std::min(demoTime, kShowEndMs);
        heldTime::set(heldAt_);
        musicPlayer.seek(heldAt_);
    } else {
        jumpTo(demoTime);
    }
}
