// The LeGall 5/3 lifting filter with whole-sample symmetric extension: the
// inverse the decoder runs and the forward step the encoder runs. Every
// sample is rebuilt in double precision and rounded to float when stored,
// which is what makes decoded pixels reproducible bit for bit.
// Depends on: nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace bwl {

class LiftingFilter {
public:
    // 1D inverse over n samples (n a power of two, at least 2), `stride`
    // floats apart.
    static void liftInverse(float* samples, uint32_t n, size_t stride);
    // 1D forward step that liftInverse undoes: low-pass at even positions,
    // high-pass at odd ones.
    static void liftForward(float* samples, uint32_t n, size_t stride);

    // One inverse 2D level of the side x side image in `split` (row-major,
    // stride side, used as scratch): every column, then every row, giving the
    // same floats as liftInverse over each column and then each row. Rows
    // arrive split, their even samples first and their odd samples after them
    // (columns are lifted all at once, so their order within a row does not
    // matter); the result goes to `out` in natural order, rows outStride
    // floats apart.
    static void inverse2D(float* split, uint32_t side, float* out, size_t outStride);
    // The forward 2D level that inverse2D undoes: every row, then every column.
    static void forward2D(float* image, uint32_t side);
};

}  // namespace bwl
