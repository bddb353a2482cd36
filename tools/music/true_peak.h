// Peak level between samples, as a D/A converter would reconstruct it: the
// signal is interpolated at four times the sample rate with a windowed sinc.
// Used by the limiter and by the checks on the encoded soundtrack.
// Standard library only.
#pragma once

#include <cstddef>
#include <vector>

namespace music {

// For each sample i, the largest magnitude among x[i] and the three
// interpolated points between x[i] and x[i + 1]. `stride` steps through
// interleaved channels.
std::vector<float> localTruePeaks(const float* x, std::size_t count, std::size_t stride = 1);

// The largest of localTruePeaks: the 4x-oversampled peak of the whole signal.
float truePeak(const float* x, std::size_t count, std::size_t stride = 1);

}  // namespace music
