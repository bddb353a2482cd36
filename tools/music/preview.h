// Draws a picture of a whole rendered track for review against the show's
// timeline: one column per 1/8 s, the waveform's peak (dim) and loudness
// (bright), linear in amplitude and coloured by where the energy lies (red
// bass, green middle, blue treble); the song's cues as grey lines and yellow
// marks under the wave, and a ruler with ticks every second and every 10 s.
// Depends on renderer.h (StereoAudio) and the tools' PNG image type.
#pragma once

#include <vector>

#include "png_io.h"
#include "renderer.h"

namespace music {

png::Image drawPreview(const StereoAudio& audio, const std::vector<double>& cues);

}  // namespace music
