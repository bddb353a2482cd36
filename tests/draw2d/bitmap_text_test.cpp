// Bitmap text drawn on a real context and read back: glyphs the right way up
// on their baseline, the raster position advancing glyph by glyph, and the
// caller's pixel-unpack state neither used nor changed.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "draw2d/bitmap_text.h"
#include "support/gl_test_context.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Ink (any red) in a rectangle of the window, rows from the bottom.
struct Ink {
    int left, bottom, width, height;
    std::vector<bool> set;
    bool at(int x, int y) const { return set[size_t(y - bottom) * size_t(width) + size_t(x - left)]; }
    // The lowest and highest rows with ink, and the ink in a row.
    int lowestRow() const {
        for (int y = bottom; y < bottom + height; ++y)
            if (inRow(y) > 0) return y;
        return -1;
    }
    int highestRow() const {
        for (int y = bottom + height - 1; y >= bottom; --y)
            if (inRow(y) > 0) return y;
        return -1;
    }
    int inRow(int y) const {
        int count = 0;
        for (int x = left; x < left + width; ++x) count += at(x, y);
        return count;
    }
};

Ink readInk(int left, int bottom, int width, int height) {
    GLint buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    glReadBuffer(GLenum(buffer));
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    Ink ink{left, bottom, width, height, {}};
    for (size_t k = 0; k < rgb.size(); k += 3) ink.set.push_back(rgb[k] > 127);
    return ink;
}

// White text on black in window pixels, y up.
class BitmapTextTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        for (GLenum capability : {GL_DEPTH_TEST, GL_TEXTURE_2D, GL_LIGHTING, GL_BLEND}) glDisable(capability);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(255, 255, 255);
    }
    void TearDown() override {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }

    // `text` drawn alone at (100, 100); the ink around it.
    Ink inkOf(const BitmapFont& font, const std::string& text) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawBitmapText(font, 100, 100, text);
        return readInk(60, 60, 200, 80);
    }
};

struct FontCase {
    const char* name;
    const BitmapFont& font;
};
const FontCase kFonts[] = {{"sansMono13", bitmap_fonts::sansMono13}, {"sans18", bitmap_fonts::sans18}};

// A 'T' stands on the baseline with its bar on top, starting at the pen;
// a 'g' hangs below it.
TEST_F(BitmapTextTest, GlyphsStandOnTheBaselineTheRightWayUp) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.name);
        const Ink t = inkOf(c.font, "T");
        EXPECT_EQ(t.lowestRow(), 100);
        EXPECT_GT(t.highestRow(), 100 + c.font.ascent / 2);
        EXPECT_GT(t.inRow(t.highestRow()), 2 * t.inRow(t.lowestRow())) << "the bar is on top";
        for (int y = 60; y < 140; ++y)
            for (int x = 60; x < 100; ++x) ASSERT_FALSE(t.at(x, y)) << "ink left of the pen at " << x << ", " << y;
        EXPECT_LT(inkOf(c.font, "g").lowestRow(), 100);
    }
}

// After "Mi" the 'T' is the lone 'T' moved right by the two advances.
TEST_F(BitmapTextTest, EachGlyphMovesThePenByItsAdvance) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.name);
        const Ink alone = inkOf(c.font, "T");
        const int shift = bitmapTextWidth(c.font, "Mi");
        EXPECT_EQ(shift, c.font.glyph('M').advance + c.font.glyph('i').advance);
        glClear(GL_COLOR_BUFFER_BIT);
        drawBitmapText(c.font, 100 - shift, 100, "MiT");
        const Ink after = readInk(60, 60, 200, 80);
        int differences = 0;
        for (int y = 60; y < 140; ++y)
            for (int x = 100; x < 260; ++x) differences += alone.at(x, y) != after.at(x, y);
        EXPECT_EQ(differences, 0);
    }
    EXPECT_EQ(bitmapTextWidth(bitmap_fonts::sansMono13, "0:00.000"), 8 * 8) << "the overlay's 8-pixel cell";
}

// Whatever unpacking the caller set, the glyphs come out the same, and the
// caller's settings are still there afterwards.
TEST_F(BitmapTextTest, CallersUnpackStateIsNeitherUsedNorChanged) {
    const Ink plain = inkOf(bitmap_fonts::sans18, "Tg");
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 64);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    EXPECT_EQ(inkOf(bitmap_fonts::sans18, "Tg").set, plain.set);
    GLint lsbFirst = 0, alignment = 0, rowLength = 0, skipRows = 0, skipPixels = 0;
    glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsbFirst);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    EXPECT_EQ(lsbFirst, GL_TRUE);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(rowLength, 64);
    EXPECT_EQ(skipRows, 2);
    EXPECT_EQ(skipPixels, 3);
    for (GLenum name : {GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS})
        glPixelStorei(name, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Bytes the fonts have no glyph for (controls, anything past ASCII) show as
// '?', so nothing goes missing without a trace.
TEST_F(BitmapTextTest, BytesOutsidePrintableAsciiShowAsQuestionMarks) {
    const Ink question = inkOf(bitmap_fonts::sansMono13, "?");
    EXPECT_GT(question.lowestRow(), 0);
    for (const char* other : {"\x01", "\x7f", "\xc3"}) {
        EXPECT_EQ(inkOf(bitmap_fonts::sansMono13, other).set, question.set) << int(static_cast<unsigned char>(*other));
        EXPECT_EQ(bitmapTextWidth(bitmap_fonts::sansMono13, other), bitmapTextWidth(bitmap_fonts::sansMono13, "?"));
    }
}

}  // namespace
