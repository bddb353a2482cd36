// The animated caustics: 32 consecutive texture-bank entries from
// "CAUST00.BWL", one frame every 40 ms, looping. Several scenes texture
// their surfaces with the frame of a given time. Depends on the texture bank.
#pragma once
#include <cstdint>

constexpr int kCausticsFrameCount = 32;
constexpr int kCausticsFrameMs = 40;

// Bank index of the caustics frame shown at `time` ms. Times before 0 keep
// counting backwards through the loop, so the index never leaves the 32
// frames.
int causticsFrame(int64_t time);
