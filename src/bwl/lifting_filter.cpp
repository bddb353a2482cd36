// 5/3 lifting over lines of samples. The 1D steps run through the same
// kernel as the decoder's row-pair level, one lane at a time.
#include "bwl/lifting_filter.h"

#include <algorithm>
#include <vector>

namespace bwl {
namespace {

using lifting::kPredictWeight;
using lifting::kUpdateWeight;
using lifting::liftLanes;

// Undoes forwardLanes by running its steps in reverse order with negated weights: first the
// updates of the even samples, then the predictions of the odd ones. For n = 4 the update touches
// x2 from x1 and x3, and x0 from x1 twice; the prediction then touches x1 from x0 and x2, and x3
// from x2 twice.
void inverseLanes(float* x, uint32_t n, size_t stride, size_t lanes) {
    auto at = [&](uint32_t i) { return x + i * stride; };
    for (uint32_t i = 2; i + 1 < n; i += 2) liftLanes(at(i), at(i - 1), at(i + 1), -kUpdateWeight, lanes);
    liftLanes(at(0), at(1), at(1), -kUpdateWeight, lanes);
    for (uint32_t i = 1; i + 2 < n; i += 2) liftLanes(at(i), at(i - 1), at(i + 1), kPredictWeight, lanes);
    liftLanes(at(n - 1), at(n - 2), at(n - 2), kPredictWeight, lanes);
}

// Predicts before updating, because each even sample's update must read its odd neighbours after
// they have become high-pass.
void forwardLanes(float* x, uint32_t n, size_t stride, size_t lanes) {
    auto at = [&](uint32_t i) { return x + i * stride; };
    for (uint32_t i = 1; i + 2 < n; i += 2) liftLanes(at(i), at(i - 1), at(i + 1), -kPredictWeight, lanes);
    liftLanes(at(n - 1), at(n - 2), at(n - 2), -kPredictWeight, lanes);
    for (uint32_t i = 2; i + 1 < n; i += 2) liftLanes(at(i), at(i - 1), at(i + 1), kUpdateWeight, lanes);
    liftLanes(at(0), at(1), at(1), kUpdateWeight, lanes);
}

}  // namespace

void LiftingFilter::liftInverse(float* samples, uint32_t n, size_t stride) { inverseLanes(samples, n, stride, 1); }

void LiftingFilter::liftForward(float* samples, uint32_t n, size_t stride) { forwardLanes(samples, n, stride, 1); }

// A single sample is its own transform.
void LiftingFilter::inverse2D(const float* split, uint32_t side, float* out, size_t outStride) {
    if (side < 2) {
        out[0] = split[0];
        return;
    }
    // Three row pairs of scratch, the size inverse2DByRowPairs asks for.
    std::vector<double> ring(6 * lifting::ringRowDoubles(side));
    const uint32_t h = side / 2;
    // The first h floats of a split row are its evens and the next h its odds.
    const auto copyRow = [&](const float* from, lifting::SplitRow to) {
        std::copy_n(from, h, to.evens);
        std::copy_n(from + h, h, to.odds);
    };
    const auto copyRows = [&](uint32_t i, lifting::SplitRow even, lifting::SplitRow odd) {
        copyRow(split + size_t(2 * i) * side, even);
        copyRow(split + size_t(2 * i + 1) * side, odd);
    };
    inverse2DByRowPairs(side, copyRows, ring.data(), out, outStride);
}

void LiftingFilter::forward2D(float* image, uint32_t side) {
    if (side < 2) return;
    // All rows are done first; then each of the side lanes, side floats apart, is one column, so
    // every column is lifted in the same pass.
    for (uint32_t row = 0; row < side; ++row) forwardLanes(image + size_t(row) * side, side, 1, 1);
    forwardLanes(image, side, side, side);
}

}  // namespace bwl
