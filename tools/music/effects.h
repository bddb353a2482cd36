// Whole-buffer effects of the mix: the reverb and the ping-pong delay that the
// send buses feed, the film bus (a mono gramophone that can brake to a halt),
// a high pass and the master limiter. Offline: each works on complete buffers.
// Depends on dsp.h, true_peak.h and song.h.
#pragma once

#include <cstddef>
#include <vector>

#include "song.h"

namespace music {

// Freeverb-style stereo reverb of a mono send, added into left and right.
void addReverb(const std::vector<float>& send, float room, float damping, std::vector<float>* left,
               std::vector<float>* right);

// Echoes that alternate left and right, each `delaySamples` after the last,
// darkening as they repeat; added into left and right.
void addPingPongDelay(const std::vector<float>& send, std::size_t delaySamples, float feedback,
                      std::vector<float>* left, std::vector<float>* right);

// Sums the film bus to mono, applies the record brake, narrows it to a
// gramophone's band with a little saturation, and adds it to both channels.
void addFilmBus(const std::vector<float>& filmLeft, const std::vector<float>& filmRight, const RecordBrake& brake,
                std::vector<float>* left, std::vector<float>* right);

void highPass(std::vector<float>* samples, double cutoffHz);

// Scales left and right together so that their 4x-oversampled peak stays at
// or below `ceiling`. Gain falls ahead of a peak within `lookaheadSeconds`
// and recovers with the time constant `releaseSeconds`; quiet passages pass
// untouched.
void limit(std::vector<float>* left, std::vector<float>* right, float ceiling, double lookaheadSeconds,
           double releaseSeconds);

}  // namespace music
