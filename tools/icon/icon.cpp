/*
 * Scales a frame's centred square down by area averaging. spans finds, for one axis, which source
 * samples each output sample covers and by how much. squareIcon builds these for columns and rows,
 * then sums each covered pixel, per channel, weighted by the product of its column and row
 * weights.
 */
#include "icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace icon {
namespace {

// One axis of the scaling: output sample i covers source [i, i + 1) * ratio
// from `first`; each source sample weighs by how much of it lies inside.
struct Span {
    int begin = 0, end = 0;
    std::vector<double> weights;
};

// Worked: sourceLength 5, size 2, ratio 2.5: output 0 covers [0, 2.5), samples 0, 1, 2 weighing
// 0.4, 0.4, 0.2; output 1 covers [2.5, 5), samples 2, 3, 4 weighing 0.2, 0.4, 0.4. Each span's
// weights sum to 1.
std::vector<Span> spans(int first, int sourceLength, int size) {
    const double ratio = double(sourceLength) / size;
    std::vector<Span> result(size);
    for (int i = 0; i < size; ++i) {
        const double from = i * ratio, to = (i + 1) * ratio;
        Span& span = result[i];
        span.begin = int(std::floor(from));
        span.end = std::min(sourceLength, int(std::ceil(to)));
        for (int s = span.begin; s < span.end; ++s)
            span.weights.push_back((std::min<double>(s + 1, to) - std::max<double>(s, from)) / ratio);
        // Shifted last, so the weights are computed on the square while the span indexes the
        // frame.
        span.begin += first;
        span.end += first;
    }
    return result;
}

}  // namespace

png::Image squareIcon(const png::Image& frame, int size) {
    // E.g. a 640 x 480 frame: side 480, columns from 80, rows from 0.
    const int side = std::min(frame.width, frame.height);
    const std::vector<Span> columns = spans((frame.width - side) / 2, side, size);
    const std::vector<Span> rows = spans((frame.height - side) / 2, side, size);
    png::Image out{size, size, frame.channels, std::vector<uint8_t>(size_t(size) * size * frame.channels)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < frame.channels; ++c) {
                double sum = 0;
                for (int sy = rows[y].begin; sy < rows[y].end; ++sy)
                    for (int sx = columns[x].begin; sx < columns[x].end; ++sx)
                        sum += rows[y].weights[sy - rows[y].begin] * columns[x].weights[sx - columns[x].begin] *
                               frame.pixels[(size_t(sy) * frame.width + sx) * frame.channels + c];
                out.pixels[(size_t(y) * size + x) * frame.channels + c] = uint8_t(std::lround(std::clamp(sum, 0.0, 255.0)));
            }
    return out;
}

}  // namespace icon
