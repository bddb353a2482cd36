// Small signal-processing parts shared by the voices and the effects: a seeded
// noise source, band-limited oscillator steps, a state-variable filter and an
// envelope. Header-only, standard library only; everything is deterministic.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "song.h"

namespace music {

inline constexpr double kPi = 3.14159265358979323846;

// Treats denormal floats as zero on this thread while in scope. Filter and
// reverb states decaying through silence would otherwise crawl through
// denormal arithmetic; every rendering thread sets the same mode, so results
// stay identical whatever the thread count.
class FlushDenormals {
 public:
#if defined(__SSE__)
  FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
  ~FlushDenormals() { _mm_setcsr(saved_); }

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_;
#endif
};

// xorshift32: fast, and the same sequence on every machine for a seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x2545F491u) {}
  std::uint32_t bits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float uniform() { return static_cast<float>(bits() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }                                   // [-1, 1)

 private:
  std::uint32_t state_;
};

// Band-limiting correction at a waveform step, for phase t and increment dt.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

inline float sawWave(float phase, float inc) { return 2.0f * phase - 1.0f - polyBlep(phase, inc); }

inline float squareWave(float phase, float inc) {
  const float half = phase + 0.5f >= 1.0f ? phase - 0.5f : phase + 0.5f;
  return (phase < 0.5f ? 1.0f : -1.0f) + polyBlep(phase, inc) - polyBlep(half, inc);
}

inline float triangleWave(float phase) { return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase; }

inline float advancePhase(float phase, float inc) {
  phase += inc;
  return phase >= 1.0f ? phase - 1.0f : phase;
}

// Topology-preserving state-variable filter (trapezoidal integration): stays
// stable while its cutoff moves, and gives low, band and high pass at once.
class Svf {
 public:
  void setup(double cutoffHz, double q, double sampleRate) {
    const double nyquistSafe = 0.45 * sampleRate;
    const double fc = cutoffHz < 10.0 ? 10.0 : (cutoffHz > nyquistSafe ? nyquistSafe : cutoffHz);
    const double g = std::tan(kPi * fc / sampleRate);
    k_ = static_cast<float>(1.0 / (q > 0.05 ? q : 0.05));
    a1_ = static_cast<float>(1.0 / (1.0 + g * (g + k_)));
    a2_ = static_cast<float>(g) * a1_;
    a3_ = static_cast<float>(g) * a2_;
  }
  // Takes another filter's coefficients, keeping this one's state.
  void shareSetup(const Svf& other) {
    k_ = other.k_;
    a1_ = other.a1_;
    a2_ = other.a2_;
    a3_ = other.a3_;
  }
  float process(float x, FilterMode mode) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode) {
      case FilterMode::LowPass: return v2;
      case FilterMode::BandPass: return v1;
      case FilterMode::HighPass: return x - k_ * v1 - v2;
      case FilterMode::None: break;
    }
    return x;
  }

 private:
  float k_ = 1.4142f, a1_ = 1, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// Linear attack, exponential decay towards the sustain level, exponential
// release from wherever the level is when the note is let go.
class Adsr {
 public:
  Adsr(const Envelope& envelope, double sampleRate)
      : sustain_(envelope.sustain),
        attackStep_(envelope.attack > 0 ? static_cast<float>(1.0 / (envelope.attack * sampleRate)) : 1.0f),
        decayCoef_(coefficient(envelope.decay, sampleRate)),
        releaseCoef_(coefficient(envelope.release, sampleRate)) {}

  void release() {
    if (stage_ != Stage::Done) stage_ = Stage::Release;
  }
  bool finished() const { return stage_ == Stage::Done; }

  float next() {
    switch (stage_) {
      case Stage::Attack:
        level_ += attackStep_;
        if (level_ >= 1.0f) {
          level_ = 1.0f;
          stage_ = Stage::Decay;
        }
        break;
      case Stage::Decay:
        level_ = sustain_ + (level_ - sustain_) * decayCoef_;
        if (sustain_ <= 0.0f && level_ < kSilence) finish();
        break;
      case Stage::Release:
        level_ *= releaseCoef_;
        if (level_ < kSilence) finish();
        break;
      case Stage::Done: break;
    }
    return level_;
  }

 private:
  enum class Stage { Attack, Decay, Release, Done };
  static constexpr float kSilence = 1e-3f;  // -60 dB below the note: far under the mix
  static float coefficient(float timeConstant, double sampleRate) {
    return timeConstant > 0 ? static_cast<float>(std::exp(-1.0 / (timeConstant * sampleRate))) : 0.0f;
  }
  void finish() {
    level_ = 0.0f;
    stage_ = Stage::Done;
  }

  Stage stage_ = Stage::Attack;
  float level_ = 0.0f;
  float sustain_;
  float attackStep_;
  float decayCoef_;
  float releaseCoef_;
};

}  // namespace music
