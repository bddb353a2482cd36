// One synthesiser voice; see voice.h.
#include "voice.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace music {
namespace {

// Pitch, FM depth and filter cutoff are recomputed only at the start of each block of this many
// samples and held in between, so a value of 16 means one control update per 16 audio samples.
constexpr int kControlBlock = 16;  // samples between pitch and filter updates
constexpr int kMetalPartials = 6;
// Inharmonic ratios of the six square waves behind a cymbal's metallic ring.
constexpr float kMetalRatios[kMetalPartials] = {1.0f, 1.4827f, 1.8003f, 2.5460f, 2.6303f, 3.8968f};
constexpr double kWowHz = 0.55;
constexpr double kFlutterHz = 3.1;
constexpr float kCrackleHiss = 0.04f;
constexpr float kClickDecay = 0.8f;  // per sample: a click lasts a few tenths of a millisecond

// MIDI 69 maps to 440 Hz and each 12 steps doubles it, so 81 gives 880 Hz.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Per unison copy state, kept across samples so each copy's waveform runs continuously.
struct Oscillator {
  float phase = 0;
  float ratio = 1;  // detune
  float gainLeft = 1, gainRight = 1;
  float modPhase = 0;  // the FM modulator's
  float metalPhases[kMetalPartials] = {};
};

// Equal-power pan of one unison copy, spread evenly across the stereo field.
void placeOscillators(const Layer& layer, Noise& noise, std::vector<Oscillator>* oscs) {
  const int count = layer.unison;
  // Dividing by the square root of the copy count keeps summed power constant: four copies get 0.5
  // each.
  const float norm = 1.0f / std::sqrt(static_cast<float>(count));
  oscs->assign(static_cast<std::size_t>(count), Oscillator{});
  for (int i = 0; i < count; ++i) {
    Oscillator& osc = (*oscs)[static_cast<std::size_t>(i)];
    // Copies spread evenly from -1 to 1, so three copies sit at -1, 0 and 1; a single copy sits at
    // 0.
    const float position = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) * 2.0f - 1.0f : 0.0f;
    // The outer copies are detuned by half of detuneCents each way: with 20 cents, position 1
    // gives a ratio of 2^(10/1200).
    osc.ratio = static_cast<float>(std::pow(2.0, layer.detuneCents * 0.5 * position / 1200.0));
    const float pan = std::clamp(layer.pan + layer.stereoSpread * position, -1.0f, 1.0f);
    // Pan -1 gives angle 0 (left only), pan 0 gives pi/4 where cosine and sine are both about
    // 0.707.
    const float angle = static_cast<float>((pan + 1.0f) * kPi / 4.0);
    osc.gainLeft = std::cos(angle) * norm;
    osc.gainRight = std::sin(angle) * norm;
    // Sines start at zero phase so that kicks and sub notes start without a click.
    const bool randomPhase = layer.source != Source::Sine;
    osc.phase = randomPhase ? noise.uniform() : 0.0f;
    // Noise draws happen in this order for each copy, so changing the order changes the sound of
    // every seeded note.
    for (float& p : osc.metalPhases) p = noise.uniform();
  }
}

class LayerVoice {
 public:
  LayerVoice(const Layer& layer, const Note& note, const Ramp& tone)
      : layer_(layer), note_(note), tone_(tone), noise_(note.seed), amp_(layer.amp, kSampleRate),
        baseHz_(layer.fixedHz > 0 ? layer.fixedHz : midiToHz(note.midi + layer.semitones)) {
    placeOscillators(layer, noise_, &oscs_);
  }

  void render(std::vector<float>* left, std::vector<float>* right) {
    // Room for the held note plus the longest tail; the loop stops early once the envelope
    // finishes and the buffers are trimmed to the samples actually written.
    const std::size_t cap = static_cast<std::size_t>(note_.length) + static_cast<std::size_t>(kMaxTailSeconds * kSampleRate);
    left->resize(cap);
    right->resize(cap);
    std::size_t i = 0;
    for (; i < cap && !amp_.finished(); ++i) {
      if (i % kControlBlock == 0) updateControls(static_cast<std::int64_t>(i));
      // Release starts exactly at the note's length, measured from the note's first sample.
      if (static_cast<std::int64_t>(i) == note_.length) amp_.release();
      float l = 0, r = 0;
      oscillate(&l, &r);
      shape(&l, &r);
      // Gain comes after shape(), so the drive saturation does not depend on velocity.
      const float gain = amp_.next() * note_.velocity * layer_.gain;
      (*left)[i] = l * gain;
      (*right)[i] = r * gain;
    }
    left->resize(i);
    right->resize(i);
  }

 private:
  void updateControls(std::int64_t i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // t is time within the note, while clock is absolute show time, so wow drift stays continuous
    // from one note to the next.
    const double clock = static_cast<double>(note_.start + i) / kSampleRate;
    // The 1e-4 floor keeps a zero time constant from dividing by zero.
    double semis = layer_.pitchDrop * std::exp(-t / std::max(layer_.pitchDropTime, 1e-4f));
    if (layer_.vibratoCents > 0) {
      // Vibrato depth ramps linearly from zero to full over vibratoDelay seconds.
      const double fadeIn = layer_.vibratoDelay > 0 ? std::min(1.0, t / layer_.vibratoDelay) : 1.0;
      semis += layer_.vibratoCents / 100.0 * fadeIn * std::sin(2.0 * kPi * layer_.vibratoHz * t);
    }
    if (layer_.wowCents > 0) {
      const double drift = std::sin(2.0 * kPi * kWowHz * clock) + 0.35 * std::sin(2.0 * kPi * kFlutterHz * clock);
      semis += layer_.wowCents / 100.0 * drift;
    }
    const double hz = baseHz_ * std::pow(2.0, semis / 12.0);
    // Capping at 0.45 cycles per sample keeps the pitch below the Nyquist frequency.
    inc_ = static_cast<float>(std::min(hz / kSampleRate, 0.45));
    fmIndex_ = static_cast<float>(layer_.fmIndex * std::exp(-t / std::max(layer_.fmDecay, 1e-4f)));
    if (layer_.filter != FilterMode::None) {
      const double octaves = layer_.filterEnvOctaves * std::exp(-t / std::max(layer_.filterEnvTime, 1e-4f)) +
                             layer_.toneOctaves * (tone_.at(note_.start + i) - 1.0);
      const double cutoff = layer_.cutoffHz * std::pow(2.0, octaves);
      filterLeft_.setup(cutoff, layer_.resonance, kSampleRate);
      // Both channels use one set of coefficients, computed once for the left filter.
      filterRight_.shareSetup(filterLeft_);
    }
    // The high-pass frequency is fixed for the note, so it is set up only in the first block.
    if (layer_.highPassHz > 0 && i == 0) {
      highPassLeft_.setup(layer_.highPassHz, 0.707, kSampleRate);
      highPassRight_.setup(layer_.highPassHz, 0.707, kSampleRate);
    }
  }

  float waveSample(Oscillator& osc) {
    const float inc = std::min(inc_ * osc.ratio, 0.45f);
    float value = 0;
    switch (layer_.source) {
      case Source::Sine: {
        constexpr float kTwoPi = static_cast<float>(2.0 * kPi);
        float modulation = 0.0f;
        if (layer_.fmRatio > 0) {
          modulation = fmIndex_ * std::sin(kTwoPi * osc.modPhase);
          osc.modPhase = advancePhase(osc.modPhase, std::min(inc * layer_.fmRatio, 0.45f));
        }
        value = std::sin(kTwoPi * osc.phase + modulation);
        break;
      }
      case Source::Saw: value = sawWave(osc.phase, inc); break;
      case Source::Square: value = squareWave(osc.phase, inc); break;
      case Source::Triangle: value = triangleWave(osc.phase); break;
      // Metal advances its own six phases and returns directly, skipping the shared phase advance
      // below.
      case Source::Metal: return metalSample(osc, inc);
      case Source::Noise:
      case Source::Crackle: return 0.0f;  // made in oscillate()
    }
    osc.phase = advancePhase(osc.phase, inc);
    return value;
  }

  float metalSample(Oscillator& osc, float inc) {
    float sum = 0;
    for (int p = 0; p < kMetalPartials; ++p) {
      float& phase = osc.metalPhases[p];
      // Each partial is a square wave of plus or minus 1; averaging over six keeps the sum within
      // [-1, 1].
      sum += phase < 0.5f ? 1.0f : -1.0f;
      phase = advancePhase(phase, std::min(inc * kMetalRatios[p], 0.49f));
    }
    return sum * (1.0f / kMetalPartials);
  }

  float crackleSample() {
    // The per-sample chance is crackleRate divided by the sample rate, giving on average
    // crackleRate clicks per second.
    if (noise_.uniform() < layer_.crackleRate / kSampleRate) {
      // Size before sign, in separate steps: the operands of one product
      // have no fixed evaluation order.
      const float size = 0.3f + 0.7f * noise_.uniform();
      click_ = size * (noise_.bits() & 1 ? 1.0f : -1.0f);
    }
    const float out = click_ + kCrackleHiss * noise_.bipolar();
    // Each sample multiplies the click by 0.8, so after 10 samples it is about 11% of its size.
    click_ *= kClickDecay;
    return out;
  }

  void oscillate(float* l, float* r) {
    if (layer_.source == Source::Noise || layer_.source == Source::Crackle) {
      const float mono = layer_.source == Source::Noise ? noise_.bipolar() : crackleSample();
      // With spread, the right channel blends from the mono signal toward independent noise by
      // stereoSpread; without spread both channels carry the same signal.
      const float side = layer_.stereoSpread > 0 ? noise_.bipolar() : mono;
      const float angle = static_cast<float>((std::clamp(layer_.pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0);
      *l = mono * std::cos(angle);
      *r = (mono + layer_.stereoSpread * (side - mono)) * std::sin(angle);
      return;
    }
    // The copies accumulate into l and r, which render() zeroes for each sample.
    for (Oscillator& osc : oscs_) {
      const float s = waveSample(osc);
      *l += s * osc.gainLeft;
      *r += s * osc.gainRight;
    }
  }

  void shape(float* l, float* r) {
    if (layer_.filter != FilterMode::None) {
      *l = filterLeft_.process(*l, layer_.filter);
      *r = filterRight_.process(*r, layer_.filter);
    }
    if (layer_.highPassHz > 0) {
      *l = highPassLeft_.process(*l, FilterMode::HighPass);
      *r = highPassRight_.process(*r, FilterMode::HighPass);
    }
    if (layer_.drive > 0) {
      // A drive of 1 gives k = 4; dividing by k keeps small signals at unity gain while peaks
      // saturate.
      const float k = 1.0f + 3.0f * layer_.drive;
      *l = std::tanh(k * *l) / k;
      *r = std::tanh(k * *r) / k;
    }
  }

  // These three references are held rather than copied, so the layer, note and ramp must outlive
  // the voice.
  const Layer& layer_;
  const Note& note_;
  const Ramp& tone_;
  Noise noise_;
  Adsr amp_;
  double baseHz_;
  std::vector<Oscillator> oscs_;
  float inc_ = 0;
  float fmIndex_ = 0;
  float click_ = 0;
  Svf filterLeft_, filterRight_, highPassLeft_, highPassRight_;
};

}  // namespace

float Ramp::at(std::int64_t sample) const {
  // Before the start, or when end is not after start, the ramp holds from. With start 0, end 100,
  // from 1 and to 2, sample 25 gives 1.25.
  if (sample <= start || end <= start) return from;
  if (sample >= end) return to;
  const double f = static_cast<double>(sample - start) / static_cast<double>(end - start);
  return static_cast<float>(from + (to - from) * f);
}

void renderLayer(const Layer& layer, const Note& note, const Ramp& tone, std::vector<float>* left,
                 std::vector<float>* right) {
  // The voice is a temporary that lives only for this call, which satisfies the lifetime of its
  // references.
  LayerVoice(layer, note, tone).render(left, right);
}

}  // namespace music
