// Contact sheet layout: a flowing grid, rows of up to kSheetWidth pixels.
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "text.h"

namespace texpack {
namespace {

// kSheetWidth is fixed for every sheet. kGap is the margin and the space between cells,
// kLabelHeight is the band under each row for labels, and kBackground is the grey used for all
// three channels.
constexpr int kSheetWidth = 2600;
constexpr int kGap = 14;
constexpr int kLabelHeight = 20;
constexpr uint8_t kBackground = 40;

// Display size: big pictures shrink to 256 on their long side (wide strips
// keep up to 512 so their text stays legible); tiny ones double.
void displaySize(int w, int h, int* dw, int* dh) {
    // Strips at least four times as wide as tall are limited to 512. POLOSA at 512 x 32 keeps
    // scale 1. The 800 x 512 tile gets limit 256 and scale 0.32, which gives 256 x 164.
    int limit = w >= 4 * h ? 512 : 256;
    float scale = std::max(w, h) > limit ? static_cast<float>(limit) / std::max(w, h) : 1.0f;
    // This check runs after the shrink check, so any picture whose long side is at most 64
    // doubles: a 64 x 64 caustics frame shows at 128 x 128.
    if (std::max(w, h) <= 64) scale = 2;
    *dw = std::max(1, static_cast<int>(std::lround(w * scale)));
    *dh = std::max(1, static_cast<int>(std::lround(h * scale)));
}

struct Placement {
    int x, y, w, h;
};

// Silently drops pixels outside the sheet, so frames and labels that run past an edge are clipped
// instead of writing out of range.
void putPixel(png::Image& sheet, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) return;
    uint8_t* p = &sheet.pixels[(static_cast<size_t>(y) * sheet.width + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// Box-filtered resample (area average) of the item into the placement.
void drawItem(png::Image& sheet, const SheetItem& item, const Placement& at) {
    for (int y = 0; y < at.h; ++y) {
        // Output row y averages source rows [y0, y1), and y1 is forced to be at least y0 + 1 so
        // enlarging still reads one row. Shrinking 512 rows into 256: y = 5 gives rows 10 and 11.
        // Enlarging 64 into 128: y = 5 gives row 2 alone.
        int y0 = y * item.height / at.h, y1 = std::max(y0 + 1, (y + 1) * item.height / at.h);
        for (int x = 0; x < at.w; ++x) {
            int x0 = x * item.width / at.w, x1 = std::max(x0 + 1, (x + 1) * item.width / at.w);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* s = &item.rgb[(static_cast<size_t>(sy) * item.width + sx) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += s[c];
                    ++n;
                }
            }
            // n is at least 1, because each source range holds at least one pixel. Integer
            // division truncates the average.
            putPixel(sheet, at.x + x, at.y + y, sum[0] / n, sum[1] / n, sum[2] / n);
        }
    }
    // Draws a one-pixel grey frame just outside the picture, running from -1 to w inclusive so the
    // corners are filled.
    for (int x = -1; x <= at.w; ++x) {
        putPixel(sheet, at.x + x, at.y - 1, 110, 110, 110);
        putPixel(sheet, at.x + x, at.y + at.h, 110, 110, 110);
    }
    for (int y = -1; y <= at.h; ++y) {
        putPixel(sheet, at.x - 1, at.y + y, 110, 110, 110);
        putPixel(sheet, at.x + at.w, at.y + y, 110, 110, 110);
    }
}

// Each label pixel blends from the background to grey 230 by text coverage: coverage 0.5 gives 40
// + 0.5 * 190 = 135. Pixels with no coverage keep the background.
void drawLabel(png::Image& sheet, const std::string& label, int x, int y) {
    TextMask text = renderText(label, {Font::Sans, 13, 0});
    for (int ty = 0; ty < text.coverage.height; ++ty) {
        for (int tx = 0; tx < text.coverage.width; ++tx) {
            float a = text.coverage.at(tx, ty);
            if (a <= 0) continue;
            auto v = static_cast<uint8_t>(kBackground + a * (230 - kBackground));
            putPixel(sheet, x + tx, y + ty, v, v, v);
        }
    }
}

}  // namespace

// Lays out every cell first, so the sheet height is known, then fills the background and draws.
// Each cell is at least 150 wide, leaving room for its label.
png::Image makeContactSheet(const std::vector<SheetItem>& items) {
    std::vector<Placement> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const SheetItem& item : items) {
        int w, h;
        displaySize(item.width, item.height, &w, &h);
        int cellWidth = std::max(w, 150);
        // Wraps only when the row already holds something (x > kGap), so every row takes at least
        // one item.
        if (x + cellWidth + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            // The next row starts below the tallest picture of this row, its label band and a gap.
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y, w, h});
        x += cellWidth + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    png::Image sheet;
    sheet.width = kSheetWidth;
    // An empty item list gives 14 + 0 + 20 + 14 = 48 rows of plain background.
    sheet.height = y + rowHeight + kLabelHeight + kGap;
    sheet.channels = 3;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, kBackground);
    for (size_t i = 0; i < items.size(); ++i) {
        drawItem(sheet, items[i], places[i]);
        // The label sits 3 pixels below the picture, which also clears the frame line at at.y +
        // at.h.
        drawLabel(sheet, items[i].label, places[i].x, places[i].y + places[i].h + 3);
    }
    return sheet;
}

}  // namespace texpack
