// The show's clock: DemoTime, whole milliseconds since start(), derived from
// a high-resolution counter. The counter comes through a replaceable time
// source, so the offline renderer can hold one fixed time per frame; the
// system tick count that a few effects scroll by goes through the same seam.
// Depends on platform/ (the system's counter) only.
#pragma once
#include <cstdint>

struct TimeSource {
    int64_t (*counter)();
    int64_t (*frequency)();
    uint32_t (*tickCount)();
};

class DemoClock {
public:
    void setSource(const TimeSource& source) { source_ = source; }
    const TimeSource& source() const { return source_; }

    void calibrate() { frequency_ = source_.frequency(); }
    int64_t counter() const { return source_.counter(); }
    void start() { startCount_ = counter(); }
    // Starts so that now() reads `demoTime` at once and runs on from there
    // (a jump in the show); the clock must be calibrated.
    void startAt(int64_t demoTime);
    // Milliseconds since start(). Before calibrate() the frequency counts as
    // 1, so an uncalibrated clock yields raw ticks times 1000 (saturated).
    int64_t now();
    uint32_t tickCount() const { return source_.tickCount(); }

    // (ticks * 1000) / frequency, truncated toward zero, without overflowing.
    static int64_t ticksToMilliseconds(int64_t ticks, int64_t frequency);

private:
    TimeSource source_ = systemSource();
    int64_t startCount_ = 0;
    int64_t frequency_ = 0;

    static TimeSource systemSource();
};

extern DemoClock demoClock;

// A time source that stands at one DemoTime until moved (1000 ticks a
// second, so a started clock reads exactly the time set): frames drawn at
// exact times — the offline renderer, a capture, the frames leading up to a
// jump — read it. Its tick count follows the same time.
namespace heldTime {

void set(int64_t demoTime);
TimeSource source();

}  // namespace heldTime
