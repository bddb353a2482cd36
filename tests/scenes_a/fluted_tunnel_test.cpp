// The fluted tunnel: the two texture layers' coordinates along the axis, the
// flutes' radii and the state the block leaves behind.
#include <epoxy/gl.h>

#include "scenes/fluted_tunnel.h"
#include "tunnel_grotto_fixture.h"

namespace {

using FlutedTunnelTest = test::TunnelGrottoTest;

// Per pixel: does it show the tunnel wall (green 40 from the diffuse
// stand-in) with both layers reading clearly (blurred far walls do not), and
// is the diffuse stripe (red) and the bump stripe (blue) there.
struct StripeSample {
    bool clear, diffuse, bumps;
};

std::vector<StripeSample> stripesAt(int64_t time) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawFlutedTunnel(time);
    std::vector<StripeSample> samples;
    for (const test::Rgb& p : test::readScreen()) {
        const bool wall = p[1] > 20 && p[1] < 60;
        const bool decided = (p[0] < 50 || p[0] > 150) && (p[2] < 50 || p[2] > 150);
        samples.push_back({wall && decided, p[0] > 150, p[2] > 150});
    }
    return samples;
}

size_t clearCount(const std::vector<StripeSample>& samples) {
    size_t count = 0;
    for (const StripeSample& s : samples) count += s.clear;
    return count;
}

// Share of the pixels clear in both pictures for which holds(a, b) is true.
double shareWhere(const std::vector<StripeSample>& a, const std::vector<StripeSample>& b,
                  bool (*holds)(const StripeSample&, const StripeSample&)) {
    size_t both = 0, count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].clear || !b[i].clear) continue;
        ++both;
        count += holds(a[i], b[i]);
    }
    return both ? double(count) / both : 0;
}

bool layersAgree(const StripeSample& s, const StripeSample&) { return s.diffuse == s.bumps; }
bool layersDiffer(const StripeSample& s, const StripeSample&) { return s.diffuse != s.bumps; }
bool bothFlipped(const StripeSample& now, const StripeSample& before) {
    return now.diffuse != before.diffuse && now.bumps != before.bumps;
}

// Both layers start on the same coordinates and slide half a texture a
// second in opposite directions: after 500 ms they lie half a texture
// apart, after 1000 ms each has moved by half and they meet again.
TEST_F(FlutedTunnelTest, LayersSlideHalfATextureASecondInOppositeDirections) {
    const std::vector<StripeSample> start = stripesAt(0);
    ASSERT_GT(clearCount(start), 800u * 600u / 3) << "too little of the wall reads clearly";
    EXPECT_GT(shareWhere(start, start, layersAgree), 0.97);
    const std::vector<StripeSample> half = stripesAt(500);
    EXPECT_GT(shareWhere(half, half, layersDiffer), 0.97);
    const std::vector<StripeSample> second = stripesAt(1000);
    EXPECT_GT(shareWhere(second, second, layersAgree), 0.97);
    EXPECT_GT(shareWhere(second, start, bothFlipped), 0.97);
}

TEST_F(FlutedTunnelTest, EightFlutesSwellAndNarrowAroundTheAxis) {
    struct Case {
        int segment;
        float radius;
    };
    for (const Case& c : {Case{0, 0.8f}, Case{2, 0.95f}, Case{6, 0.65f}, Case{10, 0.95f}, Case{62, 0.65f},
                          Case{64, 0.8f}}) {
        EXPECT_NEAR(flutedTunnelRadius(c.segment), c.radius, 1e-5f) << "segment " << c.segment;
    }
}

// Unit 0 modulates the white colour, unit 1 adds: red stripe 200 plus blue
// stripe 200 over green 40.
TEST_F(FlutedTunnelTest, CombinesBothUnits) {
    drawFlutedTunnel(0);
    const test::Rgb centre = test::readPixel(400, 300);
    EXPECT_NEAR(centre[1], 40, 6);
    EXPECT_TRUE((centre[0] > 150 && centre[2] > 150) || (centre[0] < 50 && centre[2] < 50))
        << centre[0] << ", " << centre[1] << ", " << centre[2];
}

}  // namespace
