// Full-screen playback of a 40-frame image sequence stored as consecutive
// texture-bank entries, each frame cross-faded linearly into the next over
// its period. Depends on the camera, the texture bank, the sprite drawer and
// the screen fader.
#pragma once
#include <cstdint>

// Frame k of the sequence is the bank entry of firstName plus k (mod 40);
// frameMs must be positive. mirror flips the picture left to right.
void drawImageSequence(int64_t time, const char* firstName, int frameMs, bool mirror);
