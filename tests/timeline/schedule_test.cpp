// Whole frames of the timeline at chosen DemoTimes: Timeline::runFrame with
// the scene calls recorded in place of drawn (the fades, pulses and flashes
// still draw, over a grey the recorder paints), checked against the show's
// schedule and overlay list written out here independently of the code.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/show_steps.h"
#include "frame/frame_state.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "support/gl_test_context.h"
#include "timeline/gl_window.h"
#include "timeline/schedule.h"
#include "timeline/timeline.h"

namespace {

const void* address(auto function) { return reinterpret_cast<const void*>(function); }

struct Call {
    const void* scene;
    std::vector<int64_t> arguments;
    bool operator==(const Call&) const = default;
};

std::string describe(const std::vector<Call>& calls);

// The show's scene list. `offset` is subtracted from T for the local time;
// the extra argument is T - extraOffset when `extraIsTime`, else the flag.
struct Row {
    const void* scene;
    int64_t start, end;
    int argumentCount;
    int64_t offset;
    bool extraIsTime;
    int64_t extra;
};

const std::vector<Row>& showSchedule() {
    static const std::vector<Row> rows = {
        {address(OldFilm::begin), 0, 37000, 0, 0, false, 0},
        {address(drawTitle), 0, 6000, 1, 0, false, 0},
        {address(drawSoldiersField), 6000, 20000, 1, 6000, false, 0},
        {address(drawTextureSequence), 22000, 37000, 1, 22000, false, 0},
        {address(OldFilm::end), 0, 37000, 1, 0, false, 0},
        {address(drawStopCard), 37000, 40000, 1, 37000, false, 0},
        {address(drawCloudsScene), 40000, 50000, 1, 40000, false, 0},
        {address(drawBumpTunnelScene), 50000, 60000, 1, 50000, false, 0},
        {address(drawLavaGrottoScene), 60000, 68500, 1, 60000, false, 0},
        {address(drawHedgehogScene), 68500, 77000, 1, 68500, false, 0},
        {address(drawCubeReflectionScene), 77000, 87500, 1, 77000, false, 0},
        {address(drawTorusStripes), 87500, 98000, 1, 87500, false, 0},
        {address(drawBubblesScene), 98000, 111000, 1, 98000, false, 0},
        {address(drawCausticsTunnel), 111000, 123500, 1, 111000, false, 0},
        {address(drawRibbonGlow), 123500, 133000, 2, 123500, false, 1},
        {address(drawRotatingMesh), 133000, 143000, 2, 133000, false, 1},
        {address(drawUnderwaterScene), 143000, 156000, 2, 143000, false, 1},
        {address(drawRibbonTree), 156000, 165000, 1, 156000, false, 0},
        {address(drawBlobsScene), 165000, 170000, 2, 163000, true, 165000},
        {address(drawBlobsScene), 170000, 175000, 2, 147000, true, 165000},
        {address(drawBlobsScene), 175000, 180000, 2, 111000, true, 165000},
        {address(drawHedgehogScene), 180000, 182000, 1, 180000, false, 0},
        {address(drawUnderwaterScene), 182000, 184000, 2, 180000, false, 0},
        {address(drawBlobsScene), 184000, 186000, 2, 182000, true, 182000},
        {address(drawTorusStripes), 186000, 186750, 1, 186000, false, 0},
        {address(drawCubeReflectionScene), 186750, 187500, 1, 186000, false, 0},
        {address(drawRotatingMesh), 187500, 188250, 2, 186000, false, 0},
        {address(drawCloudsScene), 188250, 189000, 1, 186000, false, 0},
        {address(drawEndCard), 189000, 200000, 1, 189000, false, 0},
    };
    return rows;
}

std::vector<Call> expectedCalls(int64_t T) {
    std::vector<Call> calls;
    for (const Row& row : showSchedule()) {
        if (!(row.start < T && T < row.end)) continue;
        Call call{row.scene, {}};
        if (row.argumentCount >= 1) call.arguments.push_back(T - row.offset);
        if (row.argumentCount == 2) call.arguments.push_back(row.extraIsTime ? T - row.extra : row.extra);
        calls.push_back(call);
    }
    return calls;
}

// The recorder: notes each scene call and paints the frame a plain grey, so
// that the overlays drawn after the scenes land on a known background.
std::vector<Call> recorded;
int sceneGrey = 255;
int centreGrey = -1;

void record(const SceneCall& call) {
    recorded.push_back({call.scene, {call.arguments, call.arguments + call.argumentCount}});
    glClearColor(sceneGrey / 255.0f, sceneGrey / 255.0f, sceneGrey / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The swap would lose the back buffer, so the frame is read just before it.
void readCentre(void*) {
    const test::Rgb pixel = test::readPixel(400, 300);
    centreGrey = pixel[0];
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
}

class TimelineFrameTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        observeSceneCalls(record);
        glWindow.addBeforeSwap(readCentre, nullptr);
        platform::pumpEvents();  // nothing left over from earlier frames
    }
    void TearDown() override {
        observeSceneCalls(nullptr);
        glWindow.removeBeforeSwap(readCentre, nullptr);
    }

    // Runs the frame at T over a scene grey; returns the grey at the centre.
    int runFrameAt(int64_t T, int grey = 255) {
        recorded.clear();
        sceneGrey = grey;
        centreGrey = -1;
        test::holdDemoTime(T);
        Timeline::runFrame();
        return centreGrey;
    }
};

const char* sceneName(const void* scene) {
    struct Named {
        const void* scene;
        const char* name;
    };
    static const Named names[] = {
        {address(OldFilm::begin), "OldFilm::begin"}, {address(OldFilm::end), "OldFilm::end"},
        {address(drawTitle), "drawTitle"}, {address(drawStopCard), "drawStopCard"},
        {address(drawEndCard), "drawEndCard"}, {address(drawSoldiersField), "drawSoldiersField"},
        {address(drawTextureSequence), "drawTextureSequence"}, {address(drawCloudsScene), "drawCloudsScene"},
        {address(drawBumpTunnelScene), "drawBumpTunnelScene"}, {address(drawLavaGrottoScene), "drawLavaGrottoScene"},
        {address(drawHedgehogScene), "drawHedgehogScene"}, {address(drawBlobsScene), "drawBlobsScene"},
        {address(drawCubeReflectionScene), "drawCubeReflectionScene"}, {address(drawTorusStripes), "drawTorusStripes"},
        {address(drawBubblesScene), "drawBubblesScene"}, {address(drawCausticsTunnel), "drawCausticsTunnel"},
        {address(drawRibbonGlow), "drawRibbonGlow"}, {address(drawRotatingMesh), "drawRotatingMesh"},
        {address(drawUnderwaterScene), "drawUnderwaterScene"}, {address(drawRibbonTree), "drawRibbonTree"},
    };
    for (const Named& n : names)
        if (n.scene == scene) return n.name;
    return "(unknown)";
}

std::string describe(const std::vector<Call>& calls) {
    std::string text;
    for (const Call& call : calls) {
        text += std::string(sceneName(call.scene)) + "(";
        for (size_t i = 0; i < call.arguments.size(); ++i)
            text += (i ? ", " : "") + std::to_string(call.arguments[i]);
        text += ") ";
    }
    return text.empty() ? "nothing" : text;
}

TEST_F(TimelineFrameTest, EveryWindowRunsItsSceneStrictlyInsideWithItsLocalTimes) {
    for (const Row& row : showSchedule()) {
        for (int64_t T : {row.start, row.start + 1, row.end - 1, row.end}) {
            runFrameAt(T);
            EXPECT_EQ(describe(recorded), describe(expectedCalls(T))) << "at T = " << T;
        }
    }
}

TEST_F(TimelineFrameTest, EdgeTimesRunExactlyTheListedCalls) {
    const struct {
        int64_t T;
        std::vector<Call> calls;
    } cases[] = {
        {0, {}},
        {6000, {{address(OldFilm::begin), {}}, {address(OldFilm::end), {6000}}}},
        {6001, {{address(OldFilm::begin), {}}, {address(drawSoldiersField), {1}}, {address(OldFilm::end), {6001}}}},
        {21000, {{address(OldFilm::begin), {}}, {address(OldFilm::end), {21000}}}},
        {165001, {{address(drawBlobsScene), {2001, 1}}}},
        {174999, {{address(drawBlobsScene), {27999, 9999}}}},
        {179999, {{address(drawBlobsScene), {68999, 14999}}}},
        {184001, {{address(drawBlobsScene), {2001, 2001}}}},
        {186800, {{address(drawCubeReflectionScene), {800}}}},
        {188251, {{address(drawCloudsScene), {2251}}}},
        {200500, {}},
        {203001, {}},
    };
    for (const auto& c : cases) {
        runFrameAt(c.T);
        EXPECT_EQ(describe(recorded), describe(c.calls)) << "at T = " << c.T;
    }
}

TEST_F(TimelineFrameTest, TheShowPostsItsCloseOnlyAfter203000) {
    runFrameAt(200500);
    EXPECT_FALSE(platform::pumpEvents().closeRequested) << "at 200500";
    runFrameAt(203000);
    EXPECT_FALSE(platform::pumpEvents().closeRequested) << "at 203000";
    runFrameAt(203001);
    EXPECT_TRUE(platform::pumpEvents().closeRequested) << "at 203001";
    EXPECT_EQ(frameState.frameTime, 203001);
}

// The overlay list: {to black?, start, duration}.
struct Fade {
    bool toBlack;
    int64_t start;
    int duration;
};

std::vector<Fade> showFades() {
    std::vector<Fade> fades = {
        {false, 40000, 2000}, {true, 49000, 1000},  {false, 50000, 1000},  {true, 59000, 1000},
        {false, 60000, 1000}, {true, 67500, 1000},  {false, 60000, 1000},  {true, 67500, 1000},
        {false, 68500, 1000}, {true, 76000, 1000},  {false, 77000, 1000},  {true, 86500, 1000},
        {false, 87500, 1000}, {true, 97000, 1000},  {false, 98000, 1000},  {true, 110000, 1000},
        {false, 111000, 1000}, {true, 122500, 1000}, {false, 123000, 1000}, {true, 132000, 1000},
        {false, 133000, 1000}, {true, 142000, 1000}, {false, 143000, 1000}, {true, 155000, 1000},
        {false, 156000, 1000}, {true, 164000, 1000}, {true, 179000, 1000},
    };
    for (int i = 0; i < 3; ++i) {
        fades.push_back({false, 180000 + 2000 * i, 300});
        fades.push_back({true, 181700 + 2000 * i, 300});
    }
    for (int i = 0; i < 4; ++i) {
        fades.push_back({false, 186000 + 750 * i, 150});
        fades.push_back({true, 186600 + 750 * i, 150});
    }
    return fades;
}

int strength(int64_t t, int d) { return int(double(t) * 255 / d); }

// The grey left at T by the fades alone over a scene painted `grey`
// (black where no scene runs): each black overlay of alpha a keeps 1 - a.
double fadedGrey(int64_t T, double grey) {
    if (expectedCalls(T).empty()) grey = 0;
    for (const Fade& f : showFades()) {
        const int64_t t = T - f.start;
        if (t < 0 || t > f.duration) continue;
        const int alpha = f.toBlack ? strength(t, f.duration) : 255 - strength(t, f.duration);
        grey *= (255 - alpha) / 255.0;
    }
    return grey;
}

// Beat pulses and white flashes also draw over the frame; fade samples keep
// clear of them.
bool pulseOrFlashAt(int64_t T) {
    const bool pulse = T >= 68500 && T < 179800 && (T - 68500) % 1000 < 300;
    const bool flash = (T >= 165000 && T <= 166000) || (T >= 170000 && T <= 171000) || (T >= 175000 && T <= 176000);
    return pulse || flash;
}

TEST_F(TimelineFrameTest, EveryFadeGivesItsGreyInsideItsWindow) {
    const std::vector<Fade> fades = showFades();
    ASSERT_EQ(fades.size(), 41u);
    for (const Fade& f : fades) {
        int sampled = 0;
        for (int64_t t : {int64_t(1), int64_t(f.duration / 4), int64_t(f.duration / 2), int64_t(f.duration * 3 / 4),
                          int64_t(f.duration - 1)}) {
            const int64_t T = f.start + t;
            if (pulseOrFlashAt(T)) continue;
            ++sampled;
            EXPECT_NEAR(runFrameAt(T), fadedGrey(T, 255), 1.0)
                << (f.toBlack ? "fade to black" : "fade from black") << " from " << f.start << " at T = " << T;
        }
        EXPECT_GE(sampled, 3) << "fade from " << f.start;
    }
}

TEST_F(TimelineFrameTest, PulsesSwitchKindAtTheirListedIndices) {
    // Over black the fades vanish. At 149 ms a soft pulse has added 42 and a
    // strong one 151; at 150 ms they draw white of alpha 43 and 153.
    const struct {
        int index;
        bool strong;
    } pulses[] = {{1, false},  {19, false}, {20, false}, {21, true},  {54, false},
                  {55, true},  {56, false}, {76, false}, {77, true},  {112, true}};
    for (const auto& p : pulses) {
        const int64_t start = 67500 + 1000 * p.index;
        EXPECT_EQ(runFrameAt(start + 149, 0), p.strong ? 151 : 42) << "pulse " << p.index;
        EXPECT_EQ(runFrameAt(start + 150, 0), p.strong ? 153 : 43) << "pulse " << p.index;
        EXPECT_EQ(runFrameAt(start + 300, 0), 0) << "pulse " << p.index << " is over at 300 ms";
    }
    EXPECT_EQ(runFrameAt(67500 + 1000 * 113 + 149, 0), 0) << "there is no pulse 113";
    EXPECT_EQ(runFrameAt(68500, 0), 0) << "pulse 1 starts with nothing added";
}

TEST_F(TimelineFrameTest, WhiteFlashesOpenTheBlobSections) {
    for (int64_t start : {165000, 170000, 175000}) {
        for (int64_t t : {0, 1, 250, 499, 800, 999, 1000}) {
            EXPECT_EQ(runFrameAt(start + t, 0), 255 - strength(t, 1000)) << "flash at " << start << " + " << t;
        }
    }
}

// A frame drawn alone must find the state the running show would have
// carried to it: the depth function the soldiers field leaves for good, and
// the far plane of 20 the underwater pool (from 143 s) leaves until the
// cube reflection's recap (from 186.75 s) sets 10 again. The pre-roll's
// first frame lies 200 ms before the frame; the scenes are not drawn here,
// so what is read back is what the pre-roll itself set.
TEST_F(TimelineFrameTest, ThePreRollSetsTheDepthFunctionAndFarPlaneTheShowCarries) {
    const struct {
        int64_t time;
        GLint depthFunction;
        float farPlane;
    } cases[] = {{3000, GL_LESS, 10},    {6100, GL_LESS, 10},      {6300, GL_LEQUAL, 10},
                 {91000, GL_LEQUAL, 10}, {143100, GL_LEQUAL, 10},  {143300, GL_LEQUAL, 20},
                 {177000, GL_LEQUAL, 20}, {186300, GL_LEQUAL, 20}, {186900, GL_LEQUAL, 20},
                 {187000, GL_LEQUAL, 10}};
    for (const auto& c : cases) {
        glDepthFunc(c.depthFunction == GL_LESS ? GL_LEQUAL : GL_LESS);  // the opposite, left by a jump
        camera.setFarPlane(c.farPlane == 10 ? 20 : 10);
        playPreRoll(c.time);
        GLint depthFunction = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
        EXPECT_EQ(depthFunction, c.depthFunction) << "before " << c.time << " ms";
        EXPECT_EQ(camera.farPlane(), c.farPlane) << "before " << c.time << " ms";
    }
}

}  // namespace
