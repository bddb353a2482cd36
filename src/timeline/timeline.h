// The body of every frame: the fixed schedule of scenes by DemoTime, the
// fade list, the beat pulses and white flashes over it, and the end of the
// show. Nothing is kept between frames; every frame decides afresh.
#pragma once
#include <cstdint>

namespace Timeline {
// The show closes after the frame past this DemoTime (milliseconds).
constexpr int64_t kShowEnd = 203000;

void runFrame();
}
