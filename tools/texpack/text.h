// Text for the texture generators, rasterised with FreeType from Debian's
// DejaVu fonts (/usr/share/fonts/truetype/dejavu). Each call opens its own
// FreeType library, so calls from several threads never share state.
// Depends on FreeType and picture.h.
#pragma once
#include <string>
#include <vector>

#include "picture.h"

namespace texpack {

enum class Font { Sans, SansBold, Serif, SerifBold, Mono, MonoBold };

struct TextStyle {
    Font font = Font::Sans;
    int pixelSize = 32;    // nominal em size in pixels
    float tracking = 0;    // extra space between letters, in pixels
};

// Horizontal ink extent of one glyph within the text mask, in mask pixels.
struct InkSpan {
    int left = 0, right = 0;  // right is exclusive
};

struct TextMask {
    Mask coverage;                // width covers the advances, height the font's line
    int baseline = 0;             // row of the baseline inside the mask
    int inkTop = 0, inkBottom = 0;  // rows holding ink, bottom exclusive
    std::vector<InkSpan> glyphs;  // one per visible glyph, in reading order
};

// Rasterises one line of UTF-8 text (ASCII is enough for the show). Exits the
// program with a message when the font cannot be opened: the pack cannot be
// built without it.
TextMask renderText(const std::string& text, const TextStyle& style);

// Shifts `x` (the left edge where a text of these glyph spans would start) by
// the smallest amount that leaves no ink within `margin` pixels of the column
// `seam`, so a texture boundary falls between letters.
int placeClearOfSeam(const TextMask& text, int x, int seam, int margin);

// Paints the text with its mask's top-left corner at (x, y) in `ink`, over a
// soft halo of the given colour and radius (no halo when the radius is 0).
void drawText(Picture& picture, const TextMask& text, int x, int y, Rgb ink, Rgb halo = {}, float haloRadius = 0);

// The left edge that centres the text's ink on `centreX`.
int centredX(const TextMask& text, int centreX);

// The full path of a font file, for build dependencies and error messages.
std::string fontPath(Font font);

}  // namespace texpack
