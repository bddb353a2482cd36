// The opening jolt two scenes give their camera: one step of the show's
// pseudo-random sequence per frame, moving the eye by the same small offset
// (under 0.015) along all three camera axes. A scene that shakes takes a
// Shake flag, and its signature is its declaration: the schedule counts the
// values every such call draws by the one rule below (cameraShakes), the
// rule shakeCamera itself follows, so the pre-roll's count of the values
// the show has drawn by a frame cannot drift from the scenes.
// Depends on the camera and the show's random sequence.
#pragma once
#include <cstdint>

// On asks a scene to shake through the first second of its local time.
enum class Shake : int { Off = 0, On = 1 };

constexpr int64_t kShakeMilliseconds = 1000;

constexpr bool cameraShakes(int64_t localTime, Shake shake) {
    return shake == Shake::On && localTime < kShakeMilliseconds;
}

// Moves the camera when cameraShakes(localTime, shake), drawing one value.
void shakeCamera(int64_t localTime, Shake shake);
