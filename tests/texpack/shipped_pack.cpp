/*
 * Reads the pack file the build wrote into bytes, parses those bytes into entries, and finds an
 * entry by name, each layer calling the one before it. The bytes and the parse live in
 * function-local statics, so each is made on its first call and then shared by every test in the
 * program.
 */
#include "shipped_pack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace texpack_test {

const std::vector<uint8_t>& shippedPackBytes() {
    static const std::vector<uint8_t> bytes = [] {
        // A file that cannot be opened reads as no bytes at all, and the parse below then reports
        // the failure.
        std::ifstream in(VELTRANO_TEXTURES_PAK, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

const texpack::ReadPack& shippedPack() {
    static const texpack::ReadPack pack = [] {
        texpack::ReadPack parsed;
        std::string error;
        const std::vector<uint8_t>& bytes = shippedPackBytes();
        if (!texpack::readPack(bytes.data(), bytes.size(), &parsed, &error)) {
            ADD_FAILURE() << VELTRANO_TEXTURES_PAK << ": " << error;
            // Clearing the entries means callers find an empty list rather than a partial parse.
            parsed.entries.clear();
        }
        return parsed;
    }();
    return pack;
}

const texpack::PackEntry* shippedEntry(const char* name) {
    for (const texpack::ReadEntry& r : shippedPack().entries) {
        // A linear scan that returns the first match. The pointer refers into the static pack, so
        // it stays valid for the whole program.
        if (r.entry.name == name) return &r.entry;
    }
    return nullptr;
}

}  // namespace texpack_test
