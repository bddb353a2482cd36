// Clips to notes; see sequencer.h.
#include "sequencer.h"

#include <cmath>

#include "pattern.h"

namespace music {
namespace {

constexpr int kMaxLayers = 8;
constexpr int kMaxUnison = 16;

// Folds two values into a seed, and the argument order matters. Each note gets
// mixSeed(mixSeed(clip index, step count k), chord position n), so its seed follows from where it
// sits and the same song renders the same way every time.
std::uint32_t mixSeed(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h | 1u;  // never zero: the noise generator needs a non-zero state
}

template <typename T>
int findByName(const std::vector<T>& items, const std::string& name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}

bool checkInstrument(const Instrument& instrument, std::string* error) {
  const int layers = static_cast<int>(instrument.layers.size());
  if (layers < 1 || layers > kMaxLayers) {
    *error = "instrument '" + instrument.name + "' needs 1 to " + std::to_string(kMaxLayers) + " layers";
    return false;
  }
  for (const Layer& layer : instrument.layers) {
    if (layer.unison < 1 || layer.unison > kMaxUnison) {
      *error = "instrument '" + instrument.name + "' has a layer with unison outside 1 to " + std::to_string(kMaxUnison);
      return false;
    }
  }
  return true;
}

bool checkClip(const Song& song, const Clip& clip, std::string* error) {
  // A clip must lie inside the song and have a strictly positive length.
  const bool timesOk = clip.start >= 0 && clip.end > clip.start && clip.end <= song.lengthSeconds;
  const bool tempoOk = clip.bpm > 0 && clip.bpm <= 1000 && clip.stepsPerBeat >= 1 && clip.stepsPerBeat <= 16;
  if (!timesOk || !tempoOk) {
    *error = "clip '" + clip.pattern + "' on '" + clip.instrument + "' at " + std::to_string(clip.start) +
             " s has bad times or tempo";
    return false;
  }
  return true;
}

// Steps a trigger at `index` is held for: itself plus the holds after it,
// never past the pattern's end.
std::size_t heldSteps(const std::vector<Step>& steps, std::size_t index) {
  // For a trigger followed by two holds and then a rest, index 0 gives 3.
  std::size_t end = index + 1;
  while (end < steps.size() && steps[end].kind == StepKind::Hold) ++end;
  return end - index;
}

bool notesOfClip(const Clip& clip, std::size_t clipIndex, const std::vector<Step>& steps, std::vector<Note>* notes,
                 std::string* error) {
  // For example, 120 BPM at 4 steps a beat gives 60 / 480 = 0.125 s a step.
  const double stepSeconds = 60.0 / (clip.bpm * clip.stepsPerBeat);
  const std::int64_t clipEnd = secondsToSample(clip.end);
  const std::size_t count = steps.size();
  // A looping clip repeats the pattern until a step would start at or after the clip's end. A
  // non-looping clip stops after one pass or at the clip's end, whichever comes first.
  for (std::size_t k = 0;; ++k) {
    if (!clip.loop && k == count) break;
    // Each start is computed from k rather than accumulated, so rounding cannot drift over a long
    // loop.
    const double startSeconds = clip.start + static_cast<double>(k) * stepSeconds;
    const std::int64_t start = secondsToSample(startSeconds);
    if (start >= clipEnd) break;
    const std::size_t index = k % count;
    const Step& step = steps[index];
    // Rests and holds make no note but still use up their step of time.
    if (step.kind != StepKind::Trigger) continue;
    const std::size_t held = heldSteps(steps, index);
    // In a non-looping clip, a last trigger held to the pattern's end sustains to the clip's end.
    // For example, a trigger plus one hold over 40–50 s at the default tempo gives one 10 s note
    // instead of 0.25 s. A trigger held for only its own step keeps that one step.
    const bool sustainToEnd = !clip.loop && index + held == count && held > 1;
    std::int64_t end = sustainToEnd ? clipEnd : secondsToSample(startSeconds + static_cast<double>(held) * stepSeconds);
    // Notes never run past the clip's end, even in the middle of a hold.
    if (end > clipEnd) end = clipEnd;
    for (int n = 0; n < step.noteCount; ++n) {
      const int midi = step.notes[n] + clip.transpose;
      if (midi < 0 || midi > 127) {
        *error = "clip '" + clip.pattern + "' transposes a note out of range";
        return false;
      }
      Note note;
      note.start = start;
      // A note is at least one sample long, so no note has zero or negative length.
      note.length = end > start ? end - start : 1;
      note.midi = static_cast<float>(midi);
      note.velocity = step.velocity;
      note.seed = mixSeed(mixSeed(static_cast<std::uint32_t>(clipIndex), static_cast<std::uint32_t>(k)),
                          static_cast<std::uint32_t>(n));
      notes->push_back(note);
    }
  }
  return true;
}

}  // namespace

// Rounds to the nearest sample, so 68.5 s gives 3020850.
std::int64_t secondsToSample(double seconds) { return std::llround(seconds * kSampleRate); }

bool sequenceSong(const Song& song, std::vector<ClipNotes>* out, std::string* error) {
  // On failure, out keeps the entries of the clips that passed before the failing one.
  out->clear();
  // Written as a negated test so that NaN also fails.
  if (!(song.lengthSeconds > 0 && song.lengthSeconds <= kMaxSongSeconds)) {
    *error = "song length must lie in (0, " + std::to_string(kMaxSongSeconds) + "] seconds";
    return false;
  }
  for (const Instrument& instrument : song.instruments)
    if (!checkInstrument(instrument, error)) return false;
  std::vector<std::vector<Step>> parsed(song.patterns.size());
  for (std::size_t i = 0; i < song.patterns.size(); ++i) {
    const std::string& text = song.patterns[i].steps;
    if (!parsePattern(text.data(), text.size(), &parsed[i], error)) {
      *error = "pattern '" + song.patterns[i].name + "': " + *error;
      return false;
    }
  }
  for (std::size_t c = 0; c < song.clips.size(); ++c) {
    const Clip& clip = song.clips[c];
    const int instrument = findByName(song.instruments, clip.instrument);
    const int pattern = findByName(song.patterns, clip.pattern);
    if (instrument < 0 || pattern < 0) {
      *error = "clip at " + std::to_string(clip.start) + " s names an unknown instrument '" + clip.instrument +
               "' or pattern '" + clip.pattern + "'";
      return false;
    }
    if (!checkClip(song, clip, error)) return false;
    ClipNotes entry;
    entry.clip = c;
    entry.instrument = static_cast<std::size_t>(instrument);
    // Passes c, the clip's position in song.clips, so each note's seed is tied to that position.
    if (!notesOfClip(clip, c, parsed[static_cast<std::size_t>(pattern)], &entry.notes, error)) return false;
    out->push_back(std::move(entry));
  }
  return true;
}

}  // namespace music
