// How a rendered frame is judged against its reference, shared by the
// golden-frame test and the sheets regenerate.sh writes. Two measures: few
// pixels may differ by more than a few levels (llvmpipe rounds differently
// across CPUs and Mesa builds, but a broken or missing element changes many
// pixels), and the mean difference of each channel over the whole frame
// stays small (so a faint tint, a lost fade or a shifted colour fails even
// where no single pixel strays far).
#pragma once
#include <string>

#include "png_io.h"

namespace golden {

constexpr int kChannelTolerance = 24;         // levels of 255 per channel
constexpr double kOutlierShareLimit = 0.005;  // of all pixels
constexpr double kMeanDifferenceLimit = 1.5;  // levels, mean over the frame, per channel

struct Comparison {
    std::string shapeDifference;  // empty when both are RGB pictures of one size
    long outliers = 0;
    int worst = 0;
    double outlierShare = 0;
    double meanDifference = 0;  // of the channel that differs most on average
    png::Image diff;            // per pixel the largest channel difference, amplified
    bool matches() const {
        return shapeDifference.empty() && outlierShare <= kOutlierShareLimit && meanDifference <= kMeanDifferenceLimit;
    }
    std::string summary() const;
};

// Pictures of another size or not RGB never match (and are not read).
Comparison compare(const png::Image& actual, const png::Image& reference);

// reference | new | difference side by side (a missing reference is black).
png::Image sheet(const png::Image& reference, const png::Image& actual, const png::Image& diff);

}  // namespace golden
