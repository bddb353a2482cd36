// The two tables of pseudo-random vectors the start-up fills from the show's
// random sequence (scatter points for sparkles and stripes, jitter vectors
// for bubbles and particles) and several scenes read every frame. Filled
// once, in the start-up's fixed place, so every run draws the same values.
// Depends on math/vec.h and the random sequence (frame/).
#pragma once
#include "math/vec.h"

constexpr int kScatterPointCount = 16000;
constexpr int kJitterVectorCount = 1000;
// The values the fill step draws (three a vector): the scenes go on from there.
constexpr int kRandomTableDraws = 3 * (kScatterPointCount + kJitterVectorCount);
extern Vec3 scatterPoints[kScatterPointCount];  // x, z in [-4, 4), y in [-1, 1)
extern Vec3 jitterVectors[kJitterVectorCount];  // every component in [-1, 1)

// The start-up step that fills the two tables from the random sequence.
void fillRandomTables();
