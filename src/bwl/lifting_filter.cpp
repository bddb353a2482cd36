// 5/3 lifting. All four steps are one kernel, target += (left + right) * weight,
// with the missing neighbour at either end mirrored (x[-1] = x[1],
// x[n] = x[n-2]); doubling a float and scaling by 0.25 or 0.5 are exact in
// double, so the mirrored form gives the same bits as x[0] - x[1] / 2.
// Columns are lifted a whole row at a time: the columns are independent, so
// this gives the same floats as one column after another and reads memory in
// order.
#include "bwl/lifting_filter.h"

namespace bwl {
namespace {

// `lanes` neighbouring samples at once, each lane one float further on.
inline void liftLanes(float* target, const float* left, const float* right, double weight, size_t lanes) {
    for (size_t k = 0; k < lanes; ++k) {
        target[k] = float(double(target[k]) + (double(left[k]) + double(right[k])) * weight);
    }
}

constexpr double kUpdateWeight = 0.25;
constexpr double kPredictWeight = 0.5;

void inverseLanes(float* x, uint32_t n, size_t stride, size_t lanes) {
    auto at = [&](uint32_t i) { return x + i * stride; };
    for (uint32_t i = 2; i + 1 < n; i += 2) liftLanes(at(i), at(i - 1), at(i + 1), -kUpdateWeight, lanes);
    liftLanes(at(0), at(1), at(1), -kUpdateWeight, lanes);
    for (uint32_t i = 1; i + 2 < n; i += 2) liftLanes(at(i), at(i - 1), at(i + 1), kPredictWeight, lanes);
    liftLanes(at(n - 1), at(n - 2), at(n - 2), kPredictWeight, lanes);
}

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

void LiftingFilter::inverse2D(float* image, uint32_t side) {
    if (side < 2) return;
    inverseLanes(image, side, side, side);
    for (uint32_t row = 0; row < side; ++row) inverseLanes(image + size_t(row) * side, side, 1, 1);
}

void LiftingFilter::forward2D(float* image, uint32_t side) {
    if (side < 2) return;
    for (uint32_t row = 0; row < side; ++row) forwardLanes(image + size_t(row) * side, side, 1, 1);
    forwardLanes(image, side, side, side);
}

}  // namespace bwl
