// The third scene of the opening: two pre-rendered image sequences cut into
// 2000 ms and then 1000 ms shots, some mirrored, with black fades at every
// cut and a caption over the middle section. Depends on the camera, the
// texture bank, the sprite drawer, the screen fader and gldraw's vertex
// arrays.
#include "scenes/texture_sequence.h"

#include <epoxy/gl.h>

#include "assets/texture_bank.h"
#include "draw2d/screen_fader.h"
#include "draw2d/sprite_drawer.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "scenes/scenes.h"

namespace {

constexpr int kSequenceFrames = 40;
constexpr int kFrameMs = 50;

// The whole screen with the image's t axis running downwards.
void drawScreenQuad(float u0, float u1) {
    vertexArrays::begin(GL_QUADS);
    vertexArrays::texCoord(u0, 1);
    vertexArrays::vertex(-1, -1);
    vertexArrays::texCoord(u0, 0);
    vertexArrays::vertex(-1, 1);
    vertexArrays::texCoord(u1, 0);
    vertexArrays::vertex(1, 1);
    vertexArrays::texCoord(u1, 1);
    vertexArrays::vertex(1, -1);
    vertexArrays::end();
}

// One shot: runs while start < t <= end and plays firstName from t - offset.
struct Segment {
    int64_t start, end, offset;
    const char* firstName;
    bool mirror;
};

constexpr Segment kSegments[] = {
    {0, 2000, 0, "T_0000.BWL", false},        {2000, 4000, 2000, "T2_0000.BWL", true},
    {4000, 6000, 4000, "T_0000.BWL", true},   {6000, 8000, 6000, "T2_0000.BWL", false},
    {8000, 9000, 7000, "T_0000.BWL", true},   {9000, 10000, 8000, "T2_0000.BWL", true},
    {10000, 11000, 9000, "T_0000.BWL", false}, {11000, 12000, 10000, "T2_0000.BWL", false},
    {12000, 14000, 12000, "T_0000.BWL", false}, {14000, 15000, 13000, "T_0001.BWL", true},
};

// The caption rises over the first second of the middle section and sinks
// over its last.
int captionBrightness(int64_t t) {
    if (t < 9000) return int((t - 8000) * 255 / 1000);
    if (t > 11000) return int(255 - (t - 11000) * 255 / 1000);
    return 255;
}

void drawCaption(int64_t t) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    const GLubyte b = GLubyte(captionBrightness(t));
    glColor3ub(b, b, b);
    spriteDrawer.drawNamed(144, 268, 0, 0, 512, 64, "CC06.BMP");
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void fadeShot(int64_t t, int64_t start, int32_t length, int32_t fade) {
    screenFader.fadeFromBlack(int32_t(t - start), fade);
    screenFader.fadeToBlack(int32_t(t - start - (length - fade)), fade);
}

void drawFades(int64_t t) {
    for (int i = 0; i < 4; ++i) fadeShot(t, 2000 * i, 2000, 500);
    for (int i = 0; i < 4; ++i) fadeShot(t, 8000 + 1000 * i, 1000, 250);
    fadeShot(t, 12000, 2000, 500);
    fadeShot(t, 14000, 1000, 250);
}

}  // namespace

void drawImageSequence(int64_t time, const char* firstName, int frameMs, bool mirror) {
    camera.ortho2D();
    glDisable(GL_DEPTH_TEST);
    const int first = textureBank.find(firstName);
    const int64_t frame = time / frameMs;
    const float f = float(time % frameMs) / float(frameMs);
    const float u0 = mirror ? 1.0f : 0.0f;
    const float u1 = mirror ? 0.0f : 1.0f;

    textureBank.bind(first + int(frame % kSequenceFrames));
    glColor3f(1 - f, 1 - f, 1 - f);
    drawScreenQuad(u0, u1);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    textureBank.bind(first + int((frame + 1) % kSequenceFrames));
    glColor3f(f, f, f);
    drawScreenQuad(u0, u1);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void drawTextureSequence(int64_t localTime) {
    for (const Segment& s : kSegments)
        if (s.start < localTime && localTime <= s.end)
            drawImageSequence(localTime - s.offset, s.firstName, kFrameMs, s.mirror);
    if (8000 < localTime && localTime < 12000) drawCaption(localTime);
    drawFades(localTime);
}
