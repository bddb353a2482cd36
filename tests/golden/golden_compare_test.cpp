// The golden frames' judge on planted differences: a real frame of the show
// against itself altered the ways a broken scene alters it (moved, tinted,
// an element displaced, another size), and against the noise llvmpipe's
// rounding leaves, which must still match.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <string>

#include "golden_compare.h"
#include "png_io.h"

namespace {

png::Image lavaFrame() {
    png::Image frame;
    std::string error;
    EXPECT_TRUE(png::read(GOLDEN_DIR "/reference/frame-62500.png", &frame, &error)) << error;
    return frame;
}

uint8_t& at(png::Image& image, int x, int y, int channel) {
    return image.pixels[(size_t(y) * image.width + x) * image.channels + channel];
}

uint8_t clamped(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// The picture moved `dx` pixels to the right, its left edge repeated.
png::Image shifted(const png::Image& image, int dx) {
    png::Image out = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) at(out, x, y, c) = image.pixels[(size_t(y) * image.width + std::max(0, x - dx)) * 3 + c];
    return out;
}

// `levels` added to one channel of the rows from `top` down.
png::Image tinted(png::Image image, int top, int channel, int levels) {
    for (int y = top; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) at(image, x, y, channel) = clamped(at(image, x, y, channel) + levels);
    return image;
}

// A white square of `size` pixels with its top-left corner at (x0, y0).
png::Image withSquare(png::Image image, int x0, int y0, int size) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            for (int c = 0; c < 3; ++c) at(image, x, y, c) = 255;
    return image;
}

// What another CPU's rounding does: every value off by one, a scattering of
// pixels (0.2 %) far off.
png::Image roundedElsewhere(png::Image image) {
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = clamped(image.pixels[i] + (i % 2 ? 1 : -1));
    for (size_t p = 0; p < size_t(image.width) * image.height; p += 500) image.pixels[p * 3] ^= 0x80;
    return image;
}

png::Image cropped(const png::Image& image, int height) {
    png::Image out = image;
    out.height = height;
    out.pixels.resize(size_t(image.width) * height * 3);
    return out;
}

png::Image withAlpha(const png::Image& image) {
    png::Image out{image.width, image.height, 4, {}};
    for (size_t p = 0; p < image.pixels.size(); p += 3) out.pixels.insert(out.pixels.end(), {image.pixels[p], image.pixels[p + 1], image.pixels[p + 2], 255});
    return out;
}

TEST(GoldenCompare, MatchesOnlyWhatRoundingCanChange) {
    const png::Image lava = lavaFrame();
    ASSERT_EQ(lava.width, 800);
    ASSERT_EQ(lava.height, 600);
    struct Case {
        const char* change;
        png::Image frame, reference;
        bool matches;
    } cases[] = {
        {"none", lava, lava, true},
        {"rounding of another CPU", roundedElsewhere(lava), lava, true},
        {"a tint of one level over the frame", tinted(lava, 0, 1, 1), lava, true},
        {"a 10-pixel element moved by 60 pixels", withSquare(lava, 460, 300, 10), withSquare(lava, 400, 300, 10), true},
        {"shifted by 2 pixels", shifted(lava, 2), lava, false},
        {"a tint of 4 levels over the lower half", tinted(lava, 300, 2, 4), lava, false},
        {"a tint of 2 levels over the frame", tinted(lava, 0, 0, -2), lava, false},
        {"a 48-pixel element moved by 60 pixels", withSquare(lava, 460, 300, 48), withSquare(lava, 400, 300, 48), false},
        {"another size", cropped(lava, 598), lava, false},
        {"not RGB", withAlpha(lava), lava, false},
    };
    for (const Case& c : cases) {
        const golden::Comparison result = golden::compare(c.frame, c.reference);
        EXPECT_EQ(result.matches(), c.matches) << c.change << ": " << result.summary();
    }
}

TEST(GoldenCompare, SaysHowAFrameDiffers) {
    const png::Image grey{8, 6, 3, std::vector<uint8_t>(8 * 6 * 3, 128)};
    const golden::Comparison tint = golden::compare(tinted(grey, 3, 0, 30), grey);
    EXPECT_EQ(tint.worst, 30);
    EXPECT_EQ(tint.outliers, 8 * 3);
    EXPECT_DOUBLE_EQ(tint.outlierShare, 0.5);
    EXPECT_DOUBLE_EQ(tint.meanDifference, 15);
    EXPECT_NE(tint.summary().find("largest 30"), std::string::npos) << tint.summary();
    ASSERT_EQ(tint.diff.pixels.size(), grey.pixels.size());
    EXPECT_EQ(tint.diff.pixels[0], 0);
    EXPECT_EQ(tint.diff.pixels.back(), 120) << "a difference of 30 shown four times as bright";

    const golden::Comparison size = golden::compare(cropped(grey, 5), grey);
    EXPECT_EQ(size.summary(), "the frame is 8 x 5 with 3 channels, the reference 8 x 6 with 3 channels");
}

}  // namespace
