// Encodes 44.1 kHz stereo to MP3 with libmp3lame: constant bit rate, joint
// stereo, and the LAME/Info header in the first frame that tells decoders the
// encoder delay and padding, so they can trim the file back to the exact
// sample count. No ID3 tags. Same input, same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace music {

bool encodeMp3(const float* left, const float* right, std::size_t frames, int kilobitsPerSecond,
               std::vector<unsigned char>* out, std::string* error);

}  // namespace music
