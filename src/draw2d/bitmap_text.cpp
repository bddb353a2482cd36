/*
 * Draws text by handing each glyph's packed rows to glBitmap, which moves the raster position on
 * by the glyph's advance. It measures text by summing those same advances, so the drawn width and
 * the measured width agree.
 */
#include "draw2d/bitmap_text.h"

#include <epoxy/gl.h>

void drawBitmapText(const BitmapFont& font, int x, int y, std::string_view text) {
    // The glyphs' rows are tightly packed and read as they stand, whatever
    // unpacking the caller had set.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(x, y);
    for (char c : text) {
        const BitmapGlyph& glyph = font.glyph(c);
        // The move is the advance in x and 0 in y, so every glyph stays on one baseline.
        glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.advance, 0, font.bits + glyph.offset);
    }
    glPopClientAttrib();
}

int bitmapTextWidth(const BitmapFont& font, std::string_view text) {
    int width = 0;
    // A byte outside printable ASCII counts with the width of '?', just as it draws.
    for (char c : text) width += font.glyph(c).advance;
    return width;
}
