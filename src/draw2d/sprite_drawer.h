// SpriteDrawer: a rectangle cut from a texture-bank texture, drawn as a flat
// quad placed in pixels of the 800 x 600 virtual screen (origin top-left, y
// down). Callers set the projection (Camera::ortho2D), colour and blending;
// the drawer only binds the texture and undoes what the bind switched on.
// Depends on the frame state (virtual size), the texture bank and gldraw's
// vertex arrays.
#pragma once

// The quad one draw emits: corners in clip coordinates, texture coordinates
// with t measured from the bottom of the image.
struct SpriteQuad {
    float left, top, right, bottom;
    float s0, t0, s1, t1;
};

class SpriteDrawer {
public:
    static float toClipX(int px);
    static float toClipY(int py);
    // The quad for a source rectangle of a tw x th texture placed at (x, y):
    // one pixel wider and taller than the source span.
    static SpriteQuad quadFor(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom, int tw, int th);

    void draw(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom, int textureIndex) const;
    void drawNamed(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom,
                   const char* textureName) const;
};

extern SpriteDrawer spriteDrawer;
