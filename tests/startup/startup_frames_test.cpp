// Frames of the start-up and the old-film opening, drawn by veltrano-render
// from the run folder and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "png_io.h"

namespace {

png::Image render(const std::string& arguments, const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name + ".png";
    const int status =
        std::system(("./veltrano-render " + arguments + " --overwrite --out " + path + " 2>/dev/null").c_str());
    png::Image image;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
    EXPECT_TRUE(png::read(path, &image)) << path;
    return image;
}

double luma(const png::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 3];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Mean absolute luma step between neighbouring columns (or rows) at `at`,
// and over the whole picture for comparison.
double stepAcross(const png::Image& image, int at, bool vertical) {
    double sum = 0;
    const int n = vertical ? image.height : image.width;
    for (int i = 0; i < n; ++i)
        sum += vertical ? std::abs(luma(image, at, i) - luma(image, at - 1, i))
                        : std::abs(luma(image, i, at) - luma(image, i, at - 1));
    return sum / n;
}

double meanLuma(const png::Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += luma(image, x, y);
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(StartupFramesTest, LoadingPictureIsWholeUprightAndSeamless) {
    const png::Image image = render("--loading-screen", "loading");
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    // The title sits across the upper middle, bright on a dark ground; upside
    // down it would sit in the lower half.
    const double title = meanLuma(image, 60, 220, 740, 300);
    const double lowerBand = meanLuma(image, 60, 300, 740, 380);
    EXPECT_GT(title, 2 * lowerBand + 20);
    EXPECT_LT(meanLuma(image, 0, 0, 800, 40), 60);
    // Every tile is drawn: no corner region is left at the black clear colour.
    for (auto [x, y] : {std::pair{100, 100}, {700, 100}, {100, 560}, {700, 560}})
        EXPECT_GT(meanLuma(image, x - 20, y - 20, x + 20, y + 20), 2) << x << "," << y;
    // The tile edges at x = 512 and y = 512 step no more than the picture does nearby.
    EXPECT_LT(stepAcross(image, 512, true), stepAcross(image, 500, true) + 4);
    EXPECT_LT(stepAcross(image, 512, false), stepAcross(image, 500, false) + 4);
}

TEST(StartupFramesTest, EmptyOldFilmFrameShowsScratchesAndBlipsOnBlack) {
    const png::Image image = render("--time 21000", "oldfilm-empty");
    const double mean = meanLuma(image, 0, 0, 800, 600);
    int bright = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) bright += luma(image, x, y) > 60;
    EXPECT_LT(mean, 40) << "the picture is mostly black";
    EXPECT_GT(bright, 200) << "scratches or blips must show";
}

TEST(StartupFramesTest, OldFilmStopsAt37Seconds) {
    // At 37000 exactly neither the bracket nor the STOP card runs: black.
    const png::Image image = render("--time 37000", "oldfilm-end");
    EXPECT_EQ(meanLuma(image, 0, 0, 800, 600), 0);
}

}  // namespace
