// A real GL context for tests, opened once per process through the
// engine's own GlWindow: an off-screen context with an 800 x 600
// framebuffer standing in for the window (no window system needed), or,
// for the tests of the window itself, a hidden 800 x 600 window (on a
// private Xvfb when there is no display); and helpers that read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace test {

// True when the context is current; the reason is printed otherwise. A
// process opens one kind only.
bool openGlContext();
bool openWindowContext();

using Rgb = std::array<int, 3>;
// The colour at (x, y) of the buffer being drawn, y counted from the top.
Rgb readPixel(int x, int y);

// Puts back the resting state a frame of the show starts from (screen
// viewport, identity modelview, depth test LESS, no blending), whatever an
// earlier test left, then opens a frame with glWindow.beginFrame().
void beginRestingFrame();

// Fixtures for tests that draw: fail fast when no context can be had.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openGlContext()) << "no GL context"; }
};
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openWindowContext()) << "no GL window"; }
};

}  // namespace test

namespace test {
// Points the demo clock at a held time: DemoClock::now() returns `ms`
// after the clock's start, as in the offline renderer.
void holdDemoTime(int64_t ms);
}  // namespace test
