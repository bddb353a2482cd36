// The soundtrack, written against the show's timeline (seconds):
//     0 – 37    old-film opening: a waltz in D minor at 90 BPM on a worn record
//    37 – 40    the record is braked to a halt; one deep hit, then silence
//    40 – 68.5  build-up at 120 BPM: pads, bells, arpeggio, hats, bass, roll, riser
//  68.5 – 123.5 the beat: a kick on every pulse of the picture (each second),
//               restrained to 88.5, then fuller with the downbeat accented
// 123.5 – 144.5 breakdown, the kick still on every pulse
// 144.5 – 180   climax a tone higher, in E minor; crashes on the white flashes
//   180 – 189   rapid cuts: three one-bar bursts, then four hits 750 ms apart
//   189 – 200   ending: the final chord and the record's tune, fading out
// Patterns are written in D minor (E minor for the cuts and the ending) and
// transposed per clip; see pattern.h for the step notation.
#include "soundtrack.h"

namespace music {
namespace {

// At 90 BPM and two steps a beat, each step lasts 60 / 180 = 1/3 s. A six-step bar of the waltz
// patterns therefore takes 2 s, and the 48-step waltz_melody takes 16 s.
constexpr double kWaltz = 90;   // the opening, three beats of 2/3 s to a bar
// At 120 BPM a beat is 0.5 s, and with the default four steps a beat a step is 0.125 s. A 16-step
// drum bar is therefore 2 s, and kick_pulse's two triggers fall one second apart.
constexpr double kBeat = 120;   // everything from 40 s on
// Only the music box, fiddle, strings, piano and tuba layers set wowCents to this. The brush and
// crackle have none, and no main-bus layer uses it.
constexpr float kWow = 9;       // cents of record-speed drift on the film bus

// Clips name instruments by string, and sequenceSong resolves each name to the first instrument
// that carries it, so every name here must be unique and must match the arrangement's spelling.
std::vector<Instrument> instruments() {
  // The kick comes first. Its sine starts 19 semitones above 50 Hz (about 150 Hz) and falls with a
  // 12 ms constant; zero sustain lets the 0.2 s decay end it, and a high-passed noise layer with
  // an 8 ms decay adds the click. It is the only instrument with drivesDuck, so the side-chain
  // follows kick notes alone. The sub (depth 1), bass (0.5), pad (0.4) and arp (0.25) dip under
  // it, and with a kick every second the 0.6 s duck is over before the next one.
  std::vector<Instrument> list;

  // ---- drums -------------------------------------------------------------
  list.push_back({.name = "kick",
                  .layers = {{.source = Source::Sine, .fixedHz = 50, .pitchDrop = 19, .pitchDropTime = 0.012f,
                              .amp = {0.0005f, 0.2f, 0, 0.05f}, .drive = 0.25f},
                             {.source = Source::Noise, .amp = {0.0002f, 0.008f, 0, 0.005f},
                              .filter = FilterMode::HighPass, .cutoffHz = 2500, .gain = 0.35f}},
                  .gain = 1.0f,
                  .drivesDuck = true});
  // The snare body is a sine starting 7 semitones above 185 Hz (about 277 Hz) and falling to 185
  // Hz, with everything below 140 Hz cut. The high-passed noise layer decays more slowly (0.11 s
  // against 0.07 s) and is spread slightly in stereo.
  list.push_back({.name = "snare",
                  .layers = {{.source = Source::Sine, .fixedHz = 185, .pitchDrop = 7, .pitchDropTime = 0.015f,
                              .amp = {0.0005f, 0.07f, 0, 0.03f}, .highPassHz = 140, .gain = 0.8f},
                             {.source = Source::Noise, .stereoSpread = 0.2f, .amp = {0.0005f, 0.11f, 0, 0.05f},
                              .filter = FilterMode::HighPass, .cutoffHz = 1400, .gain = 0.9f}},
                  .gain = 0.5f,
                  .reverbSend = 0.18f});
  // The closed hat is a Metal source at a fixed 320 Hz, high-passed at 7.5 kHz, plus a noise layer
  // panned slightly right. Decays of 30–35 ms keep each hit shorter than the 0.125 s sixteenth
  // steps it plays on.
  list.push_back({.name = "hat",
                  .layers = {{.source = Source::Metal, .fixedHz = 320, .amp = {0.0003f, 0.035f, 0, 0.02f},
                              .filter = FilterMode::HighPass, .cutoffHz = 7500, .resonance = 0.9f},
                             {.source = Source::Noise, .amp = {0.0003f, 0.03f, 0, 0.02f},
                              .filter = FilterMode::HighPass, .cutoffHz = 9000, .gain = 0.5f, .pan = 0.25f}},
                  .gain = 0.22f});
  // Built like the hat but with decays of about 0.2 s, and both layers panned slightly left.
  list.push_back({.name = "openhat",
                  .layers = {{.source = Source::Metal, .fixedHz = 320, .amp = {0.0005f, 0.22f, 0, 0.08f},
                              .filter = FilterMode::HighPass, .cutoffHz = 7000, .resonance = 0.9f, .pan = -0.2f},
                             {.source = Source::Noise, .amp = {0.0005f, 0.18f, 0, 0.08f},
                              .filter = FilterMode::HighPass, .cutoffHz = 8500, .gain = 0.5f, .pan = -0.2f}},
                  .gain = 0.16f,
                  .reverbSend = 0.1f});
  // The crash has long decays of 0.9 s and 1.1 s with zero sustain. At about seven time constants
  // to fall 60 dB, one trigger rings for roughly 6 to 8 s, about the 8 s gap between triggers of
  // crash_4bars at one step a beat.
  list.push_back({.name = "crash",
                  .layers = {{.source = Source::Metal, .fixedHz = 410, .amp = {0.0005f, 0.9f, 0, 0.5f},
                              .filter = FilterMode::HighPass, .cutoffHz = 5000},
                             {.source = Source::Noise, .stereoSpread = 0.6f, .amp = {0.0005f, 1.1f, 0, 0.5f},
                              .filter = FilterMode::HighPass, .cutoffHz = 6000}},
                  .gain = 0.26f,
                  .reverbSend = 0.25f});
  // The reverse cymbal has a 1.9 s linear attack and full sustain. In a 2 s hold clip, such as 163
  // to 165 s, it swells almost to the clip's end, and its 40 ms release ends it as the crash clip
  // at 165 s begins.
  list.push_back({.name = "revcymbal",
                  .layers = {{.source = Source::Noise, .stereoSpread = 0.7f, .amp = {1.9f, 10, 1, 0.04f},
                              .filter = FilterMode::HighPass, .cutoffHz = 3000}},
                  .gain = 0.2f,
                  .reverbSend = 0.1f});
  // The deep hit starts two octaves above 36 Hz (144 Hz) and falls with a 90 ms constant. It is
  // heavily driven, with half its level sent to the reverb, and a low-passed noise layer adds
  // body. It is on the main bus, so the record brake that silences the film bus from 37 s does not
  // touch it.
  list.push_back({.name = "boom",
                  .layers = {{.source = Source::Sine, .fixedHz = 36, .pitchDrop = 24, .pitchDropTime = 0.09f,
                              .amp = {0.0005f, 0.7f, 0, 0.3f}, .drive = 0.6f},
                             {.source = Source::Noise, .amp = {0.0005f, 0.25f, 0, 0.1f},
                              .filter = FilterMode::LowPass, .cutoffHz = 900, .gain = 0.4f}},
                  .gain = 0.7f,
                  .reverbSend = 0.5f});

  // ---- bass and harmony --------------------------------------------------
  list.push_back({.name = "sub",
                  .layers = {{.source = Source::Sine, .amp = {0.006f, 0.5f, 0.85f, 0.08f}, .drive = 0.1f}},
                  .gain = 0.4f,
                  .duck = 1.0f});
  // The bass is two detuned saws through a resonant 320 Hz low-pass that opens 2.6 octaves (to
  // about 1940 Hz) at each onset and falls back with a 90 ms constant; toneOctaves 2 lets a clip's
  // tone ramp close it further. Its 110 Hz high-pass leaves the lowest band to the sub above, a
  // plain sine that ducks fully under the kick.
  list.push_back({.name = "bass",
                  .layers = {{.source = Source::Saw, .unison = 2, .detuneCents = 10, .amp = {0.002f, 0.2f, 0.45f, 0.05f},
                              .filter = FilterMode::LowPass, .cutoffHz = 320, .resonance = 1.1f,
                              .filterEnvOctaves = 2.6f, .filterEnvTime = 0.09f, .toneOctaves = 2,
                              .highPassHz = 110, .drive = 0.35f}},
                  .gain = 0.32f,
                  .duck = 0.5f});
  // The pad is five saws spread over 18 cents and 80% of the stereo width, with a 0.5 s attack and
  // a 1 s release. With toneOctaves 3.5, tone 0 would put the 2400 Hz cutoff 3.5 octaves lower,
  // near 212 Hz, so the build-up's tone ramp from 0.1 to 0.75 sweeps the cutoff upward.
  list.push_back({.name = "pad",
                  .layers = {{.source = Source::Saw, .unison = 5, .detuneCents = 18, .stereoSpread = 0.8f,
                              .amp = {0.5f, 1.2f, 0.8f, 1.0f}, .filter = FilterMode::LowPass, .cutoffHz = 2400,
                              .resonance = 0.6f, .toneOctaves = 3.5f, .highPassHz = 170}},
                  .gain = 0.12f,
                  .reverbSend = 0.35f,
                  .duck = 0.4f});
  // The stab plays only in the rapid cuts and the four hits, on chord tokens such as E3+B3+E4. Its
  // 0.4 sustain holds through hold steps, and among the instruments of that section it alone sends
  // to the delay.
  list.push_back({.name = "stab",
                  .layers = {{.source = Source::Saw, .unison = 3, .detuneCents = 14, .stereoSpread = 0.6f,
                              .amp = {0.002f, 0.25f, 0.4f, 0.15f}, .filter = FilterMode::LowPass, .cutoffHz = 1800,
                              .filterEnvOctaves = 1.5f, .filterEnvTime = 0.12f, .highPassHz = 150}},
                  .gain = 0.16f,
                  .reverbSend = 0.3f,
                  .delaySend = 0.15f});

  // ---- melody ------------------------------------------------------------
  list.push_back({.name = "lead",
                  .layers = {{.source = Source::Saw, .unison = 3, .detuneCents = 12, .stereoSpread = 0.35f,
                              .amp = {0.008f, 0.5f, 0.75f, 0.22f}, .filter = FilterMode::LowPass, .cutoffHz = 2600,
                              .resonance = 0.9f, .filterEnvOctaves = 1.2f, .filterEnvTime = 0.25f,
                              .highPassHz = 200, .vibratoCents = 14, .vibratoHz = 5.3f, .vibratoDelay = 0.35f},
                             {.source = Source::Triangle, .semitones = -12, .amp = {0.008f, 0.5f, 0.75f, 0.22f},
                              .highPassHz = 200, .vibratoCents = 14, .vibratoHz = 5.3f, .vibratoDelay = 0.35f,
                              .gain = 0.4f}},
                  .gain = 0.16f,
                  .reverbSend = 0.25f,
                  .delaySend = 0.25f});
  // The arp is two square waves through a resonant 900 Hz low-pass that jumps 2.5 octaves at each
  // onset and falls back in 70 ms; zero sustain makes each 0.125 s step a pluck. Its delay send of
  // 0.35 is the highest of any instrument, and the song's 0.375 s delay equals three of its steps,
  // so the echoes land on the sixteenth grid.
  list.push_back({.name = "arp",
                  .layers = {{.source = Source::Square, .unison = 2, .detuneCents = 8, .stereoSpread = 0.5f,
                              .amp = {0.001f, 0.15f, 0, 0.08f}, .filter = FilterMode::LowPass, .cutoffHz = 900,
                              .resonance = 1.3f, .filterEnvOctaves = 2.5f, .filterEnvTime = 0.07f,
                              .toneOctaves = 2.5f, .highPassHz = 220}},
                  .gain = 0.14f,
                  .reverbSend = 0.15f,
                  .delaySend = 0.35f,
                  .duck = 0.25f});
  // The bell is an FM sine with the modulator at 3.5 times the carrier. The modulation fades with
  // a 0.4 s constant, so the onset is brighter than the tail. It plays the bell patterns, and
  // lead_theme 12 or 14 semitones up.
  list.push_back({.name = "bell",
                  .layers = {{.source = Source::Sine, .fmRatio = 3.5f, .fmIndex = 2.2f, .fmDecay = 0.4f,
                              .amp = {0.001f, 0.9f, 0, 0.6f}, .highPassHz = 300, .pan = 0.2f}},
                  .gain = 0.12f,
                  .reverbSend = 0.45f,
                  .delaySend = 0.25f});
  // The riser is band-passed noise at 7 kHz that holds at full sustain through a hold clip. With
  // toneOctaves 5.5, tone 0 puts the band near 155 Hz, so a clip whose tone ramps from 0 to 1, as
  // at 60.5–68 s, sweeps it upward over the clip.
  list.push_back({.name = "riser",
                  .layers = {{.source = Source::Noise, .stereoSpread = 0.6f, .amp = {0.05f, 10, 1, 0.05f},
                              .filter = FilterMode::BandPass, .cutoffHz = 7000, .resonance = 1.6f,
                              .toneOctaves = 5.5f}},
                  .gain = 0.18f,
                  .reverbSend = 0.3f});

  // ---- the old record (film bus) -------------------------------------------
  list.push_back({.name = "musicbox",
                  .layers = {{.source = Source::Sine, .fmRatio = 3, .fmIndex = 1.3f, .fmDecay = 0.15f,
                              .amp = {0.001f, 0.7f, 0, 0.5f}, .wowCents = kWow}},
                  .gain = 0.25f,
                  .bus = Bus::Film});
  // With the music box above, the film-bus instruments start here. They are summed apart from the
  // main mix, and addFilmBus applies the song's RecordBrake to them. The fiddle's 22-cent vibrato
  // comes in over the first 0.3 s of each note, on top of the shared wow.
  list.push_back({.name = "fiddle",
                  .layers = {{.source = Source::Saw, .unison = 2, .detuneCents = 6, .amp = {0.07f, 0.6f, 0.8f, 0.2f},
                              .filter = FilterMode::LowPass, .cutoffHz = 2600, .resonance = 0.8f,
                              .vibratoCents = 22, .vibratoHz = 5.6f, .vibratoDelay = 0.3f, .wowCents = kWow}},
                  .gain = 0.22f,
                  .bus = Bus::Film});
  // The strings are three saws with a 0.3 s attack and 0.8 sustain, playing waltz_strings, whose
  // notes are held for whole 2 s bars.
  list.push_back({.name = "strings",
                  .layers = {{.source = Source::Saw, .unison = 3, .detuneCents = 12, .amp = {0.3f, 1.0f, 0.8f, 0.5f},
                              .filter = FilterMode::LowPass, .cutoffHz = 1500, .vibratoCents = 12,
                              .wowCents = kWow}},
                  .gain = 0.12f,
                  .bus = Bus::Film});
  // The piano is an FM sine at ratio 1 whose modulation fades in 0.12 s. Zero sustain and a 0.35 s
  // decay keep the chords of waltz_chords, struck on the second and third beats of each bar,
  // short.
  list.push_back({.name = "piano",
                  .layers = {{.source = Source::Sine, .fmRatio = 1, .fmIndex = 1.8f, .fmDecay = 0.12f,
                              .amp = {0.001f, 0.35f, 0, 0.2f}, .wowCents = kWow}},
                  .gain = 0.12f,
                  .bus = Bus::Film});
  // The tuba is one saw low-passed at 600 Hz that opens an octave, to 1200 Hz, at each onset.
  // waltz_bass gives it the first beat of each bar.
  list.push_back({.name = "tuba",
                  .layers = {{.source = Source::Saw, .amp = {0.02f, 0.4f, 0.6f, 0.1f}, .filter = FilterMode::LowPass,
                              .cutoffHz = 600, .resonance = 0.9f, .filterEnvOctaves = 1, .filterEnvTime = 0.08f,
                              .wowCents = kWow}},
                  .gain = 0.3f,
                  .bus = Bus::Film});
  // The brush is band-passed noise around 3.5 kHz with a 90 ms decay. It sits on the film bus but
  // sets no wowCents.
  list.push_back({.name = "brush",
                  .layers = {{.source = Source::Noise, .amp = {0.004f, 0.09f, 0, 0.05f},
                              .filter = FilterMode::BandPass, .cutoffHz = 3500, .resonance = 0.6f}},
                  .gain = 0.25f,
                  .bus = Bus::Film});
  // The crackle gives 22 clicks a second under a 0.3 s fade-in and full sustain, so a hold clip
  // keeps it running for the clip's whole length. It plays from 0 to 37 s at level 0.4, and from
  // 189.5 to 200 s rising from 0.2 to 0.9.
  list.push_back({.name = "crackle",
                  .layers = {{.source = Source::Crackle, .crackleRate = 22, .amp = {0.3f, 10, 1, 0.05f}}},
                  .gain = 0.8f,
                  .bus = Bus::Film});
  // The order of this list only sets the index stored in ClipNotes.instrument; clips find their
  // instrument by name.
  return list;
}

// sequenceSong parses every pattern each time it runs, even those no clip uses, and one bad text
// stops the whole song. At four steps a beat a step is 0.125 s, so 16 steps make a 2 s bar. The
// pad and sub patterns, played at one step a beat, stretch each 4-step chord to 2 s, matching the
// 16 steps per chord of bass_minor and arp_minor. A hold at the end of a non-looping pattern makes
// the last note last to the clip's end, which hold, lead_peak and end_chord rely on.
std::vector<Pattern> patterns() {
  return {
      // ---- shared ----------------------------------------------------------
      {"hit", "x"},
      {"hold", "x -"},  // one note held for a whole clip that does not loop

      // ---- the waltz (6 eighths to a bar) ----------------------------------
      {"box_intro", ". . A5 - D6 - | F6 - - - E6 - | D6 - - - - -"},
      {"waltz_melody",
       "A4 - D5 - F5 - | E5 - - - D5 - | D5 - G5 - Bb5 - | A5 - - - G5 - | "
       "F5 - E5 - D5 - | D5 - F5 - Bb4 - | G4 - Bb4 - C#5 - | D5 - - - - -"},
      {"waltz_strings",
       "F4 - - - - - | E4 - - - - - | D4 - - - - - | E4 - - - - - | "
       "F4 - - - - - | F4 - - - - - | D4 - - - E4 - | F4 - - - - -"},
      {"waltz_bass",
       "D3 - . . . . | A2 - . . . . | G2 - . . . . | A2 - . . . . | "
       "D3 - . . . . | Bb2 - . . . . | G2 - . . A2 - | D3 - . . . ."},
      {"waltz_chords",
       ". . D4+F4+A4 . D4+F4+A4 . | . . C#4+E4+A4 . C#4+E4+A4 . | . . D4+G4+Bb4 . D4+G4+Bb4 . | "
       ". . C#4+E4+G4 . C#4+E4+A4 . | . . D4+F4+A4 . D4+F4+A4 . | . . D4+F4+Bb4 . D4+F4+Bb4 . | "
       ". . D4+G4+Bb4 . C#4+E4+G4 . | . . D4+F4+A4 . . ."},
      {"waltz_brush", "x . o . o ."},

      // ---- 120 BPM, one chord a bar: Dm Bb F C -----------------------------
      {"pad_minor", "D3+A3+D4+F4 - - - | Bb2+F3+D4+F4 - - - | F3+A3+C4+F4 - - - | C3+G3+C4+E4 - - -"},
      {"sub_minor", "D2 - - - | Bb1 - - - | F2 - - - | C2 - - -"},
      {"bass_minor",
       "D3 . D3 D4 . D3 . D3 D3 . D3 D4 . D3 C4 D3 | Bb2 . Bb2 Bb3 . Bb2 . Bb2 Bb2 . Bb2 Bb3 . Bb2 A3 Bb2 | "
       "F3 . F3 F4 . F3 . F3 F3 . F3 F4 . F3 E4 F3 | C3 . C3 C4 . C3 . C3 C3 . C3 C4 . C3 Bb3 C3"},
      {"arp_minor",
       "D4 F4 A4 D5 F5 D5 A4 F4 D4 F4 A4 D5 F5 D5 A4 F4 | D4 F4 Bb4 D5 F5 D5 Bb4 F4 D4 F4 Bb4 D5 F5 D5 Bb4 F4 | "
       "C4 F4 A4 C5 F5 C5 A4 F4 C4 F4 A4 C5 F5 C5 A4 F4 | C4 E4 G4 C5 E5 C5 G4 E4 C4 E4 G4 C5 E5 C5 G4 E4"},
      {"bell_minor", "A5 . F5 . D6 . . . | F5 . D5 . Bb5 . . . | C6 . A5 . F5 . . . | G5 . E5 . C6 . . ."},
      {"lead_theme",
       "D5 - - - A4 - D5 E5 | F5 - - - D5 - C5 D5 | C5 - - - F5 - A5 - | G5 - - - - - E5 - | "
       "F5 - - - E5 - D5 E5 | F5 - G5 - A5 - - - | C6 - A5 - G5 - F5 - | E5 - - - - - . ."},
      {"lead_peak", "D6 - - - - -"},

      // ---- drums at 120 BPM (16 sixteenths to a bar) ------------------------
      {"kick_pulse", "x . . . . . . . x . . . . . . ."},
      {"kick_accent", "X . . . . . . . x . . . . . . ."},
      {"kick_strong", "X . . . . . . . X . . . . . . ."},
      {"backbeat", ". . . . x . . . . . . . x . . ."},
      {"backbeat_ghost", ". . . . x . . o . . . . x . o ."},
      {"snare_fill", ". . . . x . . . x . x . x x X X"},
      {"roll", "x . x . x . x . x . x . x . x . | x x x x x x x x x x x x x x x x"},
      {"offbeats", ". . x . . . x . . . x . . . x ."},
      {"sixteenths", "x o x o x o x o x o x o x o x o"},
      {"crash_4bars", "x . . . . . . . . . . . . . . ."},  // one beat a step

      // ---- breakdown: Bb F Gm Dm Bb F Gm A Bb B ----------------------------
      {"pad_breakdown",
       "Bb2+F3+Bb3+D4 - - - | F3+A3+C4+F4 - - - | G3+Bb3+D4+G4 - - - | D3+A3+D4+F4 - - - | "
       "Bb2+F3+Bb3+D4 - - - | F3+A3+C4+F4 - - - | G3+Bb3+D4+G4 - - - | A2+E3+A3+C#4 - - - | "
       "Bb2+F3+Bb3+D4 - - - | B2+F#3+B3+D#4 - - -"},
      {"sub_breakdown",
       "Bb1 - - - | F2 - - - | G1 - - - | D2 - - - | Bb1 - - - | F2 - - - | G1 - - - | A1 - - - | "
       "Bb1 - - - | B1 - - -"},
      {"bell_breakdown", "D6 . Bb5 . F5 . . . | C6 . A5 . F5 . . . | D6 . Bb5 . G5 . . . | A5 . F5 . D5 . . ."},
      {"lead_breakdown",
       "D5 - - - - - Bb4 - | A4 - - - - - - - | D5 - - - F5 - - - | C5 - - - A4 - - - | "
       "G5 - - - F5 - D5 - | E5 - - - C#5 - - - | D5 - - - F5 - Bb5 - | A#5 - - - - - B5 -"},

      // ---- rapid cuts, in E ------------------------------------------------
      {"cut_kick", "X . . . . . x . X . . . . . . ."},
      {"cut_snare", ". . . . x . . . . . . . x x . ."},
      {"cut_hats", "x x x x x x x x x x x x x x . ."},
      {"cut_power", "E3+B3+E4 - . . . . E3+B3+E4 - . . E3+B3+E4 - - - . ."},
      {"cut_bass", "E3 . E3 . E4 . E3 . E3 . E3 . E4 - . ."},
      {"cut_sub", "E2 - - - - - - - - - - - - - . ."},
      {"hits_pulse", "X . . X . . X . . X . ."},  // eighths: a hit every 750 ms
      {"hits_stab", "C4+E4+G4 - . D4+F#4+A4 - . E4+G4+B4 - . B3+D#4+F#4 - ."},
      {"hits_sub", "C2 - . D2 - . E2 - . B1 - ."},

      // ---- ending ------------------------------------------------------------
      {"end_chord", "E3+B3+E4+G4+B4 -"},
      {"end_root", "E2 -"},
  };
}

// Each clip's position in this list feeds its notes' seeds, so inserting or moving a clip changes
// the seeds of every later clip. Each clip needs 0 ≤ start < end ≤ lengthSeconds. Some worked
// timings: the fiddle's waltz_melody is 48 steps of 1/3 s, exactly the 16 s from 6 to 22.
// lead_theme at two steps a beat is 64 × 0.25 s = 16 s, so 88.5–120.5 plays it twice. hits_pulse
// at 0.25 s steps triggers every third step, at 186, 186.75, 187.5 and 188.25 s.
std::vector<Clip> arrangement() {
  return {
      // ---- 0 – 37: the old record --------------------------------------------
      {.instrument = "crackle", .pattern = "hold", .start = 0, .end = 37, .loop = false, .levelFrom = 0.4f},
      {.instrument = "musicbox", .pattern = "box_intro", .start = 0, .end = 6, .bpm = kWaltz, .stepsPerBeat = 2, .loop = false},
      {.instrument = "fiddle", .pattern = "waltz_melody", .start = 6, .end = 22, .bpm = kWaltz, .stepsPerBeat = 2},
      {.instrument = "tuba", .pattern = "waltz_bass", .start = 6, .end = 37, .bpm = kWaltz, .stepsPerBeat = 2},
      {.instrument = "piano", .pattern = "waltz_chords", .start = 6, .end = 37, .bpm = kWaltz, .stepsPerBeat = 2},
      {.instrument = "brush", .pattern = "waltz_brush", .start = 6, .end = 37, .bpm = kWaltz, .stepsPerBeat = 2},
      {.instrument = "musicbox", .pattern = "waltz_melody", .start = 22, .end = 37, .bpm = kWaltz, .stepsPerBeat = 2, .transpose = 12},
      {.instrument = "strings", .pattern = "waltz_strings", .start = 22, .end = 37, .bpm = kWaltz, .stepsPerBeat = 2},

      // ---- 37: STOP ------------------------------------------------------------
      {.instrument = "boom", .pattern = "hit", .start = 37, .end = 37.5},

      // ---- 40 – 68.5: build-up -------------------------------------------------
      {.instrument = "riser", .pattern = "hold", .start = 40, .end = 50, .loop = false, .levelFrom = 0.15f, .levelTo = 0.4f, .toneFrom = 0.35f, .toneTo = 0.55f},
      {.instrument = "pad", .pattern = "pad_minor", .start = 40.5, .end = 68, .stepsPerBeat = 1, .levelFrom = 0.35f, .levelTo = 0.9f, .toneFrom = 0.1f, .toneTo = 0.75f},
      {.instrument = "bell", .pattern = "bell_minor", .start = 42.5, .end = 60.5, .stepsPerBeat = 2, .levelFrom = 0.6f, .levelTo = 0.9f},
      {.instrument = "arp", .pattern = "arp_minor", .start = 50.5, .end = 68, .levelFrom = 0.4f, .levelTo = 0.85f, .toneFrom = 0.15f, .toneTo = 0.9f},
      {.instrument = "hat", .pattern = "offbeats", .start = 56.5, .end = 68, .levelFrom = 0.4f, .levelTo = 0.8f},
      {.instrument = "bass", .pattern = "bass_minor", .start = 60.5, .end = 68, .toneFrom = 0.2f, .toneTo = 0.8f},
      {.instrument = "riser", .pattern = "hold", .start = 60.5, .end = 68, .loop = false, .levelFrom = 0.2f, .toneFrom = 0, .toneTo = 1},
      {.instrument = "snare", .pattern = "roll", .start = 64.5, .end = 68, .loop = false, .levelFrom = 0.3f},

      // ---- 68.5 – 88.5: the beat, restrained -----------------------------------
      {.instrument = "crash", .pattern = "hit", .start = 68.5, .end = 69},
      {.instrument = "kick", .pattern = "kick_pulse", .start = 68.5, .end = 88.5},
      {.instrument = "hat", .pattern = "offbeats", .start = 68.5, .end = 88.5, .levelFrom = 0.8f, .levelTo = 0.8f},
      {.instrument = "sub", .pattern = "sub_minor", .start = 68.5, .end = 123.5, .stepsPerBeat = 1},
      {.instrument = "bass", .pattern = "bass_minor", .start = 68.5, .end = 88.5, .toneFrom = 0.45f, .toneTo = 0.8f},
      {.instrument = "pad", .pattern = "pad_minor", .start = 68.5, .end = 88.5, .stepsPerBeat = 1, .levelFrom = 0.6f, .levelTo = 0.6f, .toneFrom = 0.55f, .toneTo = 0.55f},
      {.instrument = "snare", .pattern = "backbeat", .start = 76.5, .end = 86.5, .levelFrom = 0.7f, .levelTo = 0.7f},
      {.instrument = "arp", .pattern = "arp_minor", .start = 76.5, .end = 88.5, .levelFrom = 0.55f, .levelTo = 0.55f, .toneFrom = 0.5f, .toneTo = 0.8f},
      {.instrument = "snare", .pattern = "snare_fill", .start = 86.5, .end = 88.5, .loop = false},
      {.instrument = "revcymbal", .pattern = "hold", .start = 86.5, .end = 88.5, .loop = false},

      // ---- 88.5 – 123.5: fuller, the downbeat (strong pulse) accented -------------
      {.instrument = "crash", .pattern = "crash_4bars", .start = 88.5, .end = 123.5, .stepsPerBeat = 1},
      {.instrument = "crash", .pattern = "hit", .start = 122.5, .end = 123},
      {.instrument = "kick", .pattern = "kick_accent", .start = 88.5, .end = 123.5},
      {.instrument = "snare", .pattern = "backbeat_ghost", .start = 88.5, .end = 123.5, .levelFrom = 0.85f, .levelTo = 0.85f},
      {.instrument = "hat", .pattern = "sixteenths", .start = 88.5, .end = 123.5, .levelFrom = 0.7f, .levelTo = 0.7f},
      {.instrument = "openhat", .pattern = "offbeats", .start = 104.5, .end = 123.5},
      {.instrument = "bass", .pattern = "bass_minor", .start = 88.5, .end = 123.5},
      {.instrument = "pad", .pattern = "pad_minor", .start = 88.5, .end = 123.5, .stepsPerBeat = 1, .levelFrom = 0.75f, .levelTo = 0.75f, .toneFrom = 0.85f, .toneTo = 0.85f},
      {.instrument = "lead", .pattern = "lead_theme", .start = 88.5, .end = 120.5, .stepsPerBeat = 2, .levelFrom = 0.9f, .levelTo = 0.9f},
      {.instrument = "bell", .pattern = "lead_theme", .start = 104.5, .end = 120.5, .stepsPerBeat = 2, .transpose = 12, .levelFrom = 0.5f, .levelTo = 0.5f},
      {.instrument = "arp", .pattern = "arp_minor", .start = 88.5, .end = 123.5, .levelFrom = 0.6f, .levelTo = 0.6f, .toneFrom = 0.9f, .toneTo = 0.9f},

      // ---- 123.5 – 144.5: breakdown, the kick keeps the pulse ----------------------
      {.instrument = "kick", .pattern = "kick_pulse", .start = 123.5, .end = 144.5, .levelFrom = 0.8f, .levelTo = 0.8f},
      {.instrument = "sub", .pattern = "sub_breakdown", .start = 123.5, .end = 144.5, .stepsPerBeat = 1, .loop = false, .levelFrom = 0.6f, .levelTo = 0.6f},
      {.instrument = "pad", .pattern = "pad_breakdown", .start = 123.5, .end = 144.5, .stepsPerBeat = 1, .loop = false, .levelFrom = 0.7f, .levelTo = 0.9f, .toneFrom = 0.4f, .toneTo = 0.9f},
      {.instrument = "bell", .pattern = "bell_breakdown", .start = 123.5, .end = 141.5, .stepsPerBeat = 2},
      {.instrument = "lead", .pattern = "lead_breakdown", .start = 127.5, .end = 143.5, .stepsPerBeat = 2, .loop = false, .levelFrom = 0.8f, .levelTo = 0.8f},
      {.instrument = "hat", .pattern = "offbeats", .start = 131.5, .end = 141.5, .levelFrom = 0.35f, .levelTo = 0.6f},
      {.instrument = "riser", .pattern = "hold", .start = 139.5, .end = 144.5, .loop = false, .levelFrom = 0.1f, .toneFrom = 0, .toneTo = 1},
      {.instrument = "snare", .pattern = "roll", .start = 141.5, .end = 144.5, .loop = false, .levelFrom = 0.2f},

      // ---- 144.5 – 180: climax in E minor; every pulse strong ----------------------
      {.instrument = "crash", .pattern = "crash_4bars", .start = 144.5, .end = 180, .stepsPerBeat = 1},
      {.instrument = "kick", .pattern = "kick_strong", .start = 144.5, .end = 180},
      {.instrument = "snare", .pattern = "backbeat_ghost", .start = 144.5, .end = 180},
      {.instrument = "hat", .pattern = "sixteenths", .start = 144.5, .end = 180, .levelFrom = 0.8f, .levelTo = 0.8f},
      {.instrument = "openhat", .pattern = "offbeats", .start = 144.5, .end = 180},
      {.instrument = "sub", .pattern = "sub_minor", .start = 144.5, .end = 180, .stepsPerBeat = 1, .transpose = 2},
      {.instrument = "bass", .pattern = "bass_minor", .start = 144.5, .end = 180, .transpose = 2},
      {.instrument = "pad", .pattern = "pad_minor", .start = 144.5, .end = 180, .stepsPerBeat = 1, .transpose = 2, .levelFrom = 0.85f, .levelTo = 0.85f},
      {.instrument = "lead", .pattern = "lead_theme", .start = 144.5, .end = 176.5, .stepsPerBeat = 2, .transpose = 2},
      {.instrument = "bell", .pattern = "lead_theme", .start = 160.5, .end = 176.5, .stepsPerBeat = 2, .transpose = 14, .levelFrom = 0.55f, .levelTo = 0.55f},
      {.instrument = "lead", .pattern = "lead_peak", .start = 176.5, .end = 179.75, .stepsPerBeat = 1, .transpose = 2, .loop = false},
      {.instrument = "arp", .pattern = "arp_minor", .start = 144.5, .end = 180, .transpose = 2, .levelFrom = 0.7f, .levelTo = 0.7f},
      // the three white flashes
      {.instrument = "revcymbal", .pattern = "hold", .start = 163, .end = 165, .loop = false},
      {.instrument = "crash", .pattern = "hit", .start = 165, .end = 165.5},
      {.instrument = "revcymbal", .pattern = "hold", .start = 168, .end = 170, .loop = false},
      {.instrument = "crash", .pattern = "hit", .start = 170, .end = 170.5},
      {.instrument = "revcymbal", .pattern = "hold", .start = 173, .end = 175, .loop = false},
      {.instrument = "crash", .pattern = "hit", .start = 175, .end = 175.5},

      // ---- 180 – 186: three 2-second cuts on E, C and D ----------------------------
      {.instrument = "kick", .pattern = "cut_kick", .start = 180, .end = 182, .loop = false},
      {.instrument = "snare", .pattern = "cut_snare", .start = 180, .end = 182, .loop = false},
      {.instrument = "hat", .pattern = "cut_hats", .start = 180, .end = 182, .loop = false},
      {.instrument = "stab", .pattern = "cut_power", .start = 180, .end = 182, .loop = false},
      {.instrument = "bass", .pattern = "cut_bass", .start = 180, .end = 182, .loop = false},
      {.instrument = "sub", .pattern = "cut_sub", .start = 180, .end = 182, .loop = false},
      {.instrument = "crash", .pattern = "hit", .start = 180, .end = 180.5},
      {.instrument = "kick", .pattern = "cut_kick", .start = 182, .end = 184, .loop = false},
      {.instrument = "snare", .pattern = "cut_snare", .start = 182, .end = 184, .loop = false},
      {.instrument = "hat", .pattern = "cut_hats", .start = 182, .end = 184, .loop = false},
      {.instrument = "stab", .pattern = "cut_power", .start = 182, .end = 184, .transpose = -4, .loop = false},
      {.instrument = "bass", .pattern = "cut_bass", .start = 182, .end = 184, .transpose = -4, .loop = false},
      {.instrument = "sub", .pattern = "cut_sub", .start = 182, .end = 184, .transpose = -4, .loop = false},
      {.instrument = "crash", .pattern = "hit", .start = 182, .end = 182.5},
      {.instrument = "kick", .pattern = "cut_kick", .start = 184, .end = 186, .loop = false},
      {.instrument = "snare", .pattern = "cut_snare", .start = 184, .end = 186, .loop = false},
      {.instrument = "hat", .pattern = "cut_hats", .start = 184, .end = 186, .loop = false},
      {.instrument = "stab", .pattern = "cut_power", .start = 184, .end = 186, .transpose = -2, .loop = false},
      {.instrument = "bass", .pattern = "cut_bass", .start = 184, .end = 186, .transpose = -2, .loop = false},
      {.instrument = "sub", .pattern = "cut_sub", .start = 184, .end = 186, .transpose = -2, .loop = false},
      {.instrument = "crash", .pattern = "hit", .start = 184, .end = 184.5},

      // ---- 186 – 189: four 750 ms hits, C D Em B -----------------------------------
      {.instrument = "kick", .pattern = "hits_pulse", .start = 186, .end = 189, .stepsPerBeat = 2, .loop = false},
      {.instrument = "crash", .pattern = "hits_pulse", .start = 186, .end = 189, .stepsPerBeat = 2, .loop = false},
      {.instrument = "stab", .pattern = "hits_stab", .start = 186, .end = 189, .stepsPerBeat = 2, .loop = false},
      {.instrument = "sub", .pattern = "hits_sub", .start = 186, .end = 189, .stepsPerBeat = 2, .loop = false},

      // ---- 189 – 200: the end --------------------------------------------------------
      {.instrument = "boom", .pattern = "hit", .start = 189, .end = 189.5},
      {.instrument = "crash", .pattern = "hit", .start = 189, .end = 189.5},
      {.instrument = "pad", .pattern = "end_chord", .start = 189, .end = 197, .stepsPerBeat = 1, .loop = false, .levelTo = 0.6f},
      {.instrument = "sub", .pattern = "end_root", .start = 189, .end = 194, .stepsPerBeat = 1, .loop = false},
      {.instrument = "crackle", .pattern = "hold", .start = 189.5, .end = 200, .loop = false, .levelFrom = 0.2f, .levelTo = 0.9f},
      {.instrument = "musicbox", .pattern = "box_intro", .start = 190, .end = 197, .bpm = kWaltz, .stepsPerBeat = 2, .transpose = 2, .loop = false},
  };
}

// Builds the song that soundtrack() keeps after its first call.
Song build() {
  Song song;
  song.instruments = instruments();
  song.patterns = patterns();
  // Clips refer to instruments and patterns by name only and nothing is checked here, so a
  // misspelt name first fails in sequenceSong. A transpose of 2 lifts the D minor patterns to E
  // minor for the climax, and the cuts' −4 and −2 move the E patterns to C and D.
  song.clips = arrangement();
  // 205 s leaves 4.5 s after the fade ends at 200.5 s, where fadeOut sets the gain to 0. The
  // length must stay within sequenceSong's 600 s limit and at or after the last clip end, 200 s.
  song.lengthSeconds = 205;
  // The film bus slows from 36.3 s to a halt at 37 s, when the waltz clips end, and stays silent
  // until 189.5 s, when the second crackle clip starts; the music box's reprise follows at 190 s.
  song.brake = {.start = 36.3, .stop = 37, .resume = 189.5};
  // fadeOut applies a raised cosine from here to fadeOutEnd. Halfway, at 198.75 s, the gain is 0.5
  // + 0.5 cos(π/2) = 0.5. The last pad and music-box clips end at 197 s, as the fade begins.
  song.fadeOutStart = 197;
  song.fadeOutEnd = 200.5;
  // There are 26 section starts marked in the preview. At eight columns a second, the cue at 68.5
  // s falls on column 548 and the last cue, at 200 s, on column 1600.
  song.cues = {0, 6, 20, 22, 37, 40, 50, 60, 68.5, 77, 87.5, 98, 111, 123.5, 133, 143, 156, 165, 170, 175, 180,
               182, 184, 186, 189, 200};
  return song;
}

}  // namespace

// Builds the song on the first call and keeps it for the rest of the program. C++ runs the
// initialisation of a function-local static only once, even when several threads call this
// together.
const Song& soundtrack() {
  static const Song song = build();
  return song;
}

}  // namespace music
