/*
 * Draws a rectangle cut from a texture-bank texture as one quad placed in virtual-screen pixels.
 * quadFor converts the pixel rectangle to clip coordinates and texture coordinates. draw binds the
 * texture, emits the quad through the vertex arrays and releases what the bind turned on.
 */
#include "draw2d/sprite_drawer.h"

#include <epoxy/gl.h>

#include "assets/texture_bank.h"
#include "frame/frame_state.h"
#include "gldraw/vertex_arrays.h"

SpriteDrawer spriteDrawer;

// For example, with an 800-pixel-wide virtual screen, x 0 gives -1 and x 800 gives 1.
float SpriteDrawer::toClipX(int px) { return static_cast<float>(2 * px) / frameState.width() - 1.0f; }

// Negated because screen y runs down and clip y runs up: y 0 gives 1.
float SpriteDrawer::toClipY(int py) { return static_cast<float>(-2 * py) / frameState.height() + 1.0f; }

SpriteQuad SpriteDrawer::quadFor(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom, int tw,
                                 int th) {
    SpriteQuad q;
    q.left = toClipX(x);
    q.top = toClipY(y);
    // The source span is inclusive, so srcLeft 10 and srcRight 19 give a quad 10 pixels wide. The
    // texture coordinates below are not widened by the extra pixel.
    q.right = toClipX(x + srcRight - srcLeft + 1);
    q.bottom = toClipY(y + srcBottom - srcTop + 1);
    q.s0 = static_cast<float>(srcLeft) / tw;
    q.s1 = static_cast<float>(srcRight) / tw;
    // Image rows count from the top, while t counts from the bottom of the texture.
    q.t0 = 1.0f - static_cast<float>(srcTop) / th;
    q.t1 = 1.0f - static_cast<float>(srcBottom) / th;
    return q;
}

void SpriteDrawer::draw(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom, int textureIndex) const {
    textureBank.bind(textureIndex);
    SpriteQuad q = quadFor(x, y, srcLeft, srcTop, srcRight, srcBottom, textureBank.width(textureIndex),
                           textureBank.height(textureIndex));
    vertexArrays::begin(GL_QUADS);
    vertexArrays::texCoord(q.s0, q.t0);
    vertexArrays::vertex(q.left, q.top);
    vertexArrays::texCoord(q.s0, q.t1);
    vertexArrays::vertex(q.left, q.bottom);
    vertexArrays::texCoord(q.s1, q.t1);
    vertexArrays::vertex(q.right, q.bottom);
    vertexArrays::texCoord(q.s1, q.t0);
    vertexArrays::vertex(q.right, q.top);
    vertexArrays::end();
    // Undoes what bind() enabled, so the caller's state is left as it was.
    textureBank.releaseLayers();
}

void SpriteDrawer::drawNamed(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom,
                             const char* textureName) const {
    // The name is looked up on each call.
    draw(x, y, srcLeft, srcTop, srcRight, srcBottom, textureBank.find(textureName));
}
