/*
 * Writes and reads 8-bit PNG images through libpng, its errors turned into one message. Both
 * functions give libpng a handler that stores the message in a local string and long-jumps back to
 * their setjmp. There the libpng structures are freed and the message returned. write goes through
 * an OutputFile, committed on success. On a failed write the commit reports the stream's error;
 * otherwise the file is discarded. read expands every PNG to 8 bits per channel before taking its
 * size and channels.
 */
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "program/output_file.h"

namespace png {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Any other channel count gives -1, which write refuses.
int colorTypeFor(int channels) {
    switch (channels) {
        case 1: return PNG_COLOR_TYPE_GRAY;
        case 2: return PNG_COLOR_TYPE_GRAY_ALPHA;
        case 3: return PNG_COLOR_TYPE_RGB;
        case 4: return PNG_COLOR_TYPE_RGBA;
        default: return -1;
    }
}

// error may be null, as both public functions allow.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// libpng's own messages never reach the terminal: an error is kept for our
// one line (and ends the call through its jump buffer), warnings are dropped.
void keepError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // Jumps back to the setjmp in write or read; the failing libpng call never returns.
    png_longjmp(png, 1);
}
void dropWarning(png_structp, png_const_charp) {}

// Writes through the OutputFile, which keeps the reason of a failed write.
void writeData(png_structp png, png_bytep data, size_t length) {
    // png_error goes through keepError, so a failed write also ends at the setjmp.
    if (!static_cast<OutputFile*>(png_get_io_ptr(png))->write(data, length)) png_error(png, "write error");
}
void flushData(png_structp) {}

}  // namespace

bool write(const std::string& path, const Image& image, std::string* error) {
    const int colorType = colorTypeFor(image.channels);
    // The buffer must hold exactly width * height * channels bytes, or rows would be read past its
    // end.
    if (colorType < 0 || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * image.height * image.channels)
        return fail(error, "bad image for " + path);
    OutputFile file(path);
    if (!file.create(error)) return false;
    std::string libraryError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &libraryError, keepError, dropWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail(error, "out of memory writing " + path + "; nothing was written");
    }
    // Reached again when libpng fails in any of the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // A failed write (a full disk) keeps its reason in the stream, and
        // the commit reports it; anything else is libpng's.
        if (std::ferror(file.stream())) return file.commit(error);
        // Nothing of the half-written file is kept at path.
        file.discard();
        return fail(error, "cannot write " + path + ": " + libraryError + "; nothing was written");
    }
    png_set_write_fn(png, &file, writeData, flushData);
    png_set_IHDR(png, info, image.width, image.height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(image.width) * image.channels;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + stride * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file.commit(error);
}

bool read(const std::string& path, Image* image, std::string* error) {
    File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return fail(error, "cannot open " + path);
    std::string libraryError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &libraryError, keepError, dropWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(error, "out of memory reading " + path);
    }
    // A failure while reading any part of the file lands here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(error, path + " is not a readable PNG (" + libraryError + ")");
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Palettes become RGB, grey under 8 bits becomes 8 bits, and tRNS becomes alpha. 16-bit
    // channels drop to 8. The update must follow so the channel count reflects these.
    png_set_expand(png);
    png_set_strip_16(png);
    png_read_update_info(png, info);
    image->width = int(png_get_image_width(png, info));
    image->height = int(png_get_image_height(png, info));
    image->channels = int(png_get_channels(png, info));
    const size_t stride = size_t(image->width) * image->channels;
    image->pixels.assign(stride * image->height, 0);
    for (int y = 0; y < image->height; ++y)
        png_read_row(png, image->pixels.data() + stride * y, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace png
