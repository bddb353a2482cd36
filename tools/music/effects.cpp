// Mix-bus effects; see effects.h.
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "dsp.h"
#include "sequencer.h"
#include "true_peak.h"

namespace music {
namespace {

// Freeverb's tunings at 44.1 kHz; the right channel's lines are a little longer.
constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[4] = {556, 441, 341, 225};
// Added to every comb and all-pass length for the right channel only, so 1116 becomes 1139 there;
// the two channels' echoes drift apart and the reverb sounds wide.
constexpr int kStereoSpread = 23;
// The send is scaled down before it reaches the eight parallel combs, and kReverbOutputGain scales
// the wet sum back up.
constexpr float kReverbInputGain = 0.015f;
constexpr float kReverbOutputGain = 3.0f;

// Feedback comb filter with a one-pole low pass inside its loop. store_ blends the delayed sample
// with its own last value, so damping 0 feeds back the echo unchanged and higher damping dulls
// each repeat.
class Comb {
 public:
  explicit Comb(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
  // Returns the sample written exactly buffer_.size() calls earlier, so the delay in samples
  // equals the constructor's length.
  float process(float x, float feedback, float damping) {
    const float out = buffer_[pos_];
    store_ = out * (1.0f - damping) + store_ * damping;
    buffer_[pos_] = x + store_ * feedback;
    pos_ = pos_ + 1 == buffer_.size() ? 0 : pos_ + 1;
    return out;
  }

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
  float store_ = 0;
};

// All-pass stage with a fixed feedback of 0.5. It smears the combs' echoes in time without
// colouring their level much.
class AllPass {
 public:
  explicit AllPass(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
  float process(float x) {
    const float delayed = buffer_[pos_];
    buffer_[pos_] = x + delayed * 0.5f;
    pos_ = pos_ + 1 == buffer_.size() ? 0 : pos_ + 1;
    return delayed - x;
  }

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
};

// Builds fresh delay lines on every call, so each channel starts from silence. The combs run in
// parallel on the same input, and their sum passes through the four all-passes in series. The
// result is added into out, which must hold at least send.size() samples.
void reverbChannel(const std::vector<float>& send, int spread, float room, float damping, std::vector<float>* out) {
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;
  for (int length : kCombLengths) combs.emplace_back(length + spread);
  for (int length : kAllPassLengths) allPasses.emplace_back(length + spread);
  // room 0 gives a feedback of 0.7 and room 1 gives 0.98; longer tails come from values nearer 1.
  const float feedback = 0.7f + 0.28f * room;
  // damping 1 gives 0.4, so the loop filter never keeps more than 40% of its old state.
  const float damp = 0.4f * damping;
  for (std::size_t i = 0; i < send.size(); ++i) {
    const float in = send[i] * kReverbInputGain;
    float sum = 0;
    for (Comb& comb : combs) sum += comb.process(in, feedback, damp);
    for (AllPass& allPass : allPasses) sum = allPass.process(sum);
    (*out)[i] += sum * kReverbOutputGain;
  }
}

// Plays the buffer ever slower from `start`, as a record under a hand,
// reaching a standstill at `stop`; silent from then until `resume`.
void brakeRecord(std::vector<float>* mono, const RecordBrake& brake) {
  const std::int64_t n = static_cast<std::int64_t>(mono->size());
  // The three clamps keep 0 <= start <= stop <= resume <= n, so both the copy and the fill stay
  // inside the buffer.
  const std::int64_t start = std::clamp<std::int64_t>(secondsToSample(brake.start), 0, n);
  const std::int64_t stop = std::clamp<std::int64_t>(secondsToSample(brake.stop), start, n);
  const std::int64_t resume = std::clamp<std::int64_t>(secondsToSample(brake.resume), stop, n);
  // Speed never exceeds 1, so the read position trails the write index. The samples read have
  // therefore already been overwritten in place, and this copy keeps the originals.
  const std::vector<float> source(mono->begin() + start, mono->begin() + stop);
  double position = 0;
  for (std::int64_t i = start; i < stop; ++i) {
    // Falls linearly towards 0 over the span: for stop - start = 4 the speeds are 1, 0.75, 0.5 and
    // 0.25, and the read positions are 0, 1, 1.75 and 2.25. About half the span's audio is used
    // up.
    const double speed = 1.0 - static_cast<double>(i - start) / static_cast<double>(stop - start);
    const std::size_t index = static_cast<std::size_t>(position);
    const double frac = position - static_cast<double>(index);
    const float a = source[index];
    const float b = index + 1 < source.size() ? source[index + 1] : a;
    (*mono)[static_cast<std::size_t>(i)] = static_cast<float>((a + (b - a) * frac) * speed);
    position += speed;
  }
  // Silence runs from the standstill to resume; samples from resume on keep their original audio.
  std::fill(mono->begin() + stop, mono->begin() + resume, 0.0f);
}

// Running minimum over [i, i + window] for every i.
std::vector<float> forwardMinimum(const std::vector<float>& x, std::size_t window) {
  std::vector<float> out(x.size());
  std::deque<std::size_t> candidates;  // indices with increasing values
  std::size_t next = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Extends the view up to i + window. A newer sample that is no larger makes older candidates
    // unable to be a minimum, so they are dropped. Each index is pushed and popped at most once,
    // which makes the whole pass linear.
    for (; next < x.size() && next <= i + window; ++next) {
      while (!candidates.empty() && x[candidates.back()] >= x[next]) candidates.pop_back();
      candidates.push_back(next);
    }
    while (candidates.front() < i) candidates.pop_front();
    out[i] = x[candidates.front()];
  }
  return out;
}

}  // namespace

void addReverb(const std::vector<float>& send, float room, float damping, std::vector<float>* left,
               std::vector<float>* right) {
  // The left channel uses the plain tunings and the right adds kStereoSpread to each line length.
  reverbChannel(send, 0, room, damping, left);
  reverbChannel(send, kStereoSpread, room, damping, right);
}

void addPingPongDelay(const std::vector<float>& send, std::size_t delaySamples, float feedback,
                      std::vector<float>* left, std::vector<float>* right) {
  // The delay lines below need at least one sample, so a zero delay adds nothing.
  if (delaySamples == 0) return;
  // A sample in send leaves the left line after delaySamples, then passes through the right line
  // one delay later. It is then damped and scaled by feedback back into the left line, so echoes
  // land left at d, right at 2d, left at 3d, and so on.
  std::vector<float> lineLeft(delaySamples, 0.0f), lineRight(delaySamples, 0.0f);
  float darkened = 0;
  const float damping = 0.35f;  // one-pole low pass in the loop
  std::size_t pos = 0;
  for (std::size_t i = 0; i < send.size(); ++i) {
    const float outLeft = lineLeft[pos];
    const float outRight = lineRight[pos];
    // A one-pole low pass keeps 35% of its previous value, so each round trip loses a little more
    // treble.
    darkened = outRight * (1.0f - damping) + darkened * damping;
    lineLeft[pos] = send[i] + darkened * feedback;
    lineRight[pos] = outLeft;
    pos = pos + 1 == delaySamples ? 0 : pos + 1;
    (*left)[i] += outLeft;
    (*right)[i] += outRight;
  }
}

void addFilmBus(const std::vector<float>& filmLeft, const std::vector<float>& filmRight, const RecordBrake& brake,
                std::vector<float>* left, std::vector<float>* right) {
  // filmRight, left and right must each be at least as long as filmLeft.
  std::vector<float> mono(filmLeft.size());
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (filmLeft[i] + filmRight[i]);
  brakeRecord(&mono, brake);
  constexpr double kLowEdge = 240, kHighEdge = 3600;
  // Two high passes and two low passes, each at Q 0.707, are cascaded in pairs for steeper edges
  // at 240 Hz and 3600 Hz.
  Svf low1, low2, high1, high2;
  high1.setup(kLowEdge, 0.707, kSampleRate);
  high2.setup(kLowEdge, 0.707, kSampleRate);
  low1.setup(kHighEdge, 0.707, kSampleRate);
  low2.setup(kHighEdge, 0.707, kSampleRate);
  constexpr float kDrive = 1.6f;
  constexpr float kLevel = 1.5f;  // makes up for the band the gramophone leaves out
  for (std::size_t i = 0; i < mono.size(); ++i) {
    float x = high2.process(high1.process(mono[i], FilterMode::HighPass), FilterMode::HighPass);
    x = low2.process(low1.process(x, FilterMode::LowPass), FilterMode::LowPass);
    // Dividing by the drive keeps quiet signals at roughly kLevel times their input. Loud ones
    // flatten towards 1.5 / 1.6 ≈ 0.94.
    x = kLevel * std::tanh(kDrive * x) / kDrive;
    (*left)[i] += x;
    (*right)[i] += x;
  }
}

void highPass(std::vector<float>* samples, double cutoffHz) {
  Svf filter;
  // Svf::setup clamps the cutoff to between 10 Hz and 0.45 times the sample rate.
  filter.setup(cutoffHz, 0.707, kSampleRate);
  for (float& x : *samples) x = filter.process(x, FilterMode::HighPass);
}

void limit(std::vector<float>* left, std::vector<float>* right, float ceiling, double lookaheadSeconds,
           double releaseSeconds) {
  const std::size_t n = left->size();
  const std::vector<float> peaksLeft = localTruePeaks(left->data(), n);
  const std::vector<float> peaksRight = localTruePeaks(right->data(), n);
  std::vector<float> needed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float peak = std::max(peaksLeft[i], peaksRight[i]);
    // The gain each sample needs on its own: with a ceiling of 0.9 and a peak of 1.2 it is 0.75.
    needed[i] = peak > ceiling ? ceiling / peak : 1.0f;
  }
  // Truncated to whole samples; 0 makes the forward minimum and the average below each cover a
  // single sample.
  const std::size_t window = static_cast<std::size_t>(lookaheadSeconds * kSampleRate);
  // Each gain is the least needed anywhere in the next `window` samples, so
  // that the average over the last `window` gains below never exceeds what
  // the current sample needs.
  std::vector<float> gain = forwardMinimum(needed, window);
  const float recovery = static_cast<float>(1.0 - std::exp(-1.0 / (releaseSeconds * kSampleRate)));
  // Lets gain rise by at most recovery times the gap to 1 per sample, while falls stay immediate.
  // With recovery 0.01, a gain of 0.5 can climb only to 0.505 by the next sample.
  for (std::size_t i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + (1.0f - gain[i - 1]) * recovery);
  double sum = 0;
  // A moving average over the last window + 1 gains. Near the start fewer gains exist, and taken
  // counts only those. The sum is kept in a double so that rounding over millions of additions and
  // subtractions stays small.
  for (std::size_t i = 0; i < n; ++i) {
    sum += gain[i];
    if (i > window) sum -= gain[i - window - 1];
    const std::size_t taken = std::min(i, window) + 1;
    const float smooth = static_cast<float>(sum / static_cast<double>(taken));
    (*left)[i] *= smooth;
    (*right)[i] *= smooth;
  }
}

}  // namespace music
