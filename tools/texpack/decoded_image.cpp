// Payload decoding for review and tests.
#include "decoded_image.h"

#include "bwl/bwl_decoder.h"
#include "texture_pack_reader.h"

namespace texpack {

// Any name isBwlName rejects is decoded as a BMP straight into the image. BWL payloads are first
// unwrapped to their stream and dimensions.
bool decodeEntry(const PackEntry& entry, DecodedImage* image, std::string* error) {
    const std::vector<uint8_t>& payload = entry.payload;
    if (!isBwlName(entry.name)) {
        return decodeBmp(payload.data(), payload.size(), &image->width, &image->height, &image->rgb, error);
    }
    BwlPayloadView view;
    if (!viewBwlPayload(payload.data(), payload.size(), &view, error)) return false;
    bwl::BwlDecoder decoder;
    decoder.setRgbOutput(true);
    image->width = view.width;
    image->height = view.height;
    // The decoder fills a zeroed buffer of exactly width * height * 3 bytes. On failure the image
    // may hold partial pixels, and `error`, if given, is prefixed with the entry name.
    image->rgb.assign(static_cast<size_t>(view.width) * view.height * 3, 0);
    bwl::DecodeResult result = decoder.decode(view.stream, view.byteCount, image->rgb.data(), image->rgb.size());
    if (!result.ok()) {
        if (error) *error = entry.name + ": " + result.message;
        return false;
    }
    return true;
}

}  // namespace texpack
