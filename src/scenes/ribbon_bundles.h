// One ribbon bundle in its own matrix level, as the two ribbon scenes lay
// them out: scaled per axis (negative factors mirror it), then shifted
// along y, then drawn by the given ribbon shape. Depends on GL and the
// ribbon shapes.
#pragma once
#include <cstdint>

#include "math/vec.h"

using RibbonShape = void (*)(int64_t time);

void drawRibbonBundle(RibbonShape shape, int64_t time, Vec3 scale, float shiftY);
