// What ties the mesh bank to the rest of the engine: reading the embedded
// model pack through the resource stream, and linking every texture range
// to its texture-bank entry.
#include <cstdio>

#include "assets/embedded_resources.h"
#include "assets/resource_stream.h"
#include "assets/texture_bank.h"
#include "meshes/mesh_bank.h"
#include "program/diagnostics.h"

int MeshBank::loadPack() {
    if (!resourceStream.open(kModelPackResource)) {
        diagnostics::print("model pack: resource %d is missing", kModelPackResource);
    }
    const size_t length = resourceStream.remaining();
    return loadPackBytes(resourceStream.readSpan(length), length);
}

int MeshBank::loadPackBytes(const uint8_t* data, size_t length) {
    const int entries = parsePack(data, length);
    // Names the texture pack did not supply become image-less entries.
    for (int i = 0; i < entries; ++i) {
        for (int r = 1; r <= rangeCount(i); ++r) textureBank.add(rangeTextureName(i, r), 0, 0);
    }
    return entries;
}

void MeshBank::resolveTextures() {
    for (int i = 0; i < count(); ++i) {
        for (int r = 1; r <= rangeCount(i); ++r) rangeTextures[i][r] = textureBank.find(rangeTextureName(i, r));
    }
}
