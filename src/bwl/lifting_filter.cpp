// 5/3 lifting. All four steps are one kernel, target += (left + right) * weight,
// with the missing neighbour at either end mirrored (x[-1] = x[1],
// x[n] = x[n-2]); doubling a float and scaling by 0.25 or 0.5 are exact in
// double, so the mirrored form gives the same bits as x[0] - x[1] / 2.
// Samples are independent across columns, so the decoder lifts all columns a
// whole row at a time; rows are lifted with their even and odd samples in two
// separate runs, where every step reads its neighbours in order. Both give the
// same floats as one line after another while letting the compiler use wide
// vectors. Where the compiler and CPU allow, the hot loops are also built for
// AVX2 and AVX-512 and picked at run time.
#include "bwl/lifting_filter.h"

#include "bwl/vector_clones.h"

namespace bwl {
namespace {

constexpr double kUpdateWeight = 0.25;
constexpr double kPredictWeight = 0.5;

// `lanes` neighbouring samples at once, each lane one float further on.
inline void liftLanes(float* __restrict target, const float* left, const float* right, double weight, size_t lanes) {
    for (size_t k = 0; k < lanes; ++k) {
        target[k] = float(double(target[k]) + (double(left[k]) + double(right[k])) * weight);
    }
}

inline void inverseLanes(float* x, uint32_t n, size_t stride, size_t lanes) {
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

BWL_VECTOR_CLONES
void inverseColumns(float* image, uint32_t side, size_t rowStride) { inverseLanes(image, side, rowStride, side); }

// One row held as evens e[0..h) and odds o[0..h): the steps of inverseLanes
// with x[2m] = e[m] and x[2m+1] = o[m]; then interleaved into `natural`.
BWL_VECTOR_CLONES
void inverseSplitRow(float* row, uint32_t side, float* __restrict natural) {
    const uint32_t h = side / 2;
    float* e = row;
    float* o = row + h;
    for (uint32_t m = 1; m < h; ++m) e[m] = float(double(e[m]) + (double(o[m - 1]) + double(o[m])) * -kUpdateWeight);
    e[0] = float(double(e[0]) + (double(o[0]) + double(o[0])) * -kUpdateWeight);
    for (uint32_t m = 0; m + 1 < h; ++m) o[m] = float(double(o[m]) + (double(e[m]) + double(e[m + 1])) * kPredictWeight);
    o[h - 1] = float(double(o[h - 1]) + (double(e[h - 1]) + double(e[h - 1])) * kPredictWeight);
    for (uint32_t m = 0; m < h; ++m) {
        natural[2 * m] = e[m];
        natural[2 * m + 1] = o[m];
    }
}

}  // namespace

void LiftingFilter::liftInverse(float* samples, uint32_t n, size_t stride) { inverseLanes(samples, n, stride, 1); }

void LiftingFilter::liftForward(float* samples, uint32_t n, size_t stride) { forwardLanes(samples, n, stride, 1); }

void LiftingFilter::inverse2D(float* split, uint32_t side, float* out, size_t outStride) {
    if (side < 2) {
        out[0] = split[0];
        return;
    }
    inverseColumns(split, side, side);
    for (uint32_t row = 0; row < side; ++row) inverseSplitRow(split + size_t(row) * side, side, out + row * outStride);
}

void LiftingFilter::forward2D(float* image, uint32_t side) {
    if (side < 2) return;
    for (uint32_t row = 0; row < side; ++row) forwardLanes(image + size_t(row) * side, side, 1, 1);
    forwardLanes(image, side, side, side);
}

}  // namespace bwl
