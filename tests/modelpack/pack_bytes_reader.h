// A small independent reader of model-pack bytes for the tests: walks the
// layout field by field and undoes the quantisation, so the writer's output
// and the built pack can be checked without the engine.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack_writer.h"

namespace test {

struct ReadEntry {
    modelpack::Mesh mesh;   // positions in engine axes, values as stored
    uint32_t blockSize = 0; // the header's block size field
    size_t blockLength = 0; // bytes the geometry block really took
};

// Nothing when the bytes end early or do not end exactly at the last entry.
std::optional<std::vector<ReadEntry>> readPackBytes(const std::vector<uint8_t>& bytes);

}  // namespace test
