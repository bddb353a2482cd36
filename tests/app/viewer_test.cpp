// The viewer's controls on the real show: pause, jumps, scene jumps, frame
// steps, the music's place and its silence while a jump's pre-roll draws, a
// stop request during a pre-roll, a resized drawable and the information
// overlay, against the offline renderer's frames and the GL state the
// show's next frame expects.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "app/info_overlay.h"
#include "app/music_player.h"
#include "app/show_steps.h"
#include "app/show_transport.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "program/stop_request.h"
#include "support/show_renderer.h"
#include "timeline/gl_window.h"
#include "timeline/timeline.h"

namespace {

using test::showRendererInAWindow;

// A running clock that moves only when the test says so.
int64_t runningTicks = 0;
const TimeSource kRunningClock{[] { return runningTicks; }, [] { return int64_t(1000); },
                               [] { return uint32_t(runningTicks); }};

// The back buffer as the offline renderer hands it out: RGB rows top down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::array<int, 3> at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

void captureBackBuffer(void* user) {
    Picture& captured = *static_cast<Picture*>(user);
    frameTarget::size(&captured.width, &captured.height);
    captured.pixels = frameTarget::readBackBuffer(captured.width, captured.height);
}

// Draws one frame with `draw` and returns what it put in the back buffer.
template <typename Draw>
Picture pictureOf(Draw draw) {
    Picture captured;
    const ScopedBeforeSwap capture(captureBackBuffer, &captured);
    draw();
    return captured;
}

// Puts the demo clock on `source`, started at 0.
void useClock(const TimeSource& source) {
    heldTime::set(0);
    demoClock.setSource(source);
    demoClock.calibrate();
    demoClock.start();
}

// The offline renderer's frame, on its held clock; the running clock is
// back afterwards.
Picture offlineFrame(int64_t time) {
    useClock(heldTime::source());
    Picture picture;
    showRendererInAWindow().render({time}, 0, [](int64_t, const png::Image& frame, void* user) {
        Picture& p = *static_cast<Picture*>(user);
        p.width = frame.width, p.height = frame.height, p.pixels = frame.pixels;
    }, &picture);
    useClock(kRunningClock);
    return picture;
}

void drainGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        showRendererInAWindow();
        drainGlErrors();
        runningTicks = 0;
        useClock(kRunningClock);
    }
    // Back to the offline renderer's held clock.
    void TearDown() override { useClock(heldTime::source()); }
    ShowTransport transport;
};

TEST_F(ViewerTest, PauseFreezesDemoTimeWhileFramesKeepBeingDrawn) {
    transport.jumpTo(45000);
    runningTicks += 250;
    Timeline::runFrame();
    EXPECT_EQ(frameState.frameTime, 45250);
    transport.togglePause();
    for (int frame = 0; frame < 3; ++frame) {
        runningTicks += 400;
        Timeline::runFrame();
        EXPECT_EQ(frameState.frameTime, 45250) << "paused frame " << frame;
    }
    transport.togglePause();
    runningTicks += 40;
    Timeline::runFrame();
    EXPECT_EQ(frameState.frameTime, 45290) << "the clock runs on from where it stood";
}

TEST_F(ViewerTest, SeekLandsOnItsDemoTimeWithTheOfflineRenderersPicture) {
    for (int64_t time : {12000, 65250, 126000}) {  // inside the old film, the lava grotto, the ribbon glow
        const Picture expected = offlineFrame(time);
        runningTicks = time;  // the system tick count some effects scroll by reads as the offline one
        transport.jumpTo(time);
        EXPECT_EQ(transport.now(), time);
        const Picture live = pictureOf([] { Timeline::runFrame(); });
        EXPECT_EQ(frameState.frameTime, time);
        ASSERT_EQ(live.width, expected.width);
        EXPECT_TRUE(live.pixels == expected.pixels) << "the frame after a seek to " << time << " ms";
    }
}

// Paused, each press moves one frame of the show's 60 fps grid (frame k at
// floor(k * 1000 / 60) ms, as a capture at 60 fps draws them): from a frame
// of the grid, from a time between two (after a seek), and at both ends of
// the show, where it stays.
TEST_F(ViewerTest, FrameStepsWhilePausedMoveOneFrameOfTheGridEachPress) {
    transport.jumpTo(30000);
    transport.stepFrame(1);
    EXPECT_EQ(transport.now(), 30000) << "not while running";
    transport.togglePause();
    const struct {
        int64_t from;
        int direction;
        std::vector<int64_t> presses;  // where each press lands
    } cases[] = {
        {5000, 1, {5016, 5033, 5050, 5066, 5083}},
        {5050, -1, {5033, 5016, 5000}},
        {5005, 1, {5016, 5033}},
        {5005, -1, {5000, 4983}},
        {202975, 1, {202983, 203000, 203000}},
        {16, -1, {0, 0}},
    };
    for (const auto& c : cases) {
        transport.jumpTo(c.from);
        for (size_t press = 0; press < c.presses.size(); ++press) {
            transport.stepFrame(c.direction);
            EXPECT_EQ(transport.now(), c.presses[press]) << "from " << c.from << ", press " << press + 1;
        }
    }
    transport.jumpTo(30033);
    transport.stepFrame(-1);
    const Picture stepped = pictureOf([] { Timeline::runFrame(); });
    EXPECT_TRUE(stepped.pixels == offlineFrame(30016).pixels) << "a step back is a jump";
}

TEST_F(ViewerTest, SceneKeysLandOnSceneStarts) {
    transport.togglePause();
    transport.jumpTo(70000);  // inside the hedgehog
    transport.nextScene();
    EXPECT_EQ(transport.now(), 77000);
    Timeline::runFrame();
    EXPECT_EQ(frameState.frameTime, 77000);
    transport.previousScene();
    EXPECT_EQ(transport.now(), 68500) << "just arrived at a start: the one before";
    transport.jumpTo(200500);
    transport.nextScene();
    EXPECT_EQ(transport.now(), 203000) << "after the last scene: the end of the show";
    transport.jumpTo(-5000);
    EXPECT_EQ(transport.now(), 0);
}

// SDL_mixer opens its output with SDL_OpenAudioDevice, whose ids start at 2
// (1 is SDL_OpenAudio's, which nothing here opens): the open one is the
// mixer's. 0 when there is none.
SDL_AudioDeviceID mixerDevice() {
    for (SDL_AudioDeviceID id = 2; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// The music moves with the picture: after every kind of jump, and across a
// pause, the soundtrack stands exactly at DemoTime. The mixer's audio device
// is paused meanwhile, so it cannot play on between a jump and the reading
// (the start-up plays the soundtrack into SDL's silent driver, in real
// time); the test's clock stands still too, as the two would run together.
TEST_F(ViewerTest, MusicStandsAtDemoTimeAfterEveryJump) {
    ASSERT_GE(musicPlayer.position(), 0.0) << "the start-up did not start the soundtrack";
    const SDL_AudioDeviceID device = mixerDevice();
    ASSERT_NE(device, 0u) << "no open audio device";
    SDL_PauseAudioDevice(device, 1);
    const double before = musicPlayer.position();
    SDL_Delay(200);
    ASSERT_EQ(musicPlayer.position(), before) << "the mixer plays on with its device paused";
    struct Step {
        const char* name;
        std::function<void(ShowTransport&)> act;
    } steps[] = {
        {"seek to 65250", [](ShowTransport& t) { t.jumpTo(65250); }},
        {"5 s forward", [](ShowTransport& t) { t.seekBy(5000); }},
        {"5 s back", [](ShowTransport& t) { t.seekBy(-5000); }},
        {"next scene", [](ShowTransport& t) { t.nextScene(); }},
        {"previous scene", [](ShowTransport& t) { t.previousScene(); }},
        {"pause", [](ShowTransport& t) { t.togglePause(); }},
        {"frame forward", [](ShowTransport& t) { t.stepFrame(1); }},
        {"frame back", [](ShowTransport& t) { t.stepFrame(-1); }},
        {"seek while paused", [](ShowTransport& t) { t.jumpTo(150000); }},
        {"resume", [](ShowTransport& t) { t.togglePause(); }},
        {"last second", [](ShowTransport& t) { t.jumpTo(202000); }},
        {"home", [](ShowTransport& t) { t.jumpTo(0); }},
    };
    for (const Step& step : steps) {
        step.act(transport);
        EXPECT_NEAR(musicPlayer.position(), transport.now() / 1000.0, 1e-3) << step.name;
        EXPECT_EQ(Mix_PausedMusic() != 0, transport.paused()) << step.name;
    }
    SDL_PauseAudioDevice(device, 0);
}

// A jump's pre-roll draws its frames with the music paused (silence, not
// the old place playing on for as long as they take), and the music plays
// again from the new place once the jump is done.
struct MusicSeen {
    int frames = 0, framesWithMusic = 0;
};

TEST_F(ViewerTest, TheMusicIsSilentWhileAJumpsPreRollDraws) {
    ASSERT_TRUE(musicPlayer.playing()) << "the start-up did not start the soundtrack";
    ASSERT_EQ(Mix_PausedMusic(), 0);
    MusicSeen seen;
    {
        const ScopedBeforeSwap look(
            [](void* user) {
                MusicSeen& s = *static_cast<MusicSeen*>(user);
                ++s.frames;
                s.framesWithMusic += Mix_PausedMusic() == 0;
            },
            &seen);
        transport.jumpTo(150000);
    }
    EXPECT_EQ(seen.frames, PreRoll::kFrames);
    EXPECT_EQ(seen.framesWithMusic, 0);
    EXPECT_EQ(Mix_PausedMusic(), 0) << "the music did not play again after the jump";
}

// The viewport of every size: the largest centred 4:3 rectangle. The white
// flash at 165 s fills the picture, so the bars show as black beside it.
TEST_F(ViewerTest, ResizedDrawableGetsTheCentredFourByThreePicture) {
    struct Size { int w, h; } sizes[] = {{1024, 768}, {1280, 720}, {640, 1000}, {801, 600}, {1, 1}};
    for (const Size& size : sizes) {
        platform::setWindowSize(size.w, size.h);
        frameTarget::restoreViewport();  // what the show does on a size change
        int w, h;
        frameTarget::size(&w, &h);
        ASSERT_EQ(w, size.w);
        ASSERT_EQ(h, size.h);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        const double scale = std::min(w / 800.0, h / 600.0);
        const int vw = int(800 * scale + 0.5), vh = int(600 * scale + 0.5);
        EXPECT_EQ(viewport[2], vw) << size.w << "x" << size.h;
        EXPECT_EQ(viewport[3], vh) << size.w << "x" << size.h;
        EXPECT_EQ(viewport[0], (w - vw) / 2) << size.w << "x" << size.h;
        EXPECT_EQ(viewport[1], (h - vh) / 2) << size.w << "x" << size.h;
        useClock(heldTime::source());
        playPreRoll(165000);
        const Picture flash = pictureOf([] { drawFrameAt(165000); });
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << size.w << "x" << size.h;
        ASSERT_EQ(flash.width, w);
        EXPECT_EQ(flash.at(w / 2, h / 2), (std::array<int, 3>{255, 255, 255})) << size.w << "x" << size.h;
        if (viewport[0] > 0) EXPECT_EQ(flash.at(0, h / 2), (std::array<int, 3>{0, 0, 0})) << size.w;
        if (viewport[1] > 0) EXPECT_EQ(flash.at(w / 2, 0), (std::array<int, 3>{0, 0, 0})) << size.w;
    }
    platform::setWindowSize(800, 600);
    frameTarget::restoreViewport();
}

// The GL state a frame of the show can carry into the next one.
struct GlState {
    std::vector<GLint> integers;
    std::vector<GLfloat> floats;
    bool operator==(const GlState&) const = default;
};

GlState readState() {
    GlState s;
    for (GLenum name : {GL_VIEWPORT, GL_MATRIX_MODE, GL_BLEND_SRC, GL_BLEND_DST, GL_DEPTH_FUNC, GL_ACTIVE_TEXTURE,
                        GL_TEXTURE_BINDING_2D, GL_CURRENT_PROGRAM, GL_UNPACK_ALIGNMENT, GL_ATTRIB_STACK_DEPTH,
                        GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH, GL_DRAW_FRAMEBUFFER_BINDING,
                        GL_SHADE_MODEL, GL_DEPTH_WRITEMASK}) {
        GLint v[4] = {0, 0, 0, 0};
        glGetIntegerv(name, v);
        s.integers.insert(s.integers.end(), v, v + (name == GL_VIEWPORT ? 4 : 1));
    }
    for (GLenum capability : {GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_LIGHTING, GL_FOG, GL_CULL_FACE,
                              GL_ALPHA_TEST, GL_TEXTURE_GEN_S})
        s.integers.push_back(glIsEnabled(capability));
    glActiveTexture(GL_TEXTURE1);
    s.integers.push_back(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GLenum(s.integers[8]));  // back to the unit that was active
    for (GLenum name : {GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX, GL_TEXTURE_MATRIX, GL_CURRENT_COLOR,
                        GL_CURRENT_RASTER_POSITION}) {
        GLfloat v[16];
        glGetFloatv(name, v);
        s.floats.insert(s.floats.end(), v, v + (name == GL_CURRENT_COLOR || name == GL_CURRENT_RASTER_POSITION ? 4 : 16));
    }
    return s;
}

const std::string kOverlayText = "1:05.250  paused\nlava-grotto\n60.0 fps  16.7 ms";

TEST_F(ViewerTest, OverlayLeavesTheStateAndTheNextFrameAsTheyWere) {
    for (int64_t time : {12000, 65250, 126000, 150000}) {
        useClock(heldTime::source());
        showRendererInAWindow().render({time}, 0, [](int64_t, const png::Image&, void*) {}, nullptr);
        const GlState before = readState();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << time;
        drawInfoOverlay(kOverlayText);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << time;
        const GlState after = readState();
        EXPECT_EQ(after.integers, before.integers) << time;
        EXPECT_EQ(after.floats, before.floats) << time;

        const auto nextFrame = [time](bool overlay) {
            playPreRoll(time);
            std::optional<ScopedBeforeSwap> overlayStep;  // added first, so the capture sees the overlay
            if (overlay) overlayStep.emplace([](void*) { drawInfoOverlay(kOverlayText); }, nullptr);
            const Picture shown = pictureOf([time] { drawFrameAt(time); });
            overlayStep.reset();
            return std::make_pair(shown, pictureOf([time] { drawFrameAt(time + 20); }));
        };
        const auto [plain, plainNext] = nextFrame(false);
        const auto [withOverlay, nextAfterOverlay] = nextFrame(true);
        EXPECT_FALSE(plain.pixels == withOverlay.pixels) << "the overlay shows at " << time;
        EXPECT_TRUE(plainNext.pixels == nextAfterOverlay.pixels) << "the frame after the overlay at " << time;
    }
}

// Over a white frame: the panel reaches 8 pixels past the text on every side
// and darkens what is under it to 40 %; the lines show in white, one under
// the other, in 8-pixel cells.
TEST_F(ViewerTest, OverlayShowsItsLinesOnAPanelInTheCorner) {
    useClock(heldTime::source());
    playPreRoll(65250);
    const ScopedBeforeSwap overlay(
        [](void*) {
            GLfloat clear[4];
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(clear[0], clear[1], clear[2], clear[3]);
            drawInfoOverlay("MMMM\nMM");
        },
        nullptr);
    const Picture shown = pictureOf([] { drawFrameAt(65250); });
    ASSERT_GT(shown.width, 100);
    const auto isPanel = [&](int x, int y) { return std::abs(shown.at(x, y)[0] - 102) <= 1; };
    const auto isInk = [&](int x, int y) { return shown.at(x, y)[0] == 255; };
    int right = 0, bottom = 0;
    while (isPanel(right, 1)) ++right;
    while (isPanel(1, bottom)) ++bottom;
    EXPECT_EQ(right, 8 + 4 * 8 + 8);
    int inkLeft = right, inkRight = 0, inkTop = bottom, inkBottom = 0, lines = 0;
    bool inkInRowAbove = false;
    for (int y = 0; y < bottom; ++y) {
        std::vector<int> ink;
        for (int x = 0; x < right; ++x)
            if (isInk(x, y)) ink.push_back(x);
        lines += !ink.empty() && !inkInRowAbove;
        inkInRowAbove = !ink.empty();
        for (int x : ink) {
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x + 1);
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y + 1);
            if (lines == 2) EXPECT_LT(x, 8 + 2 * 8) << "the second line is two cells long";
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_GE(inkLeft, 8);
    EXPECT_GE(inkTop, 8);
    EXPECT_LE(inkRight, right - 8);
    EXPECT_LE(inkBottom, bottom - 8);
    EXPECT_EQ(shown.at(right, 1), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(shown.at(1, bottom), (std::array<int, 3>{255, 255, 255}));
}

// Frames drawn, and those drawn after a stop request, which the second
// frame sends (SIGINT, as Ctrl-C).
struct StopDuringPreRoll {
    int frames = 0, afterRequest = 0;
};

// A stop request during a pre-roll is seen before its next frame, as it is
// between the frames of a section or of the show: the pre-roll's frames can
// be slow ones (the torus stripes' here), and a jump, a single frame or a
// section then stops within a frame's time. In a process of its own, as
// the request is for the whole process.
TEST(PreRollStopTest, AStopRequestEndsThePreRollBeforeItsNextFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            stop_request::install(stop_request::Mode::kBetweenSteps);
            showRendererInAWindow();
            StopDuringPreRoll seen;
            bool finished = true;
            {
                const ScopedBeforeSwap count(
                    [](void* user) {
                        StopDuringPreRoll& s = *static_cast<StopDuringPreRoll*>(user);
                        s.afterRequest += stop_request::requested();
                        if (++s.frames == 2) raise(SIGINT);
                    },
                    &seen);
                finished = playPreRoll(90000);
            }
            std::fprintf(stderr, "%d frames, %d after the request, pre-roll %s\n", seen.frames, seen.afterRequest,
                         finished ? "finished" : "cut short");
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "2 frames, 0 after the request, pre-roll cut short");
}

}  // namespace
