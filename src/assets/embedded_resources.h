// The packs linked into the program as read-only byte arrays, found by their
// resource id (778 the texture pack, 777 the model pack). The bytes come from
// a small assembler object (.incbin) that only the show and the offline
// renderer link; the engine refers to it through weak symbols, so programs
// without it (tests, tools) link and simply find no resource. Depends on nothing.
#pragma once
#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
    const uint8_t* data = nullptr;
    size_t length = 0;
};

inline constexpr int kTexturePackResource = 778;
inline constexpr int kModelPackResource = 777;

// The resource with that id, or {nullptr, 0} when the program has none.
EmbeddedResource findEmbeddedResource(int resourceId);
