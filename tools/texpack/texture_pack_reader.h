// Reads a texture pack back into entries (the inverse of texture_pack_writer.h), for
// tests, the contact sheet and tools. Works on bytes + length, checks every
// field against the format's limits and the data actually present, and
// decodes BMP payloads to RGB. Depends on texture_pack_writer.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "texture_pack_writer.h"

namespace texpack {

struct ReadEntry {
    PackEntry entry;                  // header fields and payload bytes
    uint32_t storedPayloadLength = 0;  // payloadLength as stored in the header
    size_t payloadOffset = 0;          // where the payload starts in the pack
};

struct ReadPack {
    size_t headerSectionSize = 0;  // count plus all headers
    std::vector<ReadEntry> entries;
};

// Limits on the images a payload may declare.
constexpr uint32_t kMaxImageSide = 4096;

// Parses a whole pack. Payload extents follow from the payloads themselves
// (BMP headers, BWL byteCount), as the engine reads them; the pack must end
// exactly after the last payload.
bool readPack(const uint8_t* data, size_t size, ReadPack* pack, std::string* error);

// Decodes a 24-bit BMP payload to 8-bit RGB, rows top first.
bool decodeBmp(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* rgbTopFirst,
               std::string* error);

// Splits a BWL payload into its wrapper sizes and the stream bytes.
struct BwlPayloadView {
    uint32_t byteCount = 0;
    int width = 0, height = 0;
    const uint8_t* stream = nullptr;
};
bool viewBwlPayload(const uint8_t* data, size_t size, BwlPayloadView* view, std::string* error);

}  // namespace texpack
