// The lava grotto: the "GROT" cave, a lava floor shaded by "shaders/lava"
// from the noise volume and "FIRE.BMP", and two layers of animated caustics
// are drawn into the 512 x 512 render target under a slowly swaying camera;
// the picture then reaches the screen as two copies of a gently rippling
// grid added together with a dark red tint, and the "T_LAVA.BMP" caption
// strips run over it. Leaves the viewport on the window, unit 0 active and
// the fixed pipeline current. Depends on the GL window, demo clock, camera,
// texture and volume banks, shader library, mesh bank, render target,
// caption strips and gldraw's vertex arrays.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "assets/volume_texture_bank.h"
#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "meshes/mesh_bank.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"
#include "shaderlib/shader_library.h"

namespace {

constexpr float kLavaHeight = -1;
constexpr float kCausticsLift = 0.01f;  // each caustics layer above the one below
constexpr int kCausticsFrames = 32;
constexpr int64_t kCausticsFrameMs = 40;
constexpr int kGridCells = 64;  // per side of the on-screen warp grid
const GLubyte kTint[3] = {128, 64, 64};

void beginOffscreen() {
    glViewport(0, 0, renderTarget.width(), renderTarget.height());
    glBindTexture(GL_TEXTURE_2D, 0);  // the target's own texture must not be bound while drawn into
    renderTarget.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Eye above the lava looking ahead and down, swaying on three axes.
void placeSwayingCamera(int64_t localTime) {
    const float t = float(localTime);
    camera.perspective(0);
    camera.lookAt(0, 1, 0, 0, 0.5f, 1, 0, 1, 0);
    camera.roll(10 * std::cos(t / 3000));
    camera.pitch(10 * std::sin(t / 4000) - 10);
    camera.yaw(10 * std::cos(t / 3500));
}

// The floor square, 8 x 8 units at height y, with six texture repeats.
// Through both units for the shader, through unit 0 alone for the caustics.
void emitFloor(float y, bool bothUnits) {
    static const float kCorners[4][4] = {{0, 0, -4, -4}, {0, 6, -4, 4}, {6, 6, 4, 4}, {6, 0, 4, -4}};
    vertexArrays::begin(GL_QUADS);
    for (const float* c : kCorners) {
        if (bothUnits) {
            vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, c[0], c[1]);
            vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, c[0], c[1]);
        } else {
            vertexArrays::texCoord(c[0], c[1]);
        }
        vertexArrays::vertex(c[2], y, c[3]);
    }
    vertexArrays::end();
}

void drawLava(float time) {
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    volumeTextureBank.bind(volumeTextureBank.load("GFX\\GFX.DAT"));
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    textureBank.bind(textureBank.find("FIRE.BMP"));
    const int program = shaderLibrary.find("shaders/lava");
    shaderLibrary.use(program);
    shaderLibrary.setUniform1f(program, "time", time);
    shaderLibrary.setUniform1i(program, "noiseMap", 0);
    shaderLibrary.setUniform1i(program, "fireMap", 1);
    emitFloor(kLavaHeight, true);
    glEnable(GL_DEPTH_TEST);
    shaderLibrary.useFixed();
    textureBank.dropUnit1();
}

// Frame of the 32-frame caustics cycle for a layer `offset` frames ahead,
// one frame every 40 ms; kept within the cycle for any time.
int causticsFrame(int64_t localTime, int offset) {
    const int64_t frame = (localTime / kCausticsFrameMs + offset) % kCausticsFrames;
    return int(frame < 0 ? frame + kCausticsFrames : frame);
}

// Two caustics layers half a cycle apart, just above the lava.
void drawCaustics(int64_t localTime) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    glColor3ubv(kTint);
    const int first = textureBank.find("CAUST00.BWL");
    float y = kLavaHeight;
    for (int offset : {0, kCausticsFrames / 2}) {
        y += kCausticsLift;
        textureBank.bind(first + causticsFrame(localTime, offset));
        emitFloor(y, false);
    }
    glDisable(GL_BLEND);
}

void drawOffscreenPicture(int64_t localTime, float time) {
    beginOffscreen();
    glPushMatrix();
    placeSwayingCamera(localTime);
    meshBank.draw(meshBank.find("GROT"), 0, 0, 0, 0, 0, 0, 2);
    drawLava(time);
    drawCaustics(localTime);
    glPopMatrix();
    renderTarget.unbind();
}

// Grid line n of 64 across -1 ... 1, pushed out or in by up to 2 %.
float warped(int n, float phase, float (*wave)(float)) {
    const float p = float(n) / (kGridCells / 2) - 1;
    return p * (1 + 0.02f * wave(phase + p));
}

float cosine(float a) { return std::cos(a); }
float sine(float a) { return std::sin(a); }

// One copy of the grid, its ripple running k times as fast as the first.
void emitWarpGrid(int k, float time) {
    const float phase = float(k) * time * 0.1f;
    for (int i = 0; i < kGridCells; ++i) {
        const float x0 = warped(i, phase, cosine), x1 = warped(i + 1, phase, cosine);
        const float s0 = float(i) / kGridCells, s1 = float(i + 1) / kGridCells;
        for (int j = 0; j < kGridCells; ++j) {
            const float y0 = warped(j, phase, sine), y1 = warped(j + 1, phase, sine);
            const float t0 = float(j) / kGridCells, t1 = float(j + 1) / kGridCells;
            vertexArrays::texCoord(s0, t0);
            vertexArrays::vertex(x0, y0);
            vertexArrays::texCoord(s0, t1);
            vertexArrays::vertex(x0, y1);
            vertexArrays::texCoord(s1, t1);
            vertexArrays::vertex(x1, y1);
            vertexArrays::texCoord(s1, t0);
            vertexArrays::vertex(x1, y0);
        }
    }
}

// The render target's picture added to the screen twice, tinted dark red.
void drawRippledPicture(float time) {
    frameTarget::restoreViewport();
    glPushMatrix();
    camera.ortho2D();
    glBindTexture(GL_TEXTURE_2D, renderTexture);
    glColor3ubv(kTint);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    vertexArrays::begin(GL_QUADS);
    for (int k = 1; k <= 2; ++k) emitWarpGrid(k, time);
    vertexArrays::end();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

}  // namespace

void drawLavaGrottoScene(int64_t localTime) {
    const float time = float(demoClock.now()) * 0.01f;  // hundredths of a second of the show
    glPushMatrix();
    drawOffscreenPicture(localTime, time);
    drawRippledPicture(time);
    glPopMatrix();
    drawScrollingStrips(localTime, "T_LAVA.BMP", 2);
}
