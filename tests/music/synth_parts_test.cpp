// The synthesiser's parts where a fault would not show as an obvious wrong
// note: the pattern notation, note timing, the envelope, the limiter's
// ceiling, the peak meter, gapless MP3 round trips and thread-independent
// rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dsp.h"
#include "effects.h"
#include "mp3_decode.h"
#include "mp3_encoder.h"
#include "pattern.h"
#include "renderer.h"
#include "sequencer.h"
#include "true_peak.h"

namespace {

using music::kSampleRate;

std::vector<music::Step> parse(const std::string& text, std::string* error) {
  std::vector<music::Step> steps;
  // On a failed parse the partial steps are dropped, so callers can test for failure with empty().
  if (!music::parsePattern(text.data(), text.size(), &steps, error)) steps.clear();
  return steps;
}

TEST(MusicPattern, ReadsRestsHoldsHitsAndChords) {
  std::string error;
  // Nine tokens give eight steps because the bar '|' is not a step.
  const auto steps = parse("x . - | Bb1+F#3! X o C4? -", &error);
  ASSERT_EQ(steps.size(), 8u) << error;
  EXPECT_EQ(steps[0].kind, music::StepKind::Trigger);
  EXPECT_EQ(steps[1].kind, music::StepKind::Rest);
  EXPECT_EQ(steps[2].kind, music::StepKind::Hold);
  ASSERT_EQ(steps[3].noteCount, 2);
  // These numbers put C4 at 60, so octave n starts at 12*(n+1): Bb1 is 24+10 = 34 and F#3 is 48+6
  // = 54.
  EXPECT_EQ(steps[3].notes[0], 34);  // Bb1
  EXPECT_EQ(steps[3].notes[1], 54);  // F#3
  // The '!' suffix gives full velocity, 'X' is louder than 'x', 'o' is softer, and '?' softens a
  // note.
  EXPECT_FLOAT_EQ(steps[3].velocity, 1.0f);
  EXPECT_GT(steps[4].velocity, steps[0].velocity);
  EXPECT_LT(steps[5].velocity, steps[0].velocity);
  EXPECT_EQ(steps[6].notes[0], 60);  // C4, softened
  EXPECT_LT(steps[6].velocity, steps[0].velocity);
}

TEST(MusicPattern, RejectsWhatItCannotRead) {
  const struct {
    const char* text;
    const char* names;  // part of the error message
  } cases[] = {
      {"", "no steps"},
      {"   |  | ", "no steps"},
      {"C4 H4", "step 2"},
      {"C#", "step 1"},
      {"C4+", "step 1"},
      {"+C4", "step 1"},
      {"C4 B#9", "step 2"},  // above MIDI 127
      {"c4", "step 1"},
      {"xx", "step 1"},
      {"C4+D4+E4+F4+G4+A4+B4+C5+D5", "step 1"},  // nine notes in a chord
  };
  // Each bad text must both yield no steps and name in its error where it failed, with steps
  // counted from 1; B#9 fails because it is 120+12 = 132, above 127.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(parse(c.text, &error).empty()) << c.text;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.text << ": " << error;
  }
  std::string tooLong;
  // The loop runs kMaxPatternSteps+1 times, so the pattern is one rest over the limit.
  for (std::size_t i = 0; i <= music::kMaxPatternSteps; ++i) tooLong += ". ";
  std::string error;
  EXPECT_TRUE(parse(tooLong, &error).empty());
}

// This builds a 4 s song with a single default-layer instrument 'tone' and a single pattern 'p',
// so only the given clip and steps vary between tests.
music::Song oneInstrumentSong(const std::string& steps, const music::Clip& clip) {
  music::Song song;
  song.lengthSeconds = 4;
  music::Instrument instrument;
  instrument.name = "tone";
  instrument.layers.push_back(music::Layer{});
  song.instruments.push_back(instrument);
  song.patterns.push_back({"p", steps});
  song.clips.push_back(clip);
  return song;
}

TEST(MusicSequencer, HoldsLengthenNotesAndTheClipEndCutsThem) {
  // Eighths at 120 BPM: 0.25 s a step, looping from 1 s until 2.1 s.
  const music::Clip clip{.instrument = "tone", .pattern = "p", .start = 1, .end = 2.1, .stepsPerBeat = 2};
  std::vector<music::ClipNotes> notes;
  std::string error;
  ASSERT_TRUE(music::sequenceSong(oneInstrumentSong("C4 - . E4", clip), &notes, &error)) << error;
  ASSERT_EQ(notes.size(), 1u);
  const auto& n = notes[0].notes;
  ASSERT_EQ(n.size(), 3u);  // C4 at 1.0, E4 at 1.75, C4 at 2.0, and no E4 at 2.75
  EXPECT_EQ(n[0].start, music::secondsToSample(1.0));
  // The hold '-' extends C4 over a second step, so it lasts 2 × 0.25 s.
  EXPECT_EQ(n[0].length, music::secondsToSample(0.5));
  EXPECT_EQ(n[1].start, music::secondsToSample(1.75));
  EXPECT_EQ(n[2].start, music::secondsToSample(2.0));
  EXPECT_EQ(n[2].length, music::secondsToSample(2.1) - music::secondsToSample(2.0));  // cut at the end
  // E4 is MIDI 64, stored as a float.
  EXPECT_EQ(n[1].midi, 64.0f);
}

TEST(MusicSequencer, AHoldAtTheEndOfAOneShotClipLastsToItsEnd) {
  // With loop false, the pattern 'x -' plays once; its trailing hold runs to the clip's end rather
  // than stopping after two steps.
  const music::Clip clip{.instrument = "tone", .pattern = "p", .start = 0.5, .end = 3.5, .loop = false};
  std::vector<music::ClipNotes> notes;
  std::string error;
  ASSERT_TRUE(music::sequenceSong(oneInstrumentSong("x -", clip), &notes, &error)) << error;
  ASSERT_EQ(notes[0].notes.size(), 1u);
  // The expected length is the difference of the two converted times, so it matches the
  // sequencer's own sample rounding.
  EXPECT_EQ(notes[0].notes[0].length, music::secondsToSample(3.5) - music::secondsToSample(0.5));
}

TEST(MusicSequencer, RejectsUnknownNamesAndClipsOutsideTheSong) {
  const music::Clip good{.instrument = "tone", .pattern = "p", .start = 0, .end = 1};
  // The four copies start valid and each gets one fault: unknown instrument, unknown pattern, an
  // end past the song, and zero tempo.
  std::vector<music::Clip> bad(4, good);
  bad[0].instrument = "drum";
  bad[1].pattern = "q";
  bad[2].end = 5;  // past the song's 4 s
  bad[3].bpm = 0;
  for (const music::Clip& clip : bad) {
    std::vector<music::ClipNotes> notes;
    std::string error;
    EXPECT_FALSE(music::sequenceSong(oneInstrumentSong("x", clip), &notes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(MusicEnvelope, LettingGoDuringTheAttackFadesFromWhereItIs) {
  music::Adsr envelope({.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.02f}, kSampleRate);
  float level = 0;
  // Releasing after 100 samples, partway through the 0.01 s attack, checks the release starts from
  // the current level rather than from the peak or the sustain.
  for (int i = 0; i < 100; ++i) level = envelope.next();  // a quarter of the way up
  envelope.release();
  const float afterRelease = envelope.next();
  EXPECT_LT(afterRelease, level);
  // The first released sample must be lower but within 1 % of the level, so the release does not
  // jump.
  EXPECT_GT(afterRelease, level * 0.99f);
  int samples = 0;
  // Capping the loop at one second of samples keeps an envelope that never finishes from hanging
  // the test.
  while (!envelope.finished() && samples < kSampleRate) {
    envelope.next();
    ++samples;
  }
  EXPECT_TRUE(envelope.finished());
  EXPECT_LT(samples, kSampleRate / 2);
}

// A quarter-rate sine sampled 45 degrees off its crests: every sample reads
// 0.707, yet the waveform between them reaches 1.
TEST(MusicTruePeak, FindsTheCrestBetweenSamples) {
  std::vector<float> x(4096);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(music::kPi / 2 * i + music::kPi / 4));
  const std::vector<float> peaks = music::localTruePeaks(x.data(), x.size());
  // The first and last 100 peaks are skipped because the oversampling filter has no neighbours
  // past the buffer ends.
  const float middle = *std::max_element(peaks.begin() + 100, peaks.end() - 100);  // clear of the ends
  EXPECT_NEAR(middle, 1.0f, 0.005f);
}

TEST(MusicLimiter, HoldsTheOversampledPeakAtTheCeilingAndLeavesQuietPartsAlone) {
  const std::size_t n = kSampleRate;
  std::vector<float> left(n), right(n);
  music::Noise noise(7);
  for (std::size_t i = 0; i < n; ++i) {
    // Only the second quarter is loud, at 4 and 3 times full scale; everything else is at 0.1.
    const bool loud = i > n / 4 && i < n / 2;
    const float tone = static_cast<float>(std::sin(2 * music::kPi * 5000.0 * i / kSampleRate + 0.7));
    left[i] = (loud ? 4.0f : 0.1f) * tone;
    right[i] = (loud ? 3.0f : 0.1f) * noise.bipolar();
  }
  const std::vector<float> quietBefore(left.begin(), left.begin() + n / 8);
  const float ceiling = 0.5f;
  music::limit(&left, &right, ceiling, 0.003, 0.1);
  EXPECT_LE(music::truePeak(left.data(), n), ceiling * 1.001f);
  EXPECT_LE(music::truePeak(right.data(), n), ceiling * 1.001f);
  // The first eighth lies far before the loud part at n/4, so it must come out bit for bit
  // unchanged.
  EXPECT_EQ(std::vector<float>(left.begin(), left.begin() + n / 8), quietBefore);
  // An eighth of a second starting 500 samples into the loud part must still peak above 90 % of
  // the ceiling.
  EXPECT_GT(music::truePeak(left.data() + n / 4 + 500, n / 8), ceiling * 0.9f);  // limited, not muted
}

// The LAME header lets a gapless decoder give back exactly the samples put
// in, in place: a click stays at its sample.
TEST(MusicMp3Encoder, RoundTripsToTheSameLengthWithTheClickInPlace) {
  // 44223 frames is not a whole number of 1152-sample MP3 frames (about 38.4), so the encoder must
  // pad, and the decoder must trim it off.
  const std::size_t frames = 44100 + 123, click = 30000;
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
  // The click alternates ±0.5 for 64 samples from 30000, so its middle, 30032, is where the
  // loudest decoded sample is expected, within 40 samples.
  for (std::size_t i = 0; i < 64; ++i) left[click + i] = right[click + i] = 0.5f * static_cast<float>(i % 2 ? -1 : 1);
  std::vector<unsigned char> mp3;
  std::string error;
  ASSERT_TRUE(music::encodeMp3(left.data(), right.data(), frames, 192, &mp3, &error)) << error;
  DecodedAudio decoded;
  ASSERT_TRUE(decodeMp3(mp3, &decoded, &error)) << error;
  ASSERT_EQ(decoded.channels, 2);
  EXPECT_EQ(decoded.rate, 44100);
  EXPECT_EQ(decoded.frames(), frames);
  std::size_t loudest = 0;
  for (std::size_t i = 0; i < decoded.frames(); ++i)
    if (std::fabs(decoded.samples[2 * i]) > std::fabs(decoded.samples[2 * loudest])) loudest = i;
  EXPECT_NEAR(static_cast<double>(loudest), static_cast<double>(click + 32), 40.0);
}

// The song combines a brake, a fade, unison saws through a filter, crackle on the film bus,
// ducking, effect sends and overlapping clips, giving per-thread rendering many places to differ.
music::Song busySong() {
  music::Song song;
  song.lengthSeconds = 3;
  song.brake = {.start = 1.5, .stop = 2.0, .resume = 2.5};
  song.fadeOutStart = 2.5;
  song.fadeOutEnd = 3;
  music::Layer thump{.source = music::Source::Sine, .fixedHz = 50, .pitchDrop = 20};
  music::Layer saws{.source = music::Source::Saw, .unison = 5, .detuneCents = 20, .stereoSpread = 1};
  saws.filter = music::FilterMode::LowPass;
  saws.toneOctaves = 2;
  music::Layer crackle{.source = music::Source::Crackle, .crackleRate = 40};
  music::Instrument kick{.name = "kick", .layers = {thump}, .drivesDuck = true};
  music::Instrument pad{.name = "pad", .layers = {saws}, .reverbSend = 0.5f, .delaySend = 0.3f, .duck = 0.7f};
  music::Instrument hiss{.name = "hiss", .layers = {crackle}, .bus = music::Bus::Film};
  song.instruments = {kick, pad, hiss};
  song.patterns = {{"beat", "x . . . x . x ."}, {"chords", "C3+E3+G3 - - - A2+C3+E3 - - -"}, {"hold", "x -"}};
  song.clips = {{.instrument = "kick", .pattern = "beat", .start = 0, .end = 3},
                {.instrument = "pad", .pattern = "chords", .start = 0, .end = 3, .toneFrom = 0, .toneTo = 1},
                {.instrument = "pad", .pattern = "chords", .start = 0.25, .end = 3, .transpose = 7},
                {.instrument = "hiss", .pattern = "hold", .start = 0, .end = 3, .loop = false}};
  return song;
}

TEST(MusicRenderer, GivesTheSameSamplesOnOneThreadOrSeveral) {
  music::StereoAudio single, several;
  std::string error;
  ASSERT_TRUE(music::renderSong(busySong(), {.threads = 1}, &single, &error)) << error;
  ASSERT_TRUE(music::renderSong(busySong(), {.threads = 2}, &several, &error)) << error;
  // Three seconds of song must render to exactly three seconds of samples.
  ASSERT_EQ(single.left.size(), static_cast<std::size_t>(3 * kSampleRate));
  EXPECT_GT(music::truePeak(single.left.data(), single.left.size()), 0.01f);
  // Vector == compares every float exactly, so any difference in summing order between threads
  // fails.
  EXPECT_TRUE(single.left == several.left);
  EXPECT_TRUE(single.right == several.right);
}

}  // namespace
