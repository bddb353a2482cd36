#include "frame/demo_random.h"

DemoRandom demoRandom;

// One step is the map s -> a s + c (mod 2^32); n steps are again such a
// map, built by squaring: the map for 2m steps is the m-step map applied
// twice.
void DemoRandom::seek(uint64_t position) {
    uint32_t stepA = kMultiplier, stepC = kIncrement;  // 2^i steps
    uint32_t a = 1, c = 0;                             // the steps taken so far
    for (uint64_t rest = position; rest > 0; rest >>= 1) {
        if (rest & 1) a = a * stepA, c = c * stepA + stepC;
        stepC = stepC * stepA + stepC;
        stepA = stepA * stepA;
    }
    state_ = a * 1u + c;
    position_ = position;
}
