// The body of every frame: the fixed schedule of scenes by DemoTime, the
// fade list, the beat pulses and white flashes over it, and the end of the
// show. Nothing is kept between frames; every frame decides afresh.
#pragma once
#include <cstdint>

// The show closes after this DemoTime (milliseconds).
inline constexpr int64_t kShowEndMs = 203000;

namespace Timeline {
void runFrame();
}
