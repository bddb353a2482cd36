// The pack the build wrote (textures.pak in the build tree), read and parsed
// once per test program.
#pragma once
#include <cstdint>
#include <vector>

#include "texture_pack_reader.h"

namespace texpack_test {

const std::vector<uint8_t>& shippedPackBytes();
// Parsed entries; empty (and the failure reported) when the pack is unreadable.
const texpack::ReadPack& shippedPack();
// The entry named `name`, or null.
const texpack::PackEntry* shippedEntry(const char* name);

}  // namespace texpack_test
