// What the show puts in its window, through its own loop (runShow) after its
// own start-up, on a held clock: the first frame shown after --start, and
// after a jump, is the target's (the lead-in frames are drawn but never
// swapped); by default the window holds the offline renderer's picture byte
// for byte; drawing at 800 x 600 in a larger window shows that picture
// scaled (with linear filtering) into the window's 4:3 area, the bars black.
// Each case runs the show once, in its own process (CTest runs every case
// alone), against frames veltrano-render draws in a process of its own.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/show_options.h"
#include "app/show_steps.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "platform/platform.h"
#include "png_io.h"
#include "timeline/gl_window.h"

#include <SDL2/SDL.h>

namespace {

// A finished frame: its DemoTime, the swaps before it, and the window.
struct Finished {
    int64_t demoTime;
    int64_t swapsBefore;
    png::Image window;
};

struct Script {
    std::vector<Finished> frames;
    int framesAtStart = 0;  // finished at the first target, before the key
    bool keySent = false;
    int framesAfterKey = 0;
};
Script script;

constexpr int64_t kStart = 41000;  // inside the clouds
constexpr int64_t kJump = 5000;    // the Right key

void pressRight() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_RIGHT;
    SDL_PushEvent(&event);
}

// Every finished frame of the show: keeps it, presses Right once the start
// has been drawn three times, and closes three frames after the jump.
void watch(void*) {
    png::Image window;
    platform::drawableSize(&window.width, &window.height);
    window.channels = 3;
    window.pixels = frameTarget::readBackBuffer(window.width, window.height);
    script.frames.push_back({frameState.frameTime, platform::swapCount(), std::move(window)});
    if (script.frames.size() > 200) platform::postClose();  // fails on the counts instead of hanging
    if (!glWindow.loaded) return;
    if (!script.keySent && frameState.frameTime == kStart && ++script.framesAtStart == 3) {
        pressRight();
        script.keySent = true;
    } else if (script.keySent && frameState.frameTime == kStart + kJump && ++script.framesAfterKey == 3) {
        platform::postClose();
    }
}

// The frames the window showed, in order: each one after which a swap came.
std::vector<const Finished*> shownFrames() {
    std::vector<const Finished*> shown;
    for (size_t i = 0; i + 1 < script.frames.size(); ++i)
        if (script.frames[i + 1].swapsBefore > script.frames[i].swapsBefore) shown.push_back(&script.frames[i]);
    return shown;
}

png::Image renderedFrame(int64_t demoTime) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("show-window-" + std::to_string(getpid()) + ".png")).string();
    const std::string command = std::string(VELTRANO_RENDER) + " --time " + std::to_string(demoTime) +
                                " --overwrite --out " + path + " >/dev/null 2>&1";
    png::Image image;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(png::read(path, &image)) << path;
    std::filesystem::remove(path);
    return image;
}

// `picture` scaled into a width x height area as a linear blit does:
// each pixel samples the source at its centre, between the four nearest
// source pixels, clamped at the edges.
png::Image scaledLinearly(const png::Image& picture, int width, int height) {
    png::Image out{width, height, 3, std::vector<uint8_t>(size_t(width) * height * 3)};
    const auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, picture.width - 1), y = std::clamp(y, 0, picture.height - 1);
        return double(picture.pixels[(size_t(y) * picture.width + x) * 3 + c]);
    };
    for (int y = 0; y < height; ++y) {
        const double sy = (y + 0.5) * picture.height / height - 0.5;
        const int y0 = int(std::floor(sy));
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            const double sx = (x + 0.5) * picture.width / width - 0.5;
            const int x0 = int(std::floor(sx));
            const double fx = sx - x0;
            for (int c = 0; c < 3; ++c) {
                const double top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
                const double bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
                out.pixels[(size_t(y) * width + x) * 3 + c] = uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

// The largest difference of one channel between `window`'s area at (left,
// top) and `expected`; 256 when the sizes do not allow the comparison.
int largestDifference(const png::Image& window, int left, int top, const png::Image& expected) {
    if (left + expected.width > window.width || top + expected.height > window.height) return 256;
    int largest = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width * 3; ++x) {
            const int a = window.pixels[(size_t(top + y) * window.width + left) * 3 + x];
            const int b = expected.pixels[size_t(y) * expected.width * 3 + x];
            largest = std::max(largest, std::abs(a - b));
        }
    return largest;
}

bool columnIsBlack(const png::Image& window, int x) {
    for (int y = 0; y < window.height; ++y)
        for (int c = 0; c < 3; ++c)
            if (window.pixels[(size_t(y) * window.width + x) * 3 + c] != 0) return false;
    return true;
}

// Runs the show in a window of the given size, drawing natively (0 x 0) or
// at a chosen size, from kStart with the clock held, then the Right key.
void runShowFromTheStart(int windowWidth, int windowHeight, int renderWidth, int renderHeight) {
    std::string error;
    ASSERT_TRUE(platform::ensureDisplay(&error)) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    demoClock.setSource(heldTime::source());
    heldTime::set(0);
    ShowOptions options;
    options.windowed = true;
    options.windowWidth = windowWidth, options.windowHeight = windowHeight;
    options.renderWidth = renderWidth, options.renderHeight = renderHeight;
    options.start = kStart;
    options.music = false;
    glWindow.addBeforeSwap(watch, nullptr);
    EXPECT_EQ(runShow(options), 0);
    glWindow.removeBeforeSwap(watch, nullptr);
}

// The shown frames after the loading picture: the start's, then (after the
// key) the jump's, and never one of the lead-in frames drawn before either.
void expectOnlyTargetsShown() {
    ASSERT_TRUE(script.keySent) << "the show never drew its start three times";
    const std::vector<const Finished*> shown = shownFrames();
    ASSERT_GE(shown.size(), 6u);
    int hidden = int(script.frames.size() - 1 - shown.size());
    EXPECT_GE(hidden, 2 * PreRoll::kFrames) << "the lead-in frames of --start and of the jump were drawn";
    std::vector<int64_t> times;
    for (size_t i = 1; i < shown.size(); ++i) times.push_back(shown[i]->demoTime);
    const std::vector<int64_t> expected = {kStart, kStart, kStart, kStart + kJump, kStart + kJump};
    EXPECT_EQ(std::vector<int64_t>(times.begin(), times.begin() + std::min(times.size(), expected.size())), expected)
        << "the DemoTimes of the frames shown after the loading picture";
}

// Drawn into a framebuffer of the renderer's size, the window shows the
// renderer's own picture. (Drawn into the window itself, it can differ
// where the window's depth buffer is not the framebuffer's: Xvfb's has 32
// bits and no stencil.)
TEST(ShowWindow, TheFirstFrameShownIsTheStartsAndDrawnAt800x600TheRenderersPictureByteForByte) {
    runShowFromTheStart(800, 600, 800, 600);
    expectOnlyTargetsShown();
    const std::vector<const Finished*> shown = shownFrames();
    ASSERT_GE(shown.size(), 2u);
    const png::Image expected = renderedFrame(kStart);
    const png::Image& window = shown[1]->window;
    ASSERT_EQ(window.width, expected.width);
    ASSERT_EQ(window.height, expected.height);
    EXPECT_TRUE(window.pixels == expected.pixels) << "the first frame shown after --start";
}

TEST(ShowWindow, DrawnAt800x600TheRenderersPictureIsScaledIntoTheWindowsFourByThreeArea) {
    // 1200 x 750: the picture area is 1000 x 750, 100 pixels in from each side.
    runShowFromTheStart(1200, 750, 800, 600);
    expectOnlyTargetsShown();
    const std::vector<const Finished*> shown = shownFrames();
    ASSERT_GE(shown.size(), 2u);
    const png::Image& window = shown[1]->window;
    ASSERT_EQ(window.width, 1200);
    ASSERT_EQ(window.height, 750);
    const png::Image expected = scaledLinearly(renderedFrame(kStart), 1000, 750);
    EXPECT_LE(largestDifference(window, 100, 0, expected), 3) << "the picture, scaled 1.25 times";
    for (int x : {0, 99, 1100, 1199}) EXPECT_TRUE(columnIsBlack(window, x)) << "column " << x << " of the bars";
}

}  // namespace
