// FreeType's monochrome rasteriser into glBitmap's layout, and the C++ writer.
#include "bitmap_font_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>

namespace bitmapfont {
namespace {

struct FreeTypeDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, FreeTypeDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FreeTypeDeleter>;

bool fail(std::string* error, const std::string& problem) {
    *error = problem;
    return false;
}

// Hinted outlines (the font's own instructions for monochrome screens) drawn
// one bit a pixel; FreeType gives the rows top first, glBitmap takes them
// bottom first.
bool rasteriseGlyph(FT_Face face, char c, Glyph* glyph) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.rows > 0 && (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch <= 0)) return false;
    glyph->width = int(bitmap.width);
    glyph->height = int(bitmap.rows);
    glyph->xOrigin = -slot->bitmap_left;
    glyph->yOrigin = glyph->height - slot->bitmap_top;
    glyph->advance = int((slot->advance.x + 32) >> 6);
    const int rowBytes = (glyph->width + 7) / 8;
    // Bits past the width are padding; they must not reach the screen.
    const uint8_t lastByteMask = uint8_t(0xFF << (rowBytes * 8 - glyph->width));
    glyph->rows.clear();
    for (int row = glyph->height - 1; row >= 0; --row) {
        const uint8_t* source = bitmap.buffer + row * bitmap.pitch;
        glyph->rows.insert(glyph->rows.end(), source, source + rowBytes);
        glyph->rows.back() &= lastByteMask;
    }
    return true;
}

// One row of a glyph: its bytes, then its pixels within the glyph's width.
std::string rowLine(const uint8_t* bytes, int width) {
    std::string line = "   ", picture;
    for (int x = 0; x < width; x += 8) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02x,", bytes[x / 8]);
        line += hex;
    }
    for (int x = 0; x < width; ++x) picture += (bytes[x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
    return line + "  // " + picture + "\n";
}

// Integers joined by ", ".
std::string joined(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

// The glyph's name in a comment: the character, quoted.
std::string quoted(char c) { return std::string("'") + c + "'"; }

}  // namespace

bool rasterise(const std::string& fontPath, int pixelSize, Font* font, std::string* error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return fail(error, "cannot start FreeType");
    const Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), 0, &rawFace) != 0)
        return fail(error, "cannot read the font " + fontPath);
    const Face face(rawFace);
    if (!FT_IS_SCALABLE(face.get()) || FT_Set_Pixel_Sizes(face.get(), 0, FT_UInt(pixelSize)) != 0)
        return fail(error, fontPath + " cannot be drawn at " + std::to_string(pixelSize) + " px");
    font->fontFile = fontPath.substr(fontPath.find_last_of('/') + 1);
    font->pixelSize = pixelSize;
    font->lineHeight = int((face->size->metrics.height + 32) >> 6);
    font->ascent = font->descent = 0;
    font->glyphs.assign(size_t('~' - ' ' + 1), Glyph{});
    for (char c = ' '; c <= '~'; ++c) {
        Glyph& glyph = font->glyphs[size_t(c - ' ')];
        if (!rasteriseGlyph(face.get(), c, &glyph))
            return fail(error, fontPath + " has no glyph it can draw for " + quoted(c));
        if (glyph.height == 0) continue;
        font->ascent = std::max(font->ascent, glyph.height - glyph.yOrigin);
        font->descent = std::max(font->descent, glyph.yOrigin);
    }
    return true;
}

std::string cppSource(const Font& font, const std::string& name) {
    std::string bits, glyphs;
    int offset = 0;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const Glyph& glyph = font.glyphs[i];
        const std::string character = quoted(char(' ' + i));
        glyphs += "        {" +
                  joined({glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.advance, offset}) + "},  // " +
                  character + "\n";
        if (glyph.rows.empty()) continue;
        bits += "    // " + character + "\n";
        const size_t rowBytes = size_t(glyph.width + 7) / 8;
        for (size_t row = 0; row < glyph.rows.size(); row += rowBytes) bits += rowLine(&glyph.rows[row], glyph.width);
        offset += int(glyph.rows.size());
    }
    return "// " + font.fontFile + " at " + std::to_string(font.pixelSize) +
           " px: printable ASCII, one bit a pixel, rasterised by\n"
           "// veltrano-bitmapfont at build time (do not edit). Each glyph's rows run\n"
           "// bottom up.\n"
           "#include \"draw2d/bitmap_text.h\"\n\n"
           "namespace {\n\n"
           "const uint8_t kBits[] = {\n" +
           bits +
           "};\n\n"
           "}  // namespace\n\n"
           "const BitmapFont bitmap_fonts::" +
           name + " = {\n" + "    " + joined({font.lineHeight, font.ascent, font.descent}) +
           ",  // line height, ascent, descent\n" +
           "    {\n"
           "        // width, height, x and y origin, advance, first byte\n" +
           glyphs +
           "    },\n"
           "    kBits,\n"
           "};\n";
}

}  // namespace bitmapfont
