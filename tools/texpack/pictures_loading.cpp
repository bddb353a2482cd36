// The loading picture: one 800 x 600 composition (dark dusk background, the
// title, the spaced word "loading") cut into the four tiles exactly as the
// loading screen draws them. Tile edges meet at x = 512 and y = 512, where
// GL's wrap-around filtering and the 513-pixel quads blur a texel column or
// row, so text is shifted until those lines fall between letters, and the
// background stays dark and smooth along every tile border.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "generators.h"
#include "procedural.h"
#include "text.h"

namespace texpack {
namespace {

constexpr int kSeamX = 512;
constexpr int kSeamY = 512;

// The composition continues past the visible 800 x 600 so the tiles' unseen
// texels hold more of the same dark background.
constexpr int kCanvasWidth = kSeamX + 800, kCanvasHeight = kSeamY + 512;

Picture background() {
    Picture p(kCanvasWidth, kCanvasHeight);
    const Rgb night = hex(0x03060c), deep = hex(0x0a1a2a), haze = hex(0x123a44);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            float dx = (x - 400.0f) / 420.0f, dy = (y - 270.0f) / 260.0f;
            float centre = std::exp(-(dx * dx + dy * dy) * 1.6f);
            float mist = 0.5f + 0.5f * proc::fbm2(x / 160.0f, y / 160.0f, 64, 4, 11);
            Rgb c = lerp(night, deep, centre);
            c = c + haze * (0.18f * centre * mist);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A centred line of text whose letters stay clear of the vertical seam: the
// letter spacing is chosen from `trackings` so the line needs the smallest
// shift off centre.
struct PlacedText {
    TextMask mask;
    int x = 0;
};

PlacedText centredClearOfSeam(const std::string& words, TextStyle style, int centreX, int margin,
                              std::initializer_list<float> trackings) {
    PlacedText best;
    int bestShift = 1 << 30;
    for (float tracking : trackings) {
        style.tracking = tracking;
        TextMask mask = renderText(words, style);
        int x = centredX(mask, centreX);
        int placed = placeClearOfSeam(mask, x, kSeamX, margin);
        if (std::abs(placed - x) < bestShift) {
            bestShift = std::abs(placed - x);
            best = {std::move(mask), placed};
        }
    }
    return best;
}

Picture loadingCanvas() {
    Picture p = background();

    PlacedText group = centredClearOfSeam("CINDER & FROST  PRESENT", {Font::Sans, 17, 0}, 400, 4, {6, 7, 8});
    drawText(p, group.mask, group.x, 178, hex(0x8fb4c0), hex(0x0c2430), 6);

    PlacedText title = centredClearOfSeam("KORVINE", {Font::SerifBold, 104, 0}, 400, 6, {18, 19, 20, 21, 22, 23, 24, 25, 26});
    drawText(p, title.mask, title.x, 300 - title.mask.baseline, hex(0xf4f1ea), hex(0x1d6a7a), 14);

    // A warm ember under the title: the show's hot accent.
    Mask ember(360, 24);
    for (int y = 0; y < ember.height; ++y) {
        for (int x = 0; x < ember.width; ++x) {
            float u = (x - 180.0f) / 180.0f, v = (y - 12.0f) / 2.2f;
            ember.at(x, y) = std::exp(-v * v) * std::pow(std::max(0.0f, 1 - u * u), 2.0f);
        }
    }
    addLight(p, blur(ember, 3, false), 220, 318, hex(0xff7a2a) * 0.9f);

    // Wide enough to run from the first tile into the second.
    PlacedText word = centredClearOfSeam("loading", {Font::Sans, 24, 0}, 400, 8, {32, 34, 36});
    drawText(p, word.mask, word.x, 438 - word.mask.baseline, hex(0xa9c6cc), hex(0x0f3a46), 5);

    addGrain(p, 0.018f, 77);
    return p;
}

}  // namespace

Picture loadingPicture() { return crop(loadingCanvas(), 0, 0, kLoadingWidth, kLoadingHeight); }

Picture loadingTile(int tile) {
    Picture p = loadingCanvas();
    // Tiles 0..2 are 512 x 512 windows; tile 3 (the BMP) is 800 x 512 and only
    // its top-left 288 x 88 is ever shown.
    switch (tile) {
        case 0: return crop(p, 0, 0, 512, 512);
        case 1: return crop(p, kSeamX, 0, 512, 512);
        case 2: return crop(p, 0, kSeamY, 512, 512);
        default: return crop(p, kSeamX, kSeamY, 800, 512);
    }
}

}  // namespace texpack
