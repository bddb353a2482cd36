// The desktop icon's scaling: the centred square, each output pixel the
// mean of the area it covers.
#include "icon.h"

#include <gtest/gtest.h>

namespace {

// A grey frame whose pixel at (x, y) is value(x, y).
template <typename Value>
png::Image greyFrame(int width, int height, Value value) {
    png::Image frame{width, height, 1, std::vector<uint8_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame.pixels[size_t(y) * width + x] = uint8_t(value(x, y));
    return frame;
}

TEST(IconTest, CropsTheCentredSquareAndAveragesWhatEachPixelCovers) {
    // 8 x 4: columns 0-1 and 6-7 lie outside the centred square and are
    // 255; inside, columns 2-3 are 0 and 4-5 are 200.
    const png::Image frame = greyFrame(8, 4, [](int x, int) { return x < 2 || x > 5 ? 255 : x < 4 ? 0 : 200; });
    struct Case {
        int size;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {
        {4, {0, 0, 200, 200, 0, 0, 200, 200, 0, 0, 200, 200, 0, 0, 200, 200}},
        {2, {0, 200, 0, 200}},
        {1, {100}},
        // The middle pixel covers the last two thirds of a 0 column and the
        // first two thirds of a 200 one.
        {3, {0, 100, 200, 0, 100, 200, 0, 100, 200}},
    };
    for (const Case& c : cases) {
        const png::Image icon = icon::squareIcon(frame, c.size);
        EXPECT_EQ(icon.width, c.size);
        EXPECT_EQ(icon.height, c.size);
        EXPECT_EQ(icon.channels, 1);
        EXPECT_EQ(icon.pixels, c.pixels) << "size " << c.size;
    }
}

}  // namespace
