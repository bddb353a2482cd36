/*
 * Applies the opening camera jolt, one random offset per shaking frame.
 */
#include "scenes/camera_shake.h"

#include "frame/demo_random.h"
#include "math/camera.h"

void shakeCamera(int64_t localTime, Shake shake) {
    // Returning before the draw keeps non-shaking frames from consuming a random value.
    if (!cameraShakes(localTime, shake)) return;
    const float offset = float(demoRandom.next()) / 32768.0f * 0.03f - 0.015f;
    camera.move(offset, offset, offset);
}
