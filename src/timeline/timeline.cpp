#include "timeline/timeline.h"

#include <GL/glew.h>

#include "app/gl_window.h"
#include "scenes/scenes.h"
#include "timeline/beat_pulses.h"
#include "timeline/screen_fader.h"

namespace {

// A scene runs strictly inside its window: a frame exactly on a boundary
// draws neither neighbour.
bool within(int64_t t, int64_t start, int64_t end) { return start < t && t < end; }

void runScenes(int64_t T) {
    if (within(T, 0, 37000)) OldFilm::begin();
    if (within(T, 0, 6000)) drawTitle(T);
    if (within(T, 6000, 20000)) drawSoldiersField(T - 6000);
    if (within(T, 22000, 37000)) drawTextureSequence(T - 22000);
    if (within(T, 0, 37000)) OldFilm::end(T);
    if (within(T, 37000, 40000)) drawStopCard(T - 37000);
    if (within(T, 40000, 50000)) drawCloudsScene(T - 40000);
    if (within(T, 50000, 60000)) drawBumpTunnelScene(T - 50000);
    if (within(T, 60000, 68500)) drawLavaGrottoScene(T - 60000);
    if (within(T, 68500, 77000)) drawHedgehogScene(T - 68500);
    if (within(T, 77000, 87500)) drawCubeReflectionScene(T - 77000);
    if (within(T, 87500, 98000)) drawTorusStripes(T - 87500);
    if (within(T, 98000, 111000)) drawBubblesScene(T - 98000);
    if (within(T, 111000, 123500)) drawCausticsTunnel(T - 111000);
    if (within(T, 123500, 133000)) drawRibbonGlow(T - 123500, 1);
    if (within(T, 133000, 143000)) drawRotatingMesh(T - 133000, 1);
    if (within(T, 143000, 156000)) drawUnderwaterScene(T - 143000, 1);
    if (within(T, 156000, 165000)) drawRibbonTree(T - 156000);
    // Three blob sections that jump through the scene's own time line while
    // their captions count on from 165 s.
    if (within(T, 165000, 170000)) drawBlobsScene(T - 163000, T - 165000);
    if (within(T, 170000, 175000)) drawBlobsScene(T - 147000, T - 165000);
    if (within(T, 175000, 180000)) drawBlobsScene(T - 111000, T - 165000);
    // Rapid cuts, then a recap of four scenes at 750 ms each on one offset.
    if (within(T, 180000, 182000)) drawHedgehogScene(T - 180000);
    if (within(T, 182000, 184000)) drawUnderwaterScene(T - 180000, 0);
    if (within(T, 184000, 186000)) drawBlobsScene(T - 182000, T - 182000);
    if (within(T, 186000, 186750)) drawTorusStripes(T - 186000);
    if (within(T, 186750, 187500)) drawCubeReflectionScene(T - 186000);
    if (within(T, 187500, 188250)) drawRotatingMesh(T - 186000, 0);
    if (within(T, 188250, 189000)) drawCloudsScene(T - 186000);
    if (within(T, 189000, 200000)) drawEndCard(T - 189000);
}

struct Fade {
    bool toBlack;
    int32_t start, duration;
};

// The scene changes. The lava grotto's fades are listed twice on purpose:
// they darken more than one overlay would.
constexpr Fade kFades[] = {
    {false, 40000, 2000}, {true, 49000, 1000},  {false, 50000, 1000},  {true, 59000, 1000},
    {false, 60000, 1000}, {true, 67500, 1000},  {false, 60000, 1000},  {true, 67500, 1000},
    {false, 68500, 1000}, {true, 76000, 1000},  {false, 77000, 1000},  {true, 86500, 1000},
    {false, 87500, 1000}, {true, 97000, 1000},  {false, 98000, 1000},  {true, 110000, 1000},
    {false, 111000, 1000}, {true, 122500, 1000}, {false, 123000, 1000}, {true, 132000, 1000},
    {false, 133000, 1000}, {true, 142000, 1000}, {false, 143000, 1000}, {true, 155000, 1000},
    {false, 156000, 1000}, {true, 164000, 1000}, {true, 179000, 1000},
};

void fade(bool toBlack, int64_t T, int64_t start, int32_t duration) {
    const int32_t t = int32_t(T - start);
    if (toBlack)
        screenFader.fadeToBlack(t, duration);
    else
        screenFader.fadeFromBlack(t, duration);
}

void drawFades(int64_t T) {
    for (const Fade& f : kFades) fade(f.toBlack, T, f.start, f.duration);
    for (int i = 0; i < 3; ++i) {
        fade(false, T, 180000 + 2000 * i, 300);
        fade(true, T, 181700 + 2000 * i, 300);
    }
    for (int i = 0; i < 4; ++i) {
        fade(false, T, 186000 + 750 * i, 150);
        fade(true, T, 186600 + 750 * i, 150);
    }
}

void drawWhiteFlashes(int64_t T) {
    for (int64_t start : {165000, 170000, 175000}) screenFader.flashDown(int32_t(T - start), 1000);
}

}  // namespace

void Timeline::runFrame() {
    glWindow.beginFrame();
    const int64_t T = glWindow.frameTime;
    glPushAttrib(GL_TEXTURE_BIT);
    runScenes(T);
    drawFades(T);
    drawBeatPulses(T);
    drawWhiteFlashes(T);
    glPopAttrib();
    screenFader.closeAfter(203000);
    glWindow.endFrame();
}
