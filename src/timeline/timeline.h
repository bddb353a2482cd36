// The body of every frame: the fixed schedule of scenes by DemoTime, the
// fade list, the beat pulses and white flashes over it, and the end of the
// show. Nothing is kept between frames; every frame decides afresh.
// Depends on the window's frame bracket, the schedule, the screen fader, the
// beat pulses and the frame state.
#pragma once
#include <cstdint>

// The show closes after this DemoTime (milliseconds).
inline constexpr int64_t kShowEndMs = 203000;

namespace Timeline {
void runFrame();
}
