// 4x-oversampled peak measurement; see true_peak.h.
#include "true_peak.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace music {
namespace {

constexpr int kHalfTaps = 8;  // original samples on each side of a point
constexpr int kTaps = 2 * kHalfTaps;
constexpr int kPhases = 3;    // the points at 1/4, 2/4 and 3/4 between samples

using Kernel = std::array<std::array<float, kTaps>, kPhases>;

// Hann-windowed sinc taps for each fractional position, normalised so that a
// constant signal interpolates to itself.
Kernel makeKernel() {
  constexpr double pi = 3.14159265358979323846;
  Kernel kernel{};
  for (int p = 0; p < kPhases; ++p) {
    const double frac = (p + 1) / 4.0;
    double sum = 0;
    for (int k = 0; k < kTaps; ++k) {
      const double d = (k - kHalfTaps + 1) - frac;  // tap k sits at sample i - 7 + k
      const double sinc = std::sin(pi * d) / (pi * d);
      const double window = 0.5 + 0.5 * std::cos(pi * d / (kHalfTaps + 0.5));
      kernel[p][k] = static_cast<float>(sinc * window);
      sum += sinc * window;
    }
    for (float& tap : kernel[p]) tap = static_cast<float>(tap / sum);
  }
  return kernel;
}

}  // namespace

std::vector<float> localTruePeaks(const float* x, std::size_t count, std::size_t stride) {
  static const Kernel kernel = makeKernel();
  std::vector<float> peaks(count);
  const auto sampleAt = [&](std::ptrdiff_t i) {
    return i >= 0 && i < static_cast<std::ptrdiff_t>(count) ? x[static_cast<std::size_t>(i) * stride] : 0.0f;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(i) - (kHalfTaps - 1);
    float window[kTaps];
    for (int k = 0; k < kTaps; ++k) window[k] = sampleAt(first + k);
    float peak = std::fabs(window[kHalfTaps - 1]);
    for (const auto& taps : kernel) {
      float y = 0;
      for (int k = 0; k < kTaps; ++k) y += taps[k] * window[k];
      peak = std::max(peak, std::fabs(y));
    }
    peaks[i] = peak;
  }
  return peaks;
}

float truePeak(const float* x, std::size_t count, std::size_t stride) {
  const std::vector<float> peaks = localTruePeaks(x, count, stride);
  return peaks.empty() ? 0.0f : *std::max_element(peaks.begin(), peaks.end());
}

}  // namespace music
