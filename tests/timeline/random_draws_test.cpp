// Where the show's random sequence stands at any frame, counted from the
// schedule and the shake's rule: one draw a frame strictly inside the first
// second of the rotating mesh (133 s) and of the underwater pool (143 s),
// none at the cuts themselves nor in their later windows, which do not
// shake; hand-counted for the frame grids of 60 and 25 frames a second.
#include <gtest/gtest.h>

#include "math/random_tables.h"
#include "timeline/random_draws.h"

namespace {

TEST(RandomDrawsTest, OneDrawAFrameInsideEachShakeSecondOnly) {
    const struct {
        int64_t T;
        int draws;
    } cases[] = {
        {132999, 0}, {133000, 0}, {133001, 1}, {133999, 1}, {134000, 0},  // rotating mesh
        {142999, 0}, {143000, 0}, {143001, 1}, {143999, 1}, {144000, 0},  // underwater pool
        {182500, 0}, {187600, 0},  // the same scenes later, asked not to shake
        {0, 0},      {100000, 0}, {203000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(randomDrawsAt(c.T), c.draws) << "at " << c.T << " ms";
}

TEST(RandomDrawsTest, PositionCountsTheGridsFramesBeforeTheOneDrawn) {
    const uint64_t start = kRandomTableDraws;
    const struct {
        int fps;
        int64_t T;
        uint64_t drawn;  // by the shake, before the frame at T
    } cases[] = {
        {60, 0, 0},        {60, 133016, 0},   {60, 133017, 1},    {60, 133500, 29},  {60, 134000, 59},
        {60, 143000, 59},  {60, 143500, 88},  {60, 203000, 118},  {25, 133040, 0},   {25, 133041, 1},
        {25, 134000, 24},  {25, 143960, 47},  {25, 203000, 48},
    };
    for (const auto& c : cases)
        EXPECT_EQ(randomPositionAt(c.T, FrameGrid{c.fps}), start + c.drawn) << c.fps << " fps, at " << c.T << " ms";
}

}  // namespace
