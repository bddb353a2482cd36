// Monochrome bitmap fonts for the programs' on-screen text, made at build
// time: the printable ASCII glyphs of a TrueType font rasterised by FreeType
// at one pixel size, hinted, one bit a pixel, and written as C++ source that
// defines a BitmapFont (src/draw2d/bitmap_text.h), which the engine compiles
// in. The same font file and size give the same bytes on every run and with
// every compiler: FreeType does the arithmetic, the writer only prints
// integers. Depends on FreeType and the standard library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bitmapfont {

// One glyph in glBitmap's terms (see BitmapGlyph).
struct Glyph {
    int width = 0, height = 0;
    int xOrigin = 0, yOrigin = 0;
    int advance = 0;
    std::vector<uint8_t> rows;  // bottom row first, (width + 7) / 8 bytes a row, leftmost pixel in the top bit
};

struct Font {
    std::string fontFile;  // the font's file name, without its folder
    int pixelSize = 0;
    int lineHeight = 0, ascent = 0, descent = 0;
    std::vector<Glyph> glyphs;  // ' ' to '~'
};

// Rasterises ' ' to '~' of the font at fontPath with an em of pixelSize
// pixels; false with the reason when the font cannot be read, lacks one of
// them or cannot be drawn at that size.
bool rasterise(const std::string& fontPath, int pixelSize, Font* font, std::string* error);

// The C++ source defining `bitmap_fonts::<name>`, each glyph's rows drawn
// beside its bytes for a reader.
std::string cppSource(const Font& font, const std::string& name);

}  // namespace bitmapfont
