// Builds the shipped texture pack: draws every picture of the catalogue on
// worker threads, encodes BWL entries with the project's encoder (RGB, so
// pixelType 0 with the colour transform) and BMP entries as 24-bit files,
// and collects them in pack order, so the bytes never depend on thread
// timing. Depends on catalog.h, texture_pack_writer.h and the engine's BWL encoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "texture_pack_writer.h"

namespace texpack {

// The catalogue's entries with their payloads; `threads` < 1 means one per core.
std::vector<PackEntry> buildShippedEntries(int threads);

// The whole pack; false (reason in `error`) if an entry cannot be encoded.
bool buildShippedPack(int threads, std::vector<uint8_t>* pack, std::string* error);

}  // namespace texpack
