/*
 * Judges a rendered RGB frame against its reference. compare walks both pixel arrays once: it
 * counts pixels whose largest channel difference exceeds the tolerance, sums each channel's
 * differences for the mean, and builds an amplified grey difference image. summary turns that
 * result into one line of text, and sheet lays reference, frame and difference side by side.
 * Frames of unequal size or not RGB get only a shape description and no pixel measures, so they
 * never match.
 */
#include "golden_compare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace golden {

namespace {

std::string shapeOf(const png::Image& image) {
    return std::to_string(image.width) + " x " + std::to_string(image.height) + " with " +
           std::to_string(image.channels) + " channels";
}

// Also requires the buffer length to agree with the stated size, so compare never reads past the
// end of either pixel array.
bool isRgb(const png::Image& image) {
    return image.channels == 3 && image.pixels.size() == size_t(image.width) * image.height * 3;
}

}  // namespace

Comparison compare(const png::Image& actual, const png::Image& reference) {
    Comparison result;
    // On a shape mismatch only shapeDifference is set; diff stays empty and every measure stays
    // zero, and matches() fails on the text alone.
    if (!isRgb(actual) || !isRgb(reference) || actual.width != reference.width || actual.height != reference.height) {
        result.shapeDifference = "the frame is " + shapeOf(actual) + ", the reference " + shapeOf(reference);
        return result;
    }
    result.diff = {actual.width, actual.height, 3, std::vector<uint8_t>(actual.pixels.size())};
    const size_t pixels = size_t(actual.width) * actual.height;
    // Sums are kept per channel so the mean is that of the worst channel rather than diluted over
    // three. For example, a tint of 2 on one channel gives a mean of 2, not 2/3.
    double channelSums[3] = {0, 0, 0};
    for (size_t p = 0; p < pixels; ++p) {
        int largest = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(actual.pixels[p * 3 + c]) - int(reference.pixels[p * 3 + c]));
            channelSums[c] += d;
            largest = std::max(largest, d);
        }
        result.worst = std::max(result.worst, largest);
        result.outliers += largest > kChannelTolerance;
        // The difference is amplified fourfold and clamped: 30 shows as 120, and 64 or more shows
        // as white. All three channels get one value, so the image is grey.
        const uint8_t shown = uint8_t(std::min(255, largest * 4));
        for (int c = 0; c < 3; ++c) result.diff.pixels[p * 3 + c] = shown;
    }
    // Guards the division for a 0 x 0 frame, which counts as matching.
    result.outlierShare = pixels ? double(result.outliers) / double(pixels) : 0;
    result.meanDifference = pixels ? *std::max_element(channelSums, channelSums + 3) / double(pixels) : 0;
    return result;
}

std::string Comparison::summary() const {
    if (!shapeDifference.empty()) return shapeDifference;
    std::ostringstream text;
    text << outliers << " pixels differ by more than " << kChannelTolerance << " (" << outlierShare * 100
         << " %, limit " << kOutlierShareLimit * 100 << " %; largest " << worst << "), mean difference "
         << meanDifference << " levels (limit " << kMeanDifferenceLimit << ")";
    return text.str();
}

png::Image sheet(const png::Image& reference, const png::Image& actual, const png::Image& diff) {
    const int w = actual.width, h = actual.height;
    png::Image out{3 * w, h, 3, std::vector<uint8_t>(size_t(3 * w) * h * 3)};
    const png::Image* panels[3] = {&reference, &actual, &diff};
    for (int i = 0; i < 3; ++i) {
        const png::Image& panel = *panels[i];
        // A panel of another shape is skipped and its third of the sheet stays black, because the
        // vector starts zero-filled. This covers the empty reference and diff that golden-sheet
        // passes when there is no usable reference.
        if (panel.width != w || panel.height != h || panel.channels != 3) continue;
        for (int y = 0; y < h; ++y)
            std::memcpy(&out.pixels[(size_t(y) * 3 * w + size_t(i) * w) * 3], &panel.pixels[size_t(y) * w * 3],
                        size_t(w) * 3);
    }
    return out;
}

}  // namespace golden
