// The show's pseudo-random sequence: the classic C runtime generator, never
// seeded (state starts at 1), so the start-up tables and every later draw
// are the same on every run and every machine. Depends on nothing.
#pragma once
#include <cstdint>

class DemoRandom {
public:
    // Next value in 0 ... 32767.
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_ = 1;
};

extern DemoRandom demoRandom;
