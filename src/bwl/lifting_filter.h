// The LeGall 5/3 lifting filter with whole-sample symmetric extension: the
// inverse the decoder runs and the forward step the encoder runs. Every
// sample is rebuilt in double precision and rounded to float when stored,
// which is what makes decoded pixels reproducible bit for bit.
// The decoder's 2D level is an inline template so that the vector-cloned
// loop that feeds it (wavelet_layer.cpp) is built for each instruction set.
// Depends on: nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace bwl {

namespace lifting {

inline constexpr double kUpdateWeight = 0.25;
inline constexpr double kPredictWeight = 0.5;

// target[k] += (left[k] + right[k]) * weight for `lanes` neighbouring
// samples, formed in double and rounded to float. All four lifting steps are
// this kernel, the missing neighbour at either end mirrored (x[-1] = x[1],
// x[n] = x[n-2]); doubling a float and scaling by 0.25 or 0.5 are exact in
// double, so the mirrored form gives the same bits as x[0] - x[1] / 2 and
// x[n-1] + x[n-2]. Samples are floats, or doubles that always hold a float
// (the decoder's rows: kept as doubles, a sample is converted once rather
// than at every step that reads it).
template <typename Sample>
[[gnu::always_inline]] inline void liftLanes(Sample* __restrict target, const Sample* left, const Sample* right,
                                             double weight, size_t lanes) {
    for (size_t k = 0; k < lanes; ++k)
        target[k] = Sample(float(double(target[k]) + (double(left[k]) + double(right[k])) * weight));
}

inline double roundedToFloat(double value) { return double(float(value)); }

// A row of the decoder's ring, split into its h even samples and its h odd
// ones, kept as doubles that hold floats. Around the odds sit the mirrored
// neighbours the horizontal steps need, evens[h] = evens[h-1],
// odds[-1] = odds[0] and odds[h] = odds[h-2], so that every loop runs whole
// vectors: the evens, a gap of kRowGap, the odds and a tail of kRowGap. A
// gap of eight keeps the odds as aligned as the evens.
inline constexpr uint32_t kRowGap = 8;
inline constexpr size_t ringRowDoubles(uint32_t side) { return size_t(side) + 2 * kRowGap; }

struct SplitRow {
    double* evens;
    double* odds;
};
inline SplitRow splitRowAt(double* row, uint32_t side) { return {row, row + side / 2 + kRowGap}; }

// One vertical step for both halves of a row: target += (above + below) * weight.
[[gnu::always_inline]] inline void liftRowAcross(SplitRow target, SplitRow above, SplitRow below, double weight,
                                                 uint32_t h) {
    liftLanes(target.evens, above.evens, below.evens, weight, h);
    liftLanes(target.odds, above.odds, below.odds, weight, h);
}

inline void writeMirrors(SplitRow row, uint32_t h) {
    row.evens[h] = row.evens[h - 1];
    row.odds[-1] = row.odds[0];
    row.odds[h] = h >= 2 ? row.odds[h - 2] : row.odds[0];
}

// The row's horizontal steps, interleaved into `natural` as floats. Every
// even sample's update is formed twice, for itself and for the odd sample
// before it, so that the loop reads only samples stored long before (a
// vector load over just-stored neighbours would stall).
[[gnu::always_inline]] inline void liftSplitRow(SplitRow row, uint32_t h, float* __restrict natural) {
    const double* e = row.evens;
    const double* o = row.odds;
    const double* evenAfter = e + 1;
    const double* oddBefore = o - 1;
    const double* oddAfter = o + 1;
    for (uint32_t m = 0; m < h; ++m) {
        const double even = roundedToFloat(e[m] + (oddBefore[m] + o[m]) * -kUpdateWeight);
        const double next = roundedToFloat(evenAfter[m] + (o[m] + oddAfter[m]) * -kUpdateWeight);
        natural[2 * m] = float(even);
        natural[2 * m + 1] = float(o[m] + (even + next) * kPredictWeight);
    }
}

}  // namespace lifting

// One inverse 2D level of a side x side image (side >= 2), every column and
// then every row, computed a row pair at a time so that the work stays in a
// few cached rows: fillRows(i, even, odd) writes rows 2i and 2i + 1 of the
// level as SplitRows. A row's vertical steps finish one row pair later and
// its horizontal steps one more row pair after that, when its mirrors are
// stored. That gives the same floats as whole columns first and whole rows
// after, since a row's horizontal steps read only that row. `ring` is
// scratch for 6 * ringRowDoubles(side) doubles (three row pairs); the
// result goes to out in natural order, rows outStride floats apart.
template <typename FillRows>
[[gnu::always_inline]] inline void inverse2DByRowPairs(uint32_t side, FillRows fillRows, double* ring, float* out,
                                                       size_t outStride) {
    using namespace lifting;
    const uint32_t h = side / 2;
    const size_t rowSize = ringRowDoubles(side);
    const auto even = [&](uint32_t i) { return splitRowAt(ring + (i % 3) * 2 * rowSize, side); };
    const auto odd = [&](uint32_t i) { return splitRowAt(ring + (i % 3) * 2 * rowSize + rowSize, side); };
    // The odd row of pair i is predicted from the even rows around it; the
    // pair is then final down its columns.
    const auto finishColumns = [&](uint32_t i, SplitRow evenBelow) {
        liftRowAcross(odd(i), even(i), evenBelow, kPredictWeight, h);
        writeMirrors(even(i), h);
        writeMirrors(odd(i), h);
    };
    const auto liftRows = [&](uint32_t i) {
        float* rows = out + size_t(2 * i) * outStride;
        liftSplitRow(even(i), h, rows);
        liftSplitRow(odd(i), h, rows + outStride);
    };
    for (uint32_t i = 0; i < h; ++i) {
        fillRows(i, even(i), odd(i));
        // The update reads the odd rows before their own prediction.
        liftRowAcross(even(i), odd(i > 0 ? i - 1 : 0), odd(i), -kUpdateWeight, h);
        if (i > 0) finishColumns(i - 1, even(i));
        if (i > 1) liftRows(i - 2);
    }
    finishColumns(h - 1, even(h - 1));
    if (h > 1) liftRows(h - 2);
    liftRows(h - 1);
}

// One inverse 2D level whose band is all +0 (side >= 2). The update steps
// then add -0 to every even sample and change nothing, and every odd sample
// is +0 plus the mean of its two neighbours, so the level is the coarse
// image with the samples between its values interpolated, rounded as the
// lifting rounds them: the same floats for much less work.
// coarseRow(i, evens) writes coarse row i as doubles; `rows` is scratch for
// 3 * ringRowDoubles(side) doubles.
template <typename CoarseRow>
[[gnu::always_inline]] inline void interpolate2D(uint32_t side, CoarseRow coarseRow, double* rows, float* out,
                                                 size_t outStride) {
    using namespace lifting;
    const uint32_t h = side / 2;
    const size_t rowSize = ringRowDoubles(side);
    // Rows of h samples followed by their mirror, evens[h] = evens[h-1]:
    // coarse rows i and i + 1 take turns in the first two, the row between
    // them is the third.
    double* coarse[2] = {rows, rows + rowSize};
    double* between = rows + 2 * rowSize;
    const auto interpolateRow = [h](double* evens, float* __restrict natural) {
        evens[h] = evens[h - 1];
        for (uint32_t m = 0; m < h; ++m) {
            natural[2 * m] = float(evens[m]);
            natural[2 * m + 1] = float(0.0 + (evens[m] + evens[m + 1]) * kPredictWeight);
        }
    };
    coarseRow(0, coarse[0]);
    for (uint32_t i = 0; i < h; ++i) {
        double* above = coarse[i & 1];
        double* below = coarse[(i + 1) & 1];
        if (i + 1 < h) coarseRow(i + 1, below);
        const double* next = i + 1 < h ? below : above;  // x[n] = x[n-2] at the bottom
        for (uint32_t m = 0; m < h; ++m) between[m] = roundedToFloat(0.0 + (above[m] + next[m]) * kPredictWeight);
        float* rowsOut = out + size_t(2 * i) * outStride;
        interpolateRow(above, rowsOut);
        interpolateRow(between, rowsOut + outStride);
    }
}

class LiftingFilter {
public:
    // 1D inverse over n samples (n a power of two, at least 2), `stride`
    // floats apart.
    static void liftInverse(float* samples, uint32_t n, size_t stride);
    // 1D forward step that liftInverse undoes: low-pass at even positions,
    // high-pass at odd ones.
    static void liftForward(float* samples, uint32_t n, size_t stride);

    // One inverse 2D level of the side x side image in `split` (row-major,
    // stride side, rows split into their even samples and then their odd
    // ones; left unchanged): the same floats as liftInverse over each column
    // and then each row. The result goes to `out` in natural order, rows
    // outStride floats apart.
    static void inverse2D(const float* split, uint32_t side, float* out, size_t outStride);
    // The forward 2D level that inverse2D undoes: every row, then every column.
    static void forward2D(float* image, uint32_t side);
};

}  // namespace bwl
