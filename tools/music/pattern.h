// Parses a pattern's text into steps. One token per step, separated by spaces:
//   .            rest (ends a held note)
//   -            hold the previous note one step longer
//   x  X  o      a hit at normal, accented or soft strength (drums)
//   D3  Bb2+F3   a note or a chord (notes joined by '+'); a trailing '!'
//                accents it, a trailing '?' softens it
//   |            a bar line, for the reader only
// Pure function over bytes; no dependencies beyond the standard library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace music {

inline constexpr std::size_t kMaxPatternSteps = 4096;
inline constexpr std::size_t kMaxPatternBytes = 64 * 1024;
inline constexpr int kMaxChordNotes = 8;
inline constexpr int kHitNote = 60;  // pitch a hit plays on a tonal instrument

enum class StepKind { Rest, Hold, Trigger };

struct Step {
  StepKind kind = StepKind::Rest;
  int noteCount = 0;
  int notes[kMaxChordNotes] = {};  // MIDI numbers, middle C = C4 = 60
  float velocity = 0;
};

// Returns false and says why (with the token's step number) on any token it
// does not know, an empty pattern, or one past the limits above.
bool parsePattern(const char* text, std::size_t length, std::vector<Step>* steps, std::string* error);

}  // namespace music
