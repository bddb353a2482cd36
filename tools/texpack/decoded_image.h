// Turns one pack entry's payload back into 8-bit RGB pixels, rows top first
// as the picture reads: BMP payloads through the pack reader, BWL payloads
// through the engine's decoder. Used by the contact sheet and the tests.
// Depends on texture_pack_reader.h and bwl/bwl_decoder.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "texture_pack_writer.h"

namespace texpack {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool decodeEntry(const PackEntry& entry, DecodedImage* image, std::string* error);

}  // namespace texpack
