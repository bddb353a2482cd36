// PNG reading and writing for the tools and tests (libpng). Images are 8-bit,
// rows top first, 1 to 4 interleaved channels (grey, grey+alpha, RGB, RGBA).
// A file is written whole or not at all (program/output_file.h), and
// libpng's own messages become the one error returned, never a line of
// their own. Depends on libpng and program/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace png {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;  // width * height * channels bytes
};

// Writes `image`; on failure returns false and says why in `error`, and
// nothing is left at path.
bool write(const std::string& path, const Image& image, std::string* error = nullptr);

// Reads any PNG, expanded to 8 bits per channel (palette to RGB, tRNS to alpha).
bool read(const std::string& path, Image* image, std::string* error = nullptr);

}  // namespace png
