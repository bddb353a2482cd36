// Encodes stereo float samples as a 16-bit PCM RIFF/WAVE file in memory, for
// analysis with ordinary audio tools. Samples are clamped to [-1, 1].
#pragma once

#include <cstddef>
#include <vector>

namespace music {

std::vector<unsigned char> encodeWav16(const float* left, const float* right, std::size_t frames);

}  // namespace music
