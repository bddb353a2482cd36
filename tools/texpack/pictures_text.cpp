// Text cards and captions: the two opening title posters, the title logo,
// the STOP and END cards, the credits captions, the caption over the image
// sequence and the scrolling caption strips. White on black throughout
// (several are added onto the picture); the posters carry a worn-ink, framed
// old-print look because they open the old-film section.
#include <cmath>
#include <string>

#include "generators.h"
#include "procedural.h"
#include "text.h"

namespace texpack {
namespace {

const Rgb kPaper = hex(0xf2eee4);  // warm white, like old print

// The text in the given style, made smaller until its ink fits maxWidth.
TextMask fitted(const std::string& words, TextStyle style, int maxWidth) {
    for (;;) {
        TextMask mask = renderText(words, style);
        bool fits = mask.glyphs.empty() || mask.glyphs.back().right - mask.glyphs.front().left <= maxWidth;
        if (fits || style.pixelSize <= 8) return mask;
        style.pixelSize -= 1;
        style.tracking *= 0.96f;
    }
}

// Draws a line of text centred on centreX with its baseline at `baseline`,
// no wider than maxWidth.
void centredLine(Picture& p, const std::string& words, TextStyle style, int centreX, int baseline, Rgb ink,
                 Rgb halo = {}, float haloRadius = 0, int maxWidth = 400) {
    TextMask mask = fitted(words, style, maxWidth);
    drawText(p, mask, centredX(mask, centreX), baseline - mask.baseline, ink, halo, haloRadius);
}

void rectangleOutline(Picture& p, int left, int top, int right, int bottom, int thickness, Rgb ink) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            bool edge = x < left + thickness || x >= right - thickness || y < top + thickness || y >= bottom - thickness;
            if (edge) p.at(x, y) = ink;
        }
    }
}

void diamond(Picture& p, int cx, int cy, int radius, Rgb ink) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            float d = std::abs(x - cx) + std::abs(y - cy) - radius + 0.5f;
            if (d < 1 && x >= 0 && y >= 0 && x < p.width && y < p.height) p.at(x, y) = lerp(p.at(x, y), ink, proc::clamp01(1 - d));
        }
    }
}

void hairline(Picture& p, int x0, int x1, int y, Rgb ink) {
    for (int x = x0; x < x1; ++x) p.at(x, y) = ink;
}

// Poster frame: a heavy and a thin rule, diamonds at the corners.
void posterFrame(Picture& p) {
    rectangleOutline(p, 22, 22, p.width - 22, p.height - 22, 3, kPaper);
    rectangleOutline(p, 31, 31, p.width - 31, p.height - 31, 1, kPaper);
    for (int cy : {22 + 1, p.height - 22 - 2}) {
        for (int cx : {22 + 1, p.width - 22 - 2}) diamond(p, cx, cy, 7, kPaper);
    }
}

// Worn ink: blotches and specks where the print has not taken.
void wearInk(Picture& p, uint32_t seed) {
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            float blotch = proc::fbm2(x / 48.0f, y / 48.0f, 64, 5, seed);
            float speck = proc::hashUnit(x, y, 0, seed);
            float keep = proc::smoothstep(-0.62f, -0.35f, blotch) * (speck < 0.035f ? 0.35f : 1.0f);
            p.at(x, y) = p.at(x, y) * (0.86f + 0.14f * keep) * (0.55f + 0.45f * keep);
        }
    }
}

}  // namespace

Picture titleCard(int which) {
    Picture p(512, 512);
    posterFrame(p);
    if (which == 0) {
        centredLine(p, "A  KORVINE  RELEASE  BY", {Font::Serif, 15, 5}, 256, 112, kPaper * 0.8f);
        hairline(p, 176, 336, 130, kPaper * 0.7f);
        centredLine(p, "CINDER", {Font::SerifBold, 76, 8}, 256, 228, kPaper);
        centredLine(p, "&", {Font::Serif, 40, 0}, 256, 282, kPaper * 0.85f);
        centredLine(p, "FROST", {Font::SerifBold, 76, 8}, 256, 364, kPaper);
        hairline(p, 176, 336, 392, kPaper * 0.7f);
        centredLine(p, "p r e s e n t", {Font::Serif, 24, 2}, 256, 430, kPaper * 0.9f);
    } else {
        centredLine(p, "A  MOTION  PICTURE  IN  REAL  TIME", {Font::Serif, 14, 4}, 256, 150, kPaper * 0.8f);
        diamond(p, 256, 176, 5, kPaper);
        centredLine(p, "KORVINE", {Font::SerifBold, 80, 6}, 256, 285, kPaper, {}, 0, 400);
        hairline(p, 96, 416, 312, kPaper);
        hairline(p, 96, 416, 317, kPaper * 0.6f);
        centredLine(p, "IN  TWENTY  SCENES", {Font::Serif, 18, 6}, 256, 360, kPaper * 0.85f);
    }
    wearInk(p, 0xD71 + which);
    return p;
}

Picture titleLogo() {
    Picture p(512, 128);
    centredLine(p, "KORVINE", {Font::SerifBold, 76, 16}, 256, 88, grey(1.0f), hex(0x4a86a8), 9, 470);
    return p;
}

Picture endCard() {
    Picture p(512, 128);
    centredLine(p, "THE END", {Font::Serif, 60, 18}, 256, 78, kPaper, hex(0x303030), 6, 440);
    hairline(p, 196, 316, 100, kPaper * 0.7f);
    diamond(p, 256, 100, 3, kPaper);
    return p;
}

Picture stopCard() {
    Picture p(256, 64);
    rectangleOutline(p, 4, 4, 252, 60, 2, grey(1.0f));
    centredLine(p, "STOP", {Font::SansBold, 40, 14}, 128, 47, grey(1.0f));
    return p;
}

Picture creditsCaption(int shot) {
    static const char* kRoles[8] = {"CODE", "ENGINE", "MUSIC", "GRAPHICS", "MODELS", "SHADERS", "SUPPORT", "MADE FOR"};
    static const char* kNames[8] = {"Velvet Ash", "Orrin Tal", "Loam", "Kestrel Nine",
                                    "Juno Brae", "Pallas", "Dr. Feldspar", "Frostmoot 2006"};
    Picture p(512, 64);
    TextMask role = renderText(kRoles[shot % 8], {Font::Sans, 13, 5});
    drawText(p, role, 14, 20 - role.baseline, grey(0.62f));
    TextMask name = fitted(kNames[shot % 8], {Font::SerifBold, 28, 1}, 280);
    drawText(p, name, 12, 52 - name.baseline, grey(1.0f));
    return p;
}

Picture sequenceCaption() {
    Picture p(512, 64);
    centredLine(p, "NO CAMERAS WERE HARMED", {Font::Serif, 27, 5}, 256, 41, kPaper, {}, 0, 470);
    return p;
}

Picture captionStrip(const std::string& words, int variant) {
    Picture p(512, 32);
    TextMask mask = renderText(words, {Font::SansBold, 19, 6});
    int x = centredX(mask, 256);
    int left = x + mask.glyphs.front().left - 14, right = x + mask.glyphs.back().right + 14;
    // A rule through the middle that runs out of both edges, so the strip
    // joins its neighbours left and right; ticks along it vary per caption.
    int spacing = 8 + 4 * (variant % 4);
    for (int px = 0; px < 512; ++px) {
        if (px >= left && px < right) continue;
        float fade = 0.35f;
        p.at(px, 16) = grey(fade);
        if ((px + variant * 3) % spacing == 0) {
            p.at(px, 14) = p.at(px, 15) = p.at(px, 17) = p.at(px, 18) = grey(0.6f);
        }
    }
    drawText(p, mask, x, 24 - mask.baseline, grey(1.0f));
    return p;
}

}  // namespace texpack
