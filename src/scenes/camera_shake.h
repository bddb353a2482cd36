// The opening jolt two scenes give their camera: one step of the show's
// pseudo-random sequence per call, moving the eye by the same small offset
// (under 0.015) along all three camera axes. Depends on the camera and the
// show's random sequence.
#pragma once

void shakeCamera();
