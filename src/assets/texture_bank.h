// TextureBank: every 2D texture of the show and its one cube map. Loads the
// embedded texture pack (resource 778) once at start-up, registers each entry
// under its name (bank index i is GL texture 2000 + i), uploads the images,
// answers name look-ups and sizes, and binds textures with a per-frame cache,
// switching blending and a second texture unit on and off as the texture's
// flags ask. The model pack adds further names (without images) afterwards.
//
// The pack's headers and payloads are parsed by assets/texture_pack.h (no GL);
// this module uploads what it returns. The payloads are decoded by worker
// threads (assets/payload_pipeline.h) ahead of the uploads, which stay on
// the GL thread in pack order. Depends on the resource stream, the pack
// readers and the frame state (frame/frame_state.h: the DemoTime animated
// overlays go by, the blending and multitexture flags binding leaves);
// whoever loads the pack says what happens once the loading picture's
// tiles are in GL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/texture_pack.h"

namespace texture_pack {
class PayloadPipeline;
struct PayloadJob;
struct DecodedPayload;
}  // namespace texture_pack

class TextureBank {
public:
    static constexpr int kCapacity = texture_pack::kMaxEntries;  // names, pack entries plus later adds
    static constexpr int kNameBytes = texture_pack::kNameBytes;
    static constexpr int kMaxFrames = texture_pack::kMaxFrames;
    static constexpr int kGreyMapSlots = 32;
    static constexpr int kGreyMapSide = 64;
    static constexpr int kGreyMapBytes = kGreyMapSide * kGreyMapSide;
    static constexpr uint32_t kFirstGlName = 2000;

    // kinds: what the bank keeps beside the texture.
    static constexpr int kKindPlain = 0;
    static constexpr int kKindGreyPending = -1;
    static constexpr int kKindLuminanceAlpha = -266;
    // kindRequest values of add().
    static constexpr int kRequestGreyMap = 1;
    static constexpr int kRequestLuminanceAlpha = 266;
    // alphaModes: 255 opaque, 0 colour-keyed, anything else a constant alpha.
    static constexpr int kAlphaOpaque = 255;
    static constexpr int kAlphaColourKey = 0;

    // Empties the bank (lastIndex -1, no grey copies).
    void reset();
    // Loads the embedded texture pack completely and writes "log.txt".
    void loadPack();
    // The same from pack bytes the caller holds (tests, tools).
    void loadPackBytes(const uint8_t* data, size_t length);

    // Registers name unless it is already present. Names beyond the
    // capacity or longer than 99 characters are refused and reported.
    void add(const char* name, int alphaMode, int kindRequest);
    // Highest bank index whose name equals name byte for byte, or -1.
    int find(const char* name) const;
    int count() const { return lastIndex_ + 1; }
    const char* name(int index) const;

    // Size of the image loaded for the entry (0 when it has none).
    int width(int index) const;
    int height(int index) const;
    int alphaMode(int index) const;
    int kind(int index) const;
    uint32_t glName(int index) const;
    uint32_t cubeMap() const { return cubeMap_; }
    int greyMapCount() const { return greyMapCount_; }
    // The 8-bit grey copy in a slot (64 x 64 bytes), or null.
    const uint8_t* greyMap(int slot) const;
    // Entry fields as read from the pack (by bank index of a pack entry).
    const TextureEntry& entry(int index) const;

    // Called once, when entries 0..3 (the loading picture's tiles) are in
    // GL and before entry 4 loads; the start-up draws the loading frame here.
    void (*loadingPictureReady)() = nullptr;
    // Called once per load before the first upload, with about how many
    // bytes of texture storage the GL driver is about to allocate (four a
    // texel, mipmap chains included), so memory can be made ready for it.
    void (*textureStorageAhead)(size_t bytes) = nullptr;
    // Threads that decode payloads while the GL thread uploads; 0 decodes
    // on the GL thread. One per core unless set.
    void setDecodeThreads(int threads) { decodeThreads_ = threads < 0 ? 0 : threads; }
    int decodeThreads() const { return decodeThreads_; }

    // Binding (cache of the last bound index, blend and overlay handling).
    void bind(int index);
    // Forgets the cached binding. "Nothing cached" is kept apart from index
    // -1 (a name the bank lacks), so a first bind of -1 still binds texture 0.
    void invalidateBinding() { lastBound_ = kNothingBound; }
    void releaseLayers();
    void resolveSequences();
    void dropUnit1();
    void dropUnits1And2();
    void bindOnUnit(int unit, int envMode, int index);
    void bindOnUnitNamed(int unit, int envMode, const char* name);
    // Bank index of overlay frame k of a sequence texture (after resolveSequences).
    int frameTexture(int index, int frame) const;
    // Texture environment mode resolveSequences derived from overlayMode.
    int overlayEnvMode(int index) const;

private:
    bool valid(int index) const { return index >= 0 && index <= lastIndex_; }
    struct CubeMapProgress {
        bool active = false;
        int facesLeft = texture_pack::kCubeFaces;
    };

    void loadFromStream();
    std::vector<texture_pack::PayloadJob> planPayloads(size_t* storageBytes);
    void loadEntry(int entryNumber, CubeMapProgress& cube, std::FILE* log, texture_pack::PayloadPipeline& payloads);
    template <class Names>
    static int registerEntry(Names& names, const TextureEntry& e, const char* entryName);
    void markColourKeyed(int index) { alphaModes_[index] = kAlphaColourKey; }
    bool loadImage(int entryNumber, int index, const CubeMapProgress& cube, texture_pack::PayloadPipeline& payloads);
    static texture_pack::PayloadRequest payloadRequest(const TextureEntry& e, const char* entryName, int alphaMode,
                                                       int kind);
    void uploadImage(int index, const texture_pack::DecodedPayload& payload, bool mip, const CubeMapProgress& cube);
    bool keepGreyCopy(int index, const texture_pack::Image& image, const uint8_t* pixels);
    void startCubeMap(CubeMapProgress& cube);
    void finishCubeMap(CubeMapProgress& cube);
    void bindOverlay(int index);

    uint8_t greyMaps_[kGreyMapSlots][kGreyMapBytes];
    uint32_t glNames_[kCapacity];
    int kinds_[kCapacity];
    int alphaModes_[kCapacity];
    int frameTextures_[kCapacity][kMaxFrames];
    int overlayEnvModes_[kCapacity];
    static constexpr int kNothingBound = -2;
    int lastBound_ = kNothingBound;
    int greyMapCount_ = 0;
    int lastIndex_ = -1;
    int currentWidth_ = 0;
    int currentHeight_ = 0;
    int decodeThreads_ = defaultDecodeThreads();
    static int defaultDecodeThreads();
    texture_pack::Headers headers_;
    char names_[kCapacity][kNameBytes];
    uint32_t cubeMap_ = 0;
};

extern TextureBank textureBank;
