// Renders a whole song to 44.1 kHz stereo: sequences it, renders every clip's
// voices (on up to two threads, with the same result on one), mixes the buses,
// adds the film bus, reverb and delay, fades and limits.
// Depends on song.h, sequencer.h, voice.h and effects.h.
#pragma once

#include <string>
#include <vector>

#include "song.h"

namespace music {

struct StereoAudio {
  std::vector<float> left;
  std::vector<float> right;
};

struct RenderSettings {
  int threads = 2;           // 1 or 2; the samples do not depend on it
  float ceilingDb = -2.5f;  // the limiter's 4x-oversampled ceiling, with room for the MP3 coding overshoot
};

// False with a message when the song fails its checks (see sequencer.h).
bool renderSong(const Song& song, const RenderSettings& settings, StereoAudio* out, std::string* error);

}  // namespace music
