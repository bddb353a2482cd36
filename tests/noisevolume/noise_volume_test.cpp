// The noise volume loads through the engine's DDS parser as a 64^3 RGBA
// volume, and every channel wraps without a seam along every axis.
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/dds_volume.h"
#include "noise_volume.h"

namespace {

TEST(NoiseVolume, ParsesAsARgbaVolumeAndTilesAlongEveryAxis) {
    std::vector<uint8_t> file = noisevolume::buildDds();
    dds::Volume v = dds::parseVolume(file.data(), file.size());
    ASSERT_TRUE(v.ok()) << v.problem;
    const int n = noisevolume::kSide;
    ASSERT_EQ(v.width, 64u);
    ASSERT_EQ(v.height, 64u);
    ASSERT_EQ(v.depth, 64u);
    ASSERT_EQ(v.bytesPerPixel, 4);
    auto at = [&](int x, int y, int z, int c) { return static_cast<int>(v.pixels[((static_cast<size_t>(z) * n + y) * n + x) * 4 + c]); };
    EXPECT_EQ(at(5, 6, 7, 0), noisevolume::voxel(5, 6, 7, 0));  // red stays red after BGRA storage
    for (int c = 0; c < 4; ++c) {
        for (int axis = 0; axis < 3; ++axis) {
            double interior = 0, wrap = 0;
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b) {
                    auto value = [&](int k) {
                        int p[3] = {a, b, k};
                        std::swap(p[axis], p[2]);
                        return at(p[0], p[1], p[2], c);
                    };
                    interior += std::abs(value(n / 2) - value(n / 2 - 1));
                    wrap += std::abs(value(0) - value(n - 1));
                }
            }
            EXPECT_LT(wrap, 1.5 * interior + n * n) << "channel " << c << " axis " << axis;
        }
    }
}

}  // namespace
