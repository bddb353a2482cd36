// A real GL context for tests: a hidden 800 x 600 window opened once per
// process through the engine's own GlWindow (a private Xvfb is started when
// there is no display), and helpers that read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace test {

// True when the context is current; the reason is printed otherwise.
bool openGlContext();

using Rgb = std::array<int, 3>;
// The colour at (x, y) of the buffer being drawn, y counted from the top.
Rgb readPixel(int x, int y);

// Puts back the resting state a frame of the show starts from (screen
// viewport, identity modelview, depth test LESS, no blending), whatever an
// earlier test left, then opens a frame with glWindow.beginFrame().
void beginRestingFrame();

// Fixture for tests that draw: fails fast when no context can be had.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openGlContext()) << "no GL context"; }
};

}  // namespace test

namespace test {
// Points the demo clock at a held time: DemoClock::now() returns `ms`
// after the clock's start, as in the offline renderer.
void holdDemoTime(int64_t ms);
}  // namespace test
