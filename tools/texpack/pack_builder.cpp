// Parallel picture generation and encoding in pack order.
#include "pack_builder.h"

#include <atomic>
#include <thread>

#include "bwl/bwl_encoder.h"
#include "catalog.h"

namespace texpack {
namespace {

// Draws the picture, then encodes it by the recipe's name: BWL names as a 3-channel bwl::encode
// stream wrapped by bwlPayload, all others as a BMP payload. A size mismatch or an empty BWL
// stream leaves the payload empty.
PackEntry makeEntry(const TextureRecipe& recipe) {
    Picture picture = recipe.generate();
    PackEntry entry;
    entry.name = recipe.name;
    entry.type = recipe.type;
    if (picture.width != recipe.width || picture.height != recipe.height) return entry;  // left empty: reported later
    std::vector<uint8_t> rgb = picture.toRgb8();
    if (isBwlName(recipe.name)) {
        std::vector<uint8_t> stream = bwl::encode(rgb.data(), picture.width, picture.height, 3);
        if (!stream.empty()) entry.payload = bwlPayload(stream, picture.width, picture.height);
    } else {
        entry.payload = bmpPayload(rgb.data(), picture.width, picture.height);
    }
    return entry;
}

}  // namespace

std::vector<PackEntry> buildShippedEntries(int threads) {
    const std::vector<TextureRecipe>& recipes = shippedTextures();
    // All slots are allocated before the workers start, and each worker writes only the slots it
    // claims, so the result is in pack order whichever thread finishes first.
    std::vector<PackEntry> entries(recipes.size());
    if (threads < 1) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic post-increment hands each index to exactly one thread. A worker stops once
        // the index it draws passes the end.
        for (size_t i = next++; i < recipes.size(); i = next++) entries[i] = makeEntry(recipes[i]);
    };
    std::vector<std::thread> workers;
    // The calling thread is the last worker, so threads == 1 starts no extra thread.
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    return entries;
}

bool buildShippedPack(int threads, std::vector<uint8_t>* pack, std::string* error) {
    std::vector<PackEntry> entries = buildShippedEntries(threads);
    // The first empty payload, whether from a wrong size or a failed encode, stops the build
    // before any pack bytes are written.
    for (const PackEntry& e : entries) {
        if (e.payload.empty()) {
            if (error) *error = e.name + ": picture has the wrong size or could not be encoded";
            return false;
        }
    }
    return writePack(entries, pack, error);
}

}  // namespace texpack
