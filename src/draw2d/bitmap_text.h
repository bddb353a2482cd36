// Text in monochrome bitmap fonts, drawn glyph by glyph with glBitmap from a
// raster position in the current colour, over whatever is there: the
// viewer's information overlay and the mesh viewer's labels. The fonts are
// printable ASCII rasterised from the DejaVu fonts at build time
// (veltrano-bitmapfont) and compiled in. Depends on GL.
#pragma once
#include <cstdint>
#include <string_view>

// One glyph as glBitmap takes it: rows bottom first, (width + 7) / 8 bytes a
// row, the leftmost pixel in the top bit.
struct BitmapGlyph {
    int width, height;
    int xOrigin, yOrigin;  // the pen's place in the bitmap, from its lower-left corner
    int advance;           // pixels to the next glyph's pen
    int offset;            // the first byte of its rows in BitmapFont::bits
};

struct BitmapFont {
    static constexpr char kFirst = ' ', kLast = '~';
    int lineHeight;       // baseline to baseline
    int ascent, descent;  // the glyphs' ink above and below the baseline, at most
    BitmapGlyph glyphs[kLast - kFirst + 1];
    const uint8_t* bits;

    // The glyph of `c`; a byte outside printable ASCII shows as '?'.
    const BitmapGlyph& glyph(char c) const { return glyphs[(c < kFirst || c > kLast ? '?' : c) - kFirst]; }
};

namespace bitmap_fonts {
// DejaVu Sans Mono at 13 px: every glyph 8 px wide, lines 15 px apart.
extern const BitmapFont sansMono13;
// DejaVu Sans at 18 px, proportional.
extern const BitmapFont sans18;
}  // namespace bitmap_fonts

// Draws one line of text with its baseline starting at (x, y), a raster
// position through the current matrices; nothing shows when that position
// falls outside the viewport. The raster position ends after the text, and
// the pixel-unpack state is put back.
void drawBitmapText(const BitmapFont& font, int x, int y, std::string_view text);
// The sum of the text's advances in pixels.
int bitmapTextWidth(const BitmapFont& font, std::string_view text);
