// The data a piece of music is written in: instruments built from synthesiser
// layers, step patterns as text, and clips that place a pattern on the show's
// clock in seconds. Plain data with no dependencies; sequencer.h turns it into
// notes and renderer.h into sound.
#pragma once

#include <string>
#include <vector>

namespace music {

enum class Source { Sine, Saw, Square, Triangle, Noise, Metal, Crackle };
enum class FilterMode { None, LowPass, BandPass, HighPass };
enum class Bus { Main, Film };

// Attack is a linear rise in seconds; decay and release are exponential time
// constants in seconds, so a sound has faded by 60 dB after about 7 of them.
struct Envelope {
  float attack = 0.002f;
  float decay = 0.2f;
  float sustain = 1.0f;
  float release = 0.1f;
};

// One synthesiser voice: oscillators, filter and envelopes. An instrument
// sounds several layers at once (a kick's body and its click, say).
struct Layer {
  Source source = Source::Saw;
  int unison = 1;               // detuned copies of the oscillator
  float detuneCents = 0;        // spread of the copies, lowest to highest
  float stereoSpread = 0;       // 0 all centred … 1 copies spread hard left to right
  float semitones = 0;          // offset from the note
  float fixedHz = 0;            // non-zero: ignore the note's pitch (drums)
  float pitchDrop = 0;          // semitones above the target at the onset
  float pitchDropTime = 0.03f;  // time constant of that fall
  float fmRatio = 0;            // non-zero: a sine modulator at this ratio phase-modulates a sine carrier
  float fmIndex = 0;
  float fmDecay = 0.3f;         // time constant of the modulation's fade
  float crackleRate = 0;        // clicks per second of a Crackle source
  Envelope amp{};
  FilterMode filter = FilterMode::None;
  float cutoffHz = 20000;
  float resonance = 0.707f;     // filter Q
  float filterEnvOctaves = 0;   // cutoff raised this much at the onset ...
  float filterEnvTime = 0.1f;   // ... falling back with this time constant
  float toneOctaves = 0;        // how far a clip's tone 0 lowers the cutoff
  float highPassHz = 0;         // keeps the low band for the kick and the bass
  float vibratoCents = 0;
  float vibratoHz = 5;
  float vibratoDelay = 0;       // seconds before the vibrato has fully come in
  float wowCents = 0;           // slow pitch drift shared by every voice, as on a worn record
  float drive = 0;              // soft saturation, 0 = clean
  float gain = 1;
  float pan = 0;                // -1 left … 1 right
};

struct Instrument {
  std::string name;
  std::vector<Layer> layers;
  float gain = 1;
  Bus bus = Bus::Main;
  float reverbSend = 0;
  float delaySend = 0;
  float duck = 0;               // depth of the kick's side-chain on this instrument, 0 … 1
  bool drivesDuck = false;      // its notes are the side-chain's trigger
};

// Steps as text, one token per step separated by spaces; see pattern.h.
struct Pattern {
  std::string name;
  std::string steps;
};

// A pattern placed on the clock. Steps start at `start` and repeat (when
// `loop`) until `end`; no note starts at or after `end`. Level and tone move
// linearly from their `From` to their `To` value across the clip.
struct Clip {
  std::string instrument;
  std::string pattern;
  double start = 0;
  double end = 0;
  double bpm = 120;
  int stepsPerBeat = 4;
  int transpose = 0;
  bool loop = true;             // without a loop, a note held at the pattern's end lasts to `end`
  float levelFrom = 1, levelTo = 1;
  float toneFrom = 1, toneTo = 1;
};

// The film bus is a mono gramophone: band-limited and saturated. It can stop
// like a braked record: slowing from `start` to a halt at `stop`, then silent
// until `resume`.
struct RecordBrake {
  double start = 0;
  double stop = 0;
  double resume = 0;
};

struct Song {
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<Clip> clips;
  double lengthSeconds = 0;
  RecordBrake brake;
  double fadeOutStart = 0;      // the master fades to silence between these
  double fadeOutEnd = 0;
  double delaySeconds = 0.375;  // ping-pong delay time
  float delayFeedback = 0.4f;
  float reverbRoom = 0.85f;     // 0 … 1, the tail's length
  float reverbDamping = 0.35f;  // 0 … 1, how fast the tail darkens
  std::vector<double> cues;     // section starts, marked in the preview
};

}  // namespace music
