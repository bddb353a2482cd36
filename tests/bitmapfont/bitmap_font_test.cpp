// The bitmap-font builder against the fonts the engine compiles in, and the
// glyphs it makes: the right way up for glBitmap, on the baseline, with the
// overlay's cell.
#include <gtest/gtest.h>

#include <string>

#include "bitmap_font_builder.h"
#include "draw2d/bitmap_text.h"

namespace {

const std::string kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct CompiledFont {
    const char* file;
    int pixelSize;
    const BitmapFont& compiled;
};
const CompiledFont kCompiled[] = {{"DejaVuSansMono.ttf", 13, bitmap_fonts::sansMono13},
                                  {"DejaVuSans.ttf", 18, bitmap_fonts::sans18}};

bitmapfont::Font rasterised(const std::string& file, int pixelSize) {
    bitmapfont::Font font;
    std::string error;
    EXPECT_TRUE(bitmapfont::rasterise(kFontDir + file, pixelSize, &font, &error)) << error;
    return font;
}

// The source the build wrote and compiled holds every glyph as rasterised:
// the same metrics, and each glyph's bytes where its entry points.
TEST(BitmapFontBuilder, CompiledFontsAreTheRasterisedOnes) {
    for (const CompiledFont& c : kCompiled) {
        SCOPED_TRACE(c.file);
        const bitmapfont::Font font = rasterised(c.file, c.pixelSize);
        ASSERT_EQ(font.glyphs.size(), size_t(BitmapFont::kLast - BitmapFont::kFirst + 1));
        EXPECT_EQ(c.compiled.lineHeight, font.lineHeight);
        EXPECT_EQ(c.compiled.ascent, font.ascent);
        EXPECT_EQ(c.compiled.descent, font.descent);
        for (char ch = BitmapFont::kFirst; ch <= BitmapFont::kLast; ++ch) {
            const bitmapfont::Glyph& made = font.glyphs[size_t(ch - BitmapFont::kFirst)];
            const BitmapGlyph& compiled = c.compiled.glyph(ch);
            EXPECT_EQ(compiled.width, made.width) << ch;
            EXPECT_EQ(compiled.height, made.height) << ch;
            EXPECT_EQ(compiled.xOrigin, made.xOrigin) << ch;
            EXPECT_EQ(compiled.yOrigin, made.yOrigin) << ch;
            EXPECT_EQ(compiled.advance, made.advance) << ch;
            ASSERT_EQ(size_t((made.width + 7) / 8 * made.height), made.rows.size()) << ch;
            const std::vector<uint8_t> bytes(c.compiled.bits + compiled.offset,
                                             c.compiled.bits + compiled.offset + made.rows.size());
            EXPECT_EQ(bytes, made.rows) << ch;
        }
    }
}

TEST(BitmapFontBuilder, TheSameFontAndSizeWriteTheSameSource) {
    const std::string first = bitmapfont::cppSource(rasterised("DejaVuSans.ttf", 18), "sans18");
    EXPECT_EQ(bitmapfont::cppSource(rasterised("DejaVuSans.ttf", 18), "sans18"), first);
    EXPECT_NE(first.find("const BitmapFont bitmap_fonts::sans18 = {"), std::string::npos);
}

// glBitmap's rows run bottom up: a 'T' ends with its bar, an underscore lies
// below the baseline, a full stop on it, a 'g' reaches under it.
TEST(BitmapFontBuilder, GlyphsAreTheRightWayUpAroundTheBaseline) {
    const bitmapfont::Font font = rasterised("DejaVuSansMono.ttf", 13);
    const auto glyph = [&](char c) -> const bitmapfont::Glyph& { return font.glyphs[size_t(c - ' ')]; };
    const bitmapfont::Glyph& t = glyph('T');
    EXPECT_EQ(t.rows.front(), 0x10) << "the stem, in the middle of the cell";
    EXPECT_EQ(t.rows.back(), 0xfe) << "the bar";
    EXPECT_EQ(t.yOrigin, 0);
    EXPECT_GT(glyph('_').yOrigin, glyph('_').height - 1);
    EXPECT_EQ(glyph('.').yOrigin, 0);
    EXPECT_GT(glyph('g').yOrigin, 0);
    EXPECT_TRUE(glyph(' ').rows.empty() || glyph(' ').rows == std::vector<uint8_t>(glyph(' ').rows.size(), 0));
}

// The overlay lays its lines out in a cell: every glyph of the monospaced
// face moves the pen 8 pixels, and the lines stand 15 apart, room for the
// ink above and below the baseline.
TEST(BitmapFontBuilder, MonospacedFontHasTheOverlaysCell) {
    const BitmapFont& font = bitmap_fonts::sansMono13;
    for (char ch = BitmapFont::kFirst; ch <= BitmapFont::kLast; ++ch) EXPECT_EQ(font.glyph(ch).advance, 8) << ch;
    EXPECT_EQ(font.lineHeight, 15);
    EXPECT_LE(font.ascent + font.descent, font.lineHeight);
}

}  // namespace
