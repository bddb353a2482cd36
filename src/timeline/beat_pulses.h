// The once-a-second white pulses from 68.5 s to 179.8 s, in two strengths,
// built from the fader's flashes. t is the time since the pulse began.
// Depends on the screen fader.
#pragma once
#include <cstdint>

void pulseSoft(int64_t t);
void pulseStrong(int64_t t);
// The 112 pulses of the show for the frame time T, in their fixed pattern.
void drawBeatPulses(int64_t frameTime);
