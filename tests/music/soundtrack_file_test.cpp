// Checks the music.mp3 that the build rendered into the run folder against
// what the show needs of it: long enough, 44.1 kHz stereo, headroom after
// encoding, and the kick landing on every pulse of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mp3_decode.h"
#include "true_peak.h"

namespace {

constexpr double kFirstPulse = 68.5;  // the picture pulses every second from here ...
constexpr double kLastPulse = 179.5;  // ... to here
constexpr double kOnsetTolerance = 0.020;

class SoundtrackFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    audio_ = new DecodedAudio;
    const std::vector<unsigned char> bytes = readFileBytes("music.mp3");
    ASSERT_FALSE(bytes.empty()) << "music.mp3 missing from the run folder";
    std::string error;
    ASSERT_TRUE(decodeMp3(bytes, audio_, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete audio_;
    audio_ = nullptr;
  }
  static DecodedAudio* audio_;
};

DecodedAudio* SoundtrackFile::audio_ = nullptr;

// RBJ biquad low pass.
class LowPass {
 public:
  LowPass(double hz, double rate) {
    const double w = 2.0 * M_PI * hz / rate, alpha = std::sin(w) / (2.0 * M_SQRT1_2), c = std::cos(w);
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 - c) / 2.0 / a0;
    b1_ = (1.0 - c) / a0;
    b2_ = b0_;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_, z1_ = 0, z2_ = 0;
};

// The squared signal below 100 Hz. Filtered forwards then backwards, so the
// filter adds no delay to the onsets.
std::vector<double> lowBandPower(const DecodedAudio& audio, std::size_t first, std::size_t last) {
  const double rate = static_cast<double>(audio.rate);
  std::vector<double> low;
  LowPass forward(100, rate), backward(100, rate);
  for (std::size_t i = first; i < last; ++i) {
    double mono = 0;
    for (int c = 0; c < audio.channels; ++c) mono += audio.samples[i * static_cast<std::size_t>(audio.channels) + c];
    low.push_back(forward.process(mono / audio.channels));
  }
  for (std::size_t i = low.size(); i-- > 0;) low[i] = backward.process(low[i]);
  for (double& x : low) x *= x;
  return low;
}

// Mean of `power` over the `window` samples ending at each multiple of `hop`.
std::vector<double> runningMean(const std::vector<double>& power, std::size_t window, std::size_t hop) {
  std::vector<double> means;
  double sum = 0;
  for (std::size_t i = 0; i < power.size(); ++i) {
    sum += power[i];
    if (i >= window) sum -= power[i - window];
    if ((i + 1) % hop == 0) means.push_back(sum / static_cast<double>(window));
  }
  return means;
}

double minimumOf(const std::vector<double>& v, std::size_t from, std::size_t to) {
  return *std::min_element(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to));
}

// Times (s) where the energy below 100 Hz jumps: the kicks. Read every
// millisecond. A kick is found where the 40 ms mean rises above the least of
// the 40 ms before it by 0.15 of the loudest reading (a long mean, so that a
// kick's tail beating against the sub bass reads as no new onset). It is
// timed where the 5 ms mean, centred, has made 30 % of its rise.
std::vector<double> lowBandOnsets(const DecodedAudio& audio, double from, double to) {
  const double rate = static_cast<double>(audio.rate);
  const std::size_t first = static_cast<std::size_t>(from * rate);
  const std::size_t last = std::min(audio.frames(), static_cast<std::size_t>(to * rate));
  const std::size_t hop = static_cast<std::size_t>(rate / 1000), shortWindow = 5 * hop;
  const std::vector<double> power = lowBandPower(audio, first, last);
  const std::vector<double> slow = runningMean(power, 40 * hop, hop), fast = runningMean(power, shortWindow, hop);
  const double loudest = *std::max_element(slow.begin(), slow.end());
  const std::size_t lookBack = 40, refractory = 150, riseSearch = 60, peakSearch = 30;  // readings
  std::vector<double> onsets;
  std::size_t lastOnset = 0;
  for (std::size_t k = riseSearch; k < slow.size(); ++k) {
    const bool rises = slow[k] - minimumOf(slow, k - lookBack, k) > 0.15 * loudest;
    if (!rises || (!onsets.empty() && k - lastOnset <= refractory)) continue;
    const std::size_t begin = k - riseSearch, end = std::min(fast.size(), k + peakSearch);
    const double base = minimumOf(fast, begin, k);
    const double peak = *std::max_element(fast.begin() + static_cast<std::ptrdiff_t>(begin),
                                          fast.begin() + static_cast<std::ptrdiff_t>(end));
    std::size_t j = begin;
    while (j < k && fast[j] - base < 0.3 * (peak - base)) ++j;
    const double centre = static_cast<double>((j + 1) * hop) - static_cast<double>(shortWindow) / 2.0;
    onsets.push_back(from + centre / rate);
    lastOnset = k;
  }
  return onsets;
}

double distanceToGrid(double t) {
  const double nearest = std::clamp(std::round(t - kFirstPulse), 0.0, kLastPulse - kFirstPulse) + kFirstPulse;
  return std::fabs(t - nearest);
}

TEST_F(SoundtrackFile, LastsTheWholeShowAt44100HzStereo) {
  EXPECT_EQ(audio_->rate, 44100);
  EXPECT_EQ(audio_->channels, 2);
  EXPECT_GE(static_cast<double>(audio_->frames()) / 44100.0, 203.0);
}

TEST_F(SoundtrackFile, OversampledPeakStaysBelowMinusOneDbfs) {
  float peak = 0;
  for (int c = 0; c < audio_->channels; ++c)
    peak = std::max(peak, music::truePeak(audio_->samples.data() + c, audio_->frames(), 2));
  EXPECT_LT(20.0 * std::log10(peak), -1.0);
}

TEST_F(SoundtrackFile, KickOnsetsFallOnEveryPulseOfThePicture) {
  const std::vector<double> onsets = lowBandOnsets(*audio_, kFirstPulse - 0.3, kLastPulse + 0.3);
  std::ostringstream offGrid, missing;
  for (double t : onsets)
    if (distanceToGrid(t) > kOnsetTolerance) offGrid << t << " ";
  for (double pulse = kFirstPulse; pulse <= kLastPulse; pulse += 1.0) {
    const bool hit = std::any_of(onsets.begin(), onsets.end(),
                                 [&](double t) { return std::fabs(t - pulse) <= kOnsetTolerance; });
    if (!hit) missing << pulse << " ";
  }
  EXPECT_EQ(offGrid.str(), "") << "low-band onsets off the pulse grid (s)";
  EXPECT_EQ(missing.str(), "") << "pulses without a kick (s)";
}

// The same detector must see kicks off the one-second grid, or the check
// above would prove nothing: the closing hits fall every 750 ms.
TEST_F(SoundtrackFile, KickDetectorFindsTheRapidCutHitsOffTheGrid) {
  const std::vector<double> onsets = lowBandOnsets(*audio_, 185.8, 188.6);
  for (double hit : {186.0, 186.75, 187.5, 188.25}) {
    EXPECT_TRUE(std::any_of(onsets.begin(), onsets.end(),
                            [&](double t) { return std::fabs(t - hit) <= kOnsetTolerance; }))
        << "no kick found at " << hit << " s";
  }
}

}  // namespace
