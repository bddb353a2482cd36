// Pattern text to steps; see pattern.h for the notation.
#include "pattern.h"

#include <cctype>
#include <string_view>

namespace music {
namespace {

// Strengths for a plain step, an accented one ('X' or '!') and a soft one ('o' or '?').
constexpr float kNormalVelocity = 0.75f;
constexpr float kAccentVelocity = 1.0f;
constexpr float kSoftVelocity = 0.45f;

// Only these four characters separate tokens; any other byte, such as a form feed, becomes part of
// a token.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "C4" → 60, "Bb1" → 34, "F#3" → 54; -1 when the text is no note.
int parseNote(std::string_view text) {
  // Indexed by letter minus 'A'; each entry gives semitones above C.
  static constexpr int kPitchClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') return -1;
  int pitch = kPitchClass[text[0] - 'A'];
  std::size_t pos = 1;
  // At most one accidental; "C##4" leaves "#4", which fails the digit check.
  if (text[pos] == '#' || text[pos] == 'b') {
    pitch += text[pos] == '#' ? 1 : -1;
    ++pos;
  }
  // Exactly one octave digit must remain, so octaves run 0 to 9.
  if (pos + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return -1;
  const int octave = text[pos] - '0';
  const int midi = 12 * (octave + 1) + pitch;
  // "G9" gives 12 × 10 + 7 = 127, the highest allowed; "A9" would be 129 and is rejected.
  return midi >= 0 && midi <= 127 ? midi : -1;
}

bool parseHit(std::string_view token, Step* step) {
  if (token.size() != 1) return false;
  const char c = token[0];
  if (c != 'x' && c != 'X' && c != 'o') return false;
  step->kind = StepKind::Trigger;
  step->noteCount = 1;
  step->notes[0] = kHitNote;
  step->velocity = c == 'X' ? kAccentVelocity : c == 'o' ? kSoftVelocity : kNormalVelocity;
  return true;
}

bool parseChord(std::string_view token, Step* step) {
  step->velocity = kNormalVelocity;
  // The strength mark is read and stripped before the notes are split, so "C4+E4!" accents the
  // whole chord.
  if (!token.empty() && (token.back() == '!' || token.back() == '?')) {
    step->velocity = token.back() == '!' ? kAccentVelocity : kSoftVelocity;
    token.remove_suffix(1);
  }
  step->noteCount = 0;
  while (true) {
    const std::size_t plus = token.find('+');
    // Checked before each note, so a ninth note fails the chord.
    if (step->noteCount == kMaxChordNotes) return false;
    // With no '+' left, substr takes the rest. An empty piece, as in "C4++E4" or a trailing '+',
    // fails parseNote's length check.
    const int note = parseNote(token.substr(0, plus));
    if (note < 0) return false;
    step->notes[step->noteCount++] = note;
    if (plus == std::string_view::npos) break;
    token.remove_prefix(plus + 1);
  }
  step->kind = StepKind::Trigger;
  return true;
}

bool parseToken(std::string_view token, Step* step) {
  if (token == ".") {
    step->kind = StepKind::Rest;
    return true;
  }
  if (token == "-") {
    step->kind = StepKind::Hold;
    return true;
  }
  // Single-character hits are tried first. A chord only ever yields notes, never kHitNote.
  return parseHit(token, step) || parseChord(token, step);
}

}  // namespace

bool parsePattern(const char* text, std::size_t length, std::vector<Step>* steps, std::string* error) {
  // Cleared first. On failure it keeps the steps parsed before the bad token.
  steps->clear();
  if (text == nullptr || length > kMaxPatternBytes) {
    *error = "pattern text missing or longer than " + std::to_string(kMaxPatternBytes) + " bytes";
    return false;
  }
  std::size_t pos = 0;
  while (pos < length) {
    while (pos < length && isSpace(text[pos])) ++pos;
    const std::size_t begin = pos;
    while (pos < length && !isSpace(text[pos])) ++pos;
    const std::string_view token(text + begin, pos - begin);
    // Trailing whitespace yields an empty token. Bar lines are skipped without taking a step
    // number, so error numbers count only real steps.
    if (token.empty() || token == "|") continue;
    // Checked before each step is added, so at most kMaxPatternSteps steps are ever stored.
    if (steps->size() == kMaxPatternSteps) {
      *error = "more than " + std::to_string(kMaxPatternSteps) + " steps";
      return false;
    }
    Step step;
    if (!parseToken(token, &step)) {
      *error = "step " + std::to_string(steps->size() + 1) + ": unknown token '" + std::string(token) + "'";
      return false;
    }
    steps->push_back(step);
  }
  if (steps->empty()) {
    *error = "pattern has no steps";
    return false;
  }
  return true;
}

}  // namespace music
