// Fuzzes the texture pack parser the way the texture bank drives it: every
// header, then every payload through the reader its flags select, then the
// grey copy and the luminance expansion. Whatever the bytes, nothing may be
// read or written outside the pack or the fixed buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/resource_stream.h"
#include "assets/texture_pack.h"

namespace {

texture_pack::PayloadRequest requestFor(const TextureEntry& e, const char* name) {
    texture_pack::PayloadRequest request;
    request.bwl = texture_pack::isBwlName(name);
    // As the bank: alphaValue 0 is the colour-key code, 255 the opaque one.
    if (e.colorKey == 1 || (e.constantAlpha == 1 && e.alphaValue == 0)) {
        request.alpha = texture_pack::AlphaSource::ColourKey;
        request.keyRed = static_cast<uint8_t>(e.keyRed);
    } else if (e.constantAlpha == 1 && e.alphaValue != 255) {
        request.alpha = texture_pack::AlphaSource::Constant;
        request.constantAlpha = static_cast<uint8_t>(e.alphaValue);
    } else {
        request.widensToRgba = e.luminanceAlpha == 1;
    }
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* headers = new texture_pack::Headers;
    static std::vector<uint8_t> pixels(texture_pack::kPixelBytes);
    static std::vector<uint8_t> compressed(texture_pack::kCompressedBytes);
    static uint8_t grey[64 * 64];

    ResourceStream stream;
    stream.openBytes(data, size);
    texture_pack::readHeaders(stream, *headers);
    const texture_pack::Buffers buffers{pixels.data(), pixels.size(), compressed.data(), compressed.size()};
    for (int i = 0; i < headers->count; ++i) {
        const TextureEntry& e = headers->entries[i];
        texture_pack::PayloadRequest request = requestFor(e, headers->names[i]);
        if (headers->damage[i] != nullptr) {
            texture_pack::skipPayload(stream, request.bwl);
            continue;
        }
        texture_pack::Image image = texture_pack::readPayload(stream, request, buffers);
        if (!image.ok()) continue;
        int bytesPerPixel = image.format == texture_pack::PixelFormat::Rgba ? 4 : 3;
        if (e.greyMap == 1 && image.width * image.height <= 64 * 64)
            texture_pack::makeGreyCopy(pixels.data(), image.width, image.height, bytesPerPixel, grey);
        if (request.widensToRgba) texture_pack::expandLuminanceAlpha(pixels.data(), image.width, image.height);
    }
    return 0;
}
