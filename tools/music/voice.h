// Renders one layer of one note: oscillators (with unison, pitch drop,
// vibrato and wow), the filter with its envelope and the clip's tone, the
// clean-up high pass, saturation and the amplitude envelope.
// Depends on dsp.h, song.h and sequencer.h (for Note).
#pragma once

#include <cstdint>
#include <vector>

#include "sequencer.h"
#include "song.h"

namespace music {

// A value that moves linearly between two sample positions and holds outside.
struct Ramp {
  std::int64_t start = 0;
  std::int64_t end = 1;
  float from = 1;
  float to = 1;
  float at(std::int64_t sample) const;
};

// The longest a release may ring past the end of its note.
inline constexpr double kMaxTailSeconds = 12.0;

// Fills `left` and `right` (resized) with the voice from the note's first
// sample until its envelope has died away.
void renderLayer(const Layer& layer, const Note& note, const Ramp& tone, std::vector<float>* left,
                 std::vector<float>* right);

}  // namespace music
