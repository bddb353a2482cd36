// png_pixel FILE X Y ...: prints the RGB of each pixel (x, y counted from the
// top-left corner) of a PNG, one "R G B" line each; exit 1 when the file
// cannot be read or a pixel lies outside it. For test scripts that look at
// screenshots.
#include <cstdio>
#include <cstdlib>

#include "png_io.h"

int main(int argc, char** argv) {
    png::Image image;
    if (argc < 4 || argc % 2 != 0 || !png::read(argv[1], &image) || image.channels < 3) {
        std::fprintf(stderr, "png_pixel: usage: png_pixel FILE X Y [X Y ...] (an RGB or RGBA PNG)\n");
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            std::fprintf(stderr, "png_pixel: %d,%d lies outside %dx%d\n", x, y, image.width, image.height);
            return 1;
        }
        const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * image.channels];
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
    }
    return 0;
}
