// Turns a song's clips into timed notes: resolves instrument and pattern
// names, parses the patterns and lays their steps on the sample clock.
// Depends on song.h and pattern.h; no audio is made here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

namespace music {

inline constexpr int kSampleRate = 44100;
inline constexpr double kMaxSongSeconds = 600;

struct Note {
  std::int64_t start = 0;   // first sample
  std::int64_t length = 0;  // samples the note is held (its release follows)
  float midi = 60;
  float velocity = 1;
  std::uint32_t seed = 1;   // for the voice's noise and oscillator phases
};

struct ClipNotes {
  std::size_t clip = 0;
  std::size_t instrument = 0;
  std::vector<Note> notes;
};

std::int64_t secondsToSample(double seconds);

// Checks the song against its limits (known names, clips inside the song,
// sensible tempi and layer counts) and returns one entry per clip, in clip
// order. False with a message naming the clip or instrument at fault.
bool sequenceSong(const Song& song, std::vector<ClipNotes>* out, std::string* error);

}  // namespace music
