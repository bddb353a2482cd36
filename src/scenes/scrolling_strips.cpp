/*
 * Draws the caption strips as one sprite of the named 512 x 64 texture for each of five copies and
 * six rows, added at grey level * 32 with depth writes off. The flat projection is set inside a
 * pushed matrix level, and the colour is set back to white afterwards.
 */
#include "scenes/scrolling_strips.h"

#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "draw2d/sprite_drawer.h"
#include "math/camera.h"

namespace {

constexpr int kCopies = 5;
constexpr int kRows[] = {1, 2, 3, 9, 10, 11};
constexpr int kStripWidth = 512;

// Each row starts at its own x: trunc(cos(25 j) * 150), 148 ... 16 pixels.
int rowOffset(int row) { return int(std::cos(25.0 * row) * 150); }

}  // namespace

void drawScrollingStrips(int64_t localTime, const char* textureName, int level) {
    glPushMatrix();
    camera.ortho2D();
    const int index = textureBank.find(textureName);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Level 8 or more wraps: 8 * 32 = 256 becomes 0.
    const GLubyte grey = GLubyte(level * 32);
    glColor3ub(grey, grey, grey);
    const int64_t shift = localTime / 20;  // 50 pixels a second
    // Row y is 48 * row - 20, from 28 to 508; copies sit 512 apart, so five span 2560 pixels.
    for (int copy = 0; copy < kCopies; ++copy)
        for (int row : kRows)
            spriteDrawer.draw(int(rowOffset(row) + kStripWidth * copy - shift - 300), 48 * row - 20, 0, 0,
                              kStripWidth, 64, index);
    glColor3ub(255, 255, 255);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);  // the additive blend function stays set
    glPopMatrix();
}
