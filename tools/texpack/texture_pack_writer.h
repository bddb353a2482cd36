// Writes the show's texture pack: a u16 entry count, one header per entry,
// then every payload in the same order (little-endian, no padding, no magic).
// A name ending in 'L' carries a BWL payload (u32 byteCount, u16 width,
// u16 height, the BWL stream); any other name a complete 24-bit BMP file.
// Used by the pack builder and by tests that need small packs in memory.
// Depends on nothing but the standard library.
//
//   std::vector<texpack::PackEntry> entries(2);
//   entries[0].name = "A.BMP";
//   entries[0].payload = texpack::bmpPayload(rgb, 64, 64);   // rows top first
//   entries[1].name = "B.BWL";
//   entries[1].payload = texpack::bwlPayload(stream, 64, 64);
//   std::vector<uint8_t> pack;
//   std::string error;
//   if (!texpack::writePack(entries, &pack, &error)) ...
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace texpack {

// Limits of the format's readers.
constexpr size_t kMaxEntries = 500;
constexpr size_t kMaxNameLength = 99;
constexpr size_t kMaxFrames = 32;
constexpr size_t kMaxFrameNameLength = 19;
constexpr uint16_t kCubeMapType = 11;  // first of six consecutive cube faces

// One entry: header fields in stored order, then its payload bytes.
struct PackEntry {
    uint16_t type = 0;
    std::string name;
    uint16_t reserved1 = 0;
    uint32_t reserved2 = 0;
    uint16_t reserved3 = 0;
    uint32_t reserved4 = 0;
    // Overlay sequence: stored only when frameNames is not empty.
    uint16_t framePeriodMs = 0;
    uint16_t overlayMode = 0;
    std::vector<std::string> frameNames;
    uint16_t mipmaps = 0;
    uint16_t greyMap = 0;
    uint16_t constantAlpha = 0;
    uint16_t luminanceAlpha = 0;
    uint16_t alphaValue = 0;
    uint16_t colorKey = 0;
    uint16_t keyRed = 0, keyGreen = 0, keyBlue = 0;
    std::vector<uint8_t> payload;  // stored with its length as payloadLength
};

// True when the name selects a BWL payload (its last character is 'L').
bool isBwlName(const std::string& name);

// A 24-bit uncompressed BMP file (54-byte headers, rows bottom first, BGR,
// rows padded to 4 bytes) from 8-bit RGB pixels given top row first.
std::vector<uint8_t> bmpPayload(const uint8_t* rgbTopFirst, int width, int height);

// The pack wrapper around a BWL stream: u32 byteCount, u16 width, u16 height.
std::vector<uint8_t> bwlPayload(const std::vector<uint8_t>& stream, int width, int height);

// Bytes taken by the count and the headers of these entries.
size_t headerSectionSize(const std::vector<PackEntry>& entries);

// Serialises the entries. Fails (false, reason in `error`) when a limit above
// is exceeded or a name holds a NUL; `out` is then left empty.
bool writePack(const std::vector<PackEntry>& entries, std::vector<uint8_t>* out, std::string* error);

}  // namespace texpack
