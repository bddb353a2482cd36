#include "assets/embedded_resources.h"

// Defined by the packs object (src/packs/embedded_packs.S) when it is linked;
// weak references resolve to null otherwise. Each pack is bracketed by a
// begin and an end label so its length needs no separate symbol.
extern "C" {
extern const uint8_t veltrano_texture_pack_begin[] __attribute__((weak));
extern const uint8_t veltrano_texture_pack_end[] __attribute__((weak));
extern const uint8_t veltrano_model_pack_begin[] __attribute__((weak));
extern const uint8_t veltrano_model_pack_end[] __attribute__((weak));
}

namespace {

EmbeddedResource between(const uint8_t* begin, const uint8_t* end) {
    if (begin == nullptr || end == nullptr || end < begin) return {};
    return {begin, static_cast<size_t>(end - begin)};
}

}  // namespace

EmbeddedResource findEmbeddedResource(int resourceId) {
    switch (resourceId) {
        case kTexturePackResource: return between(veltrano_texture_pack_begin, veltrano_texture_pack_end);
        case kModelPackResource: return between(veltrano_model_pack_begin, veltrano_model_pack_end);
        default: return {};
    }
}
