#include "frame/demo_clock.h"

#include <limits>

#include "platform/platform.h"

DemoClock demoClock;

TimeSource DemoClock::systemSource() {
    return {platform::performanceCounter, platform::performanceFrequency, platform::tickCount};
}

// Rounding the offset up makes now() read exactly demoTime, not one less,
// whatever the frequency.
void DemoClock::startAt(int64_t demoTime) {
    startCount_ = counter() - (demoTime * frequency_ + 999) / 1000;
}

int64_t DemoClock::now() {
    if (frequency_ == 0) frequency_ = 1;
    return ticksToMilliseconds(counter() - startCount_, frequency_);
}

// Splitting into whole seconds and a remainder gives the same truncated
// quotient as (ticks * 1000) / frequency while keeping every product small;
// only an uncalibrated clock on a very long-lived process can still exceed
// the range, and that saturates instead of wrapping.
int64_t DemoClock::ticksToMilliseconds(int64_t ticks, int64_t frequency) {
    const int64_t seconds = ticks / frequency;
    const int64_t remainder = ticks % frequency;
    int64_t whole;
    if (__builtin_mul_overflow(seconds, int64_t(1000), &whole))
        return ticks < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return whole + remainder * 1000 / frequency;
}

namespace {

int64_t heldDemoTime = 0;

}  // namespace

namespace heldTime {

void set(int64_t demoTime) { heldDemoTime = demoTime; }

TimeSource source() {
    return {[] { return heldDemoTime; }, [] { return int64_t(1000); }, [] { return uint32_t(heldDemoTime); }};
}

}  // namespace heldTime
