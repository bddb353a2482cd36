// The show's pseudo-random sequence: the classic C runtime generator, never
// seeded (state starts at 1), so the start-up tables and every later draw
// are the same on every run and every machine. It counts the values drawn,
// and can be put at any count directly, so a frame drawn after a jump takes
// the values the show would have taken there. Depends on nothing.
#pragma once
#include <cstdint>

class DemoRandom {
public:
    // Next value in 0 ... 32767.
    int next() {
        state_ = state_ * kMultiplier + kIncrement;
        ++position_;
        return int((state_ >> 16) & 0x7FFF);
    }

    // How many values have been drawn since state 1.
    uint64_t position() const { return position_; }
    // Stands where `position` draws from state 1 leave the sequence (in
    // about 64 steps, however far).
    void seek(uint64_t position);

private:
    static constexpr uint32_t kMultiplier = 214013u, kIncrement = 2531011u;

    uint32_t state_ = 1;
    uint64_t position_ = 0;
};

extern DemoRandom demoRandom;
