// FreeType rasterisation of single text lines.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "program/diagnostics.h"

namespace texpack {
namespace {

// Turns one line of text into a coverage mask with FreeType. renderText opens a fresh library and
// face through FaceHandle and first measures pen positions with kerning and tracking. It sizes the
// mask from the total advance and the font's line height, then renders each glyph into it,
// recording each visible glyph's ink span and the rows that hold ink. The spans feed centredX,
// which centres on ink rather than advances, and placeClearOfSeam, which slides text so no letter
// straddles a column. drawText paints a finished mask, optionally over a blurred halo, and font
// errors end the program through fail.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

[[noreturn]] void fail(const std::string& what) {
    diagnostics::print("%s", what.c_str());
    std::exit(1);
}

// Owns one FreeType library and face for the duration of a render.
class FaceHandle {
public:
    // Each handle creates its own library and face, so each render owns its FreeType state. The
    // destructor releases the face before the library it belongs to.
    explicit FaceHandle(Font font) {
        if (FT_Init_FreeType(&library_) != 0) fail("cannot start FreeType");
        std::string path = fontPath(font);
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) fail("cannot open font " + path);
    }
    ~FaceHandle() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FaceHandle(const FaceHandle&) = delete;
    FaceHandle& operator=(const FaceHandle&) = delete;
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

struct PlacedGlyph {
    unsigned index;
    float penX;
};

}  // namespace

std::string fontPath(Font font) {
    switch (font) {
        case Font::Sans: return std::string(kFontDir) + "DejaVuSans.ttf";
        case Font::SansBold: return std::string(kFontDir) + "DejaVuSans-Bold.ttf";
        case Font::Serif: return std::string(kFontDir) + "DejaVuSerif.ttf";
        case Font::SerifBold: return std::string(kFontDir) + "DejaVuSerif-Bold.ttf";
        case Font::Mono: return std::string(kFontDir) + "DejaVuSansMono.ttf";
        case Font::MonoBold: return std::string(kFontDir) + "DejaVuSansMono-Bold.ttf";
    }
    // Reached only for a value outside the enum. The resulting empty path makes FT_New_Face fail,
    // and the program exits with its message.
    return {};
}

TextMask renderText(const std::string& text, const TextStyle& style) {
    FaceHandle handle(style.font);
    FT_Face face = handle.get();
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) fail("bad text size");

    // Lay out pen positions first so the mask can be sized exactly.
    std::vector<PlacedGlyph> placed;
    float pen = 0;
    unsigned previous = 0;
    // Each byte is looked up as its own character code, so the text is laid out one byte per
    // glyph.
    for (unsigned char c : text) {
        unsigned index = FT_Get_Char_Index(face, c);
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            // Kerning and advances are in 26.6 fixed point, so dividing by 64 gives pixels: an
            // advance of 1216 is 19 pixels.
            pen += kern.x / 64.0f;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) fail("cannot load a glyph");
        placed.push_back({index, pen});
        pen += face->glyph->advance.x / 64.0f + style.tracking;
        previous = index;
    }
    // Tracking is added after every glyph, so the amount added after the last one is taken back to
    // end the width at the final advance.
    if (!placed.empty()) pen -= style.tracking;

    int ascender = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
    int descender = static_cast<int>(std::floor(face->size->metrics.descender / 64.0));
    int padding = 2;  // room for ink that overhangs the advance box
    TextMask out;
    out.baseline = ascender;
    // The descender is negative, so ascender 30 and descender -8 give a 38-row mask with the
    // baseline at row 30. The width adds 2 pixels of padding on each side.
    out.coverage = Mask(static_cast<int>(std::ceil(pen)) + 2 * padding, ascender - descender);
    // inkTop starts at the bottom and inkBottom at the top, so the first inked glyph sets both. If
    // no glyph has ink they stay crossed, and the check after the loop sets both to 0.
    out.inkTop = out.coverage.height;
    out.inkBottom = 0;

    for (const PlacedGlyph& g : placed) {
        if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) fail("cannot render a glyph");
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        // Glyphs are placed at rounded pen positions, shifted by the padding and by the bitmap's
        // own left bearing.
        int left = padding + static_cast<int>(std::lround(g.penX)) + face->glyph->bitmap_left;
        int top = out.baseline - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= out.coverage.width || y >= out.coverage.height) continue;
                float v = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                // Overlapping glyphs, from kerning or negative tracking, combine by taking the
                // larger coverage rather than adding.
                out.coverage.at(x, y) = std::max(out.coverage.at(x, y), v);
            }
        }
        out.glyphs.push_back({left, left + static_cast<int>(bitmap.width)});
        // Ink rows are clamped to the mask, matching the pixels that were clipped above.
        out.inkTop = std::min(out.inkTop, std::max(0, top));
        out.inkBottom = std::max(out.inkBottom, std::min(out.coverage.height, top + static_cast<int>(bitmap.rows)));
    }
    if (out.inkBottom < out.inkTop) out.inkTop = out.inkBottom = 0;
    return out;
}

void drawText(Picture& picture, const TextMask& text, int x, int y, Rgb ink, Rgb halo, float haloRadius) {
    if (haloRadius > 0) {
        // The mask is copied into one padded by three radii on each side, so the blur can spread
        // past the letters. The halo is then placed pad pixels up and left so it lines up with the
        // text.
        int pad = static_cast<int>(haloRadius * 3);
        Mask padded(text.coverage.width + 2 * pad, text.coverage.height + 2 * pad);
        for (int ty = 0; ty < text.coverage.height; ++ty) {
            for (int tx = 0; tx < text.coverage.width; ++tx) padded.at(tx + pad, ty + pad) = text.coverage.at(tx, ty);
        }
        addLight(picture, blur(padded, haloRadius, false), x - pad, y - pad, halo);
    }
    paint(picture, text.coverage, x, y, ink);
}

int centredX(const TextMask& text, int centreX) {
    // With no visible glyph, for example empty text or only spaces, the whole mask width is
    // centred instead. With spans, a first left of 2 and a last right of 50 put the ink centre at
    // 26, so centreX 100 yields 74.
    if (text.glyphs.empty()) return centreX - text.coverage.width / 2;
    int left = text.glyphs.front().left, right = text.glyphs.back().right;
    return centreX - (left + right) / 2;
}

int placeClearOfSeam(const TextMask& text, int x, int seam, int margin) {
    auto clear = [&](int candidate) {
        for (const InkSpan& g : text.glyphs) {
            if (candidate + g.left - margin < seam && seam < candidate + g.right + margin) return false;
        }
        return true;
    };
    // Tries shifts 0, 1, 2 and so on, testing the left candidate first so ties go left. Example: a
    // glyph spanning [10,20), margin 2, seam 100 and x 85 needs candidate+22 ≤ 100 or candidate+8
    // ≥ 100. Both are first reached at shift 7, and 78 is returned.
    for (int shift = 0; shift < text.coverage.width; ++shift) {
        if (clear(x - shift)) return x - shift;
        if (clear(x + shift)) return x + shift;
    }
    // If no shift within the mask width clears the seam, x is returned unchanged.
    return x;
}

}  // namespace texpack
