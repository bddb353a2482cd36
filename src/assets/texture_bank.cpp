/*
 * Loads the linked texture pack into GL textures, then binds them while drawing. loadFromStream
 * reads the entry headers. planPayloads then walks every payload once, replaying registration on
 * names alone, to learn where each payload starts, how it decodes and whether it is wanted, and
 * hands that plan to a PayloadPipeline. loadEntry then registers each entry for real and uploads
 * its decoded image, in pack order, on the GL thread. Both passes run the same registerEntry
 * template over the same names. bind, bindOverlay and releaseLayers keep frameState's blending and
 * multitexture flags in step with the GL state they set.
 */
#include "assets/texture_bank.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "assets/embedded_resources.h"
#include "assets/payload_pipeline.h"
#include "assets/resource_stream.h"
#include "frame/frame_state.h"
#include "platform/program_folders.h"
#include "program/diagnostics.h"

TextureBank textureBank;

namespace {

void activateUnit(int unit) { glActiveTextureARB(GL_TEXTURE0_ARB + unit); }

// The unit is left active afterwards; backToUnit0 relies on this to finish with unit 0 active.
void setUnitTexturing(int unit, bool on) {
    activateUnit(unit);
    if (on) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Texture unit 1 off, unit 0 on and active: the single-unit state.
void backToUnit0() {
    setUnitTexturing(1, false);
    setUnitTexturing(0, true);
}

// entry() returns this for any index without a header, so width, height and bind see zeros for it.
const TextureEntry kNoEntry{};

// The bank names its textures itself (2000 + index) while everything else
// asks glGenTextures, which may hand out any unused name (Mesa gives the
// highest name in use plus one). Binding each bank name once creates its
// texture object, so no generated name, the cube map's included, can land on
// a bank texture.
void reserveBankNames() {
    for (int i = 0; i < TextureBank::kCapacity; ++i) glBindTexture(GL_TEXTURE_2D, TextureBank::kFirstGlName + i);
    // Unbinding afterwards means later 2D texture calls cannot change the last reserved texture.
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Maps a registration request to the kind stored per index. A greyMap request starts as pending
// until keepGreyCopy replaces it with its grey-map slot; any other request, 0 included, is plain.
int kindFor(int kindRequest) {
    return kindRequest == TextureBank::kRequestGreyMap          ? TextureBank::kKindGreyPending
           : kindRequest == TextureBank::kRequestLuminanceAlpha ? TextureBank::kKindLuminanceAlpha
                                                                : TextureBank::kKindPlain;
}

// The bank's names, alpha modes and kinds alone, so registration can be run
// ahead of the loading to learn how each payload is to be read.
class NameReplay {
public:
    // Starts from the names already registered, so planning counts indices from the same point the
    // real registration does.
    explicit NameReplay(const TextureBank& bank) {
        for (int i = 0; i < bank.count(); ++i) slots_.push_back({bank.name(i), bank.alphaMode(i), bank.kind(i)});
    }
    int find(const char* name) const {
        // Searches newest first, so a repeated name resolves to its last slot, the same answer
        // TextureBank::find gives by keeping its last match.
        for (int i = int(slots_.size()) - 1; i >= 0; --i) {
            if (std::strcmp(slots_[i].name, name) == 0) return i;
        }
        return -1;
    }
    void add(const char* name, int alphaMode, int kindRequest) {
        // Refuses duplicates and anything past kCapacity, as TextureBank::add does, so the
        // replayed indices follow the bank's.
        if (find(name) < 0 && slots_.size() < size_t(TextureBank::kCapacity))
            slots_.push_back({name, alphaMode, kindFor(kindRequest)});
    }
    void markColourKeyed(int index) { slots_[index].alphaMode = TextureBank::kAlphaColourKey; }
    int alphaMode(int index) const { return slots_[index].alphaMode; }
    int kind(int index) const { return slots_[index].kind; }

private:
    struct Slot {
        const char* name;
        int alphaMode, kind;
    };
    std::vector<Slot> slots_;
};

}  // namespace

// hardware_concurrency may return 0; the pipeline then has no workers, and take decodes on the
// caller's thread.
int TextureBank::defaultDecodeThreads() { return int(std::thread::hardware_concurrency()); }

// Forgets the registered names, grey copies and header count; no GL texture object is touched.
void TextureBank::reset() {
    lastIndex_ = -1;
    greyMapCount_ = 0;
    headers_.count = 0;
}

void TextureBank::loadPack() {
    resourceStream.open(kTexturePackResource);
    loadFromStream();
}

void TextureBank::loadPackBytes(const uint8_t* data, size_t length) {
    resourceStream.openBytes(data, length);
    loadFromStream();
}

void TextureBank::loadFromStream() {
    // This runs before any glGenTextures, so the cube map's generated name cannot be a bank name.
    reserveBankNames();
    // Pack images are tightly packed rows of any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture_pack::readHeaders(resourceStream, headers_);
    if (headers_.count < headers_.declaredCount) {
        diagnostics::print("texture pack: %d of %d entry headers readable", headers_.count, headers_.declaredCount);
    }
    size_t storageBytes = 0;
    // planPayloads moves resourceStream past every payload; the pipeline reads from each job's
    // offset through cursors of its own.
    std::vector<texture_pack::PayloadJob> jobs = planPayloads(&storageBytes);
    // Before the workers start, so nothing allocates while memory is prepared.
    if (textureStorageAhead != nullptr) textureStorageAhead(storageBytes);
    // The pipeline reads the stream's bytes, which must stay alive and unchanged until it is
    // destroyed at the end of this function.
    texture_pack::PayloadPipeline payloads(resourceStream.data(), resourceStream.length(), std::move(jobs),
                                           decodeThreads_);
    // The log receives each entry's fixed-size name record; if it cannot be opened, loading goes
    // on without it.
    std::FILE* log = std::fopen(program_folders::logPath("log.txt").c_str(), "wb");
    CubeMapProgress cube;
    // Every entry is visited in pack order, which is the increasing order that take requires.
    for (int i = 0; i < headers_.count; ++i) loadEntry(i, cube, log, payloads);
    if (log != nullptr) std::fclose(log);
}

// Where each payload starts and how it is to be read, worked out before any
// image loads so the workers can run ahead: the payloads are walked by their
// own lengths, and registration is replayed on the names alone. An entry
// that will get no image is not wanted; its payload is never decoded.
std::vector<texture_pack::PayloadJob> TextureBank::planPayloads(size_t* storageBytes) {
    std::vector<texture_pack::PayloadJob> jobs(headers_.count);
    uint64_t texels = 0;
    NameReplay names(*this);
    CubeMapProgress cube;
    for (int i = 0; i < headers_.count; ++i) {
        const TextureEntry& e = headers_.entries[i];
        // Mirrors loadEntry's cube tracking without GL calls. A cube-map entry opens a run of
        // kCubeFaces entries that includes itself, and face is true for each entry in the run.
        if (e.type == texture_pack::kCubeMapType) cube = {true, texture_pack::kCubeFaces};
        const bool face = cube.active;
        if (face && --cube.facesLeft == 0) cube.active = false;
        const char* entryName = headers_.names[i];
        int index = registerEntry(names, e, entryName);
        texture_pack::PayloadJob& job = jobs[i];
        // An entry is wanted only if it registers, its header has no damage and the stream was
        // still readable at its start. Otherwise loadImage reports it without calling take.
        job.wanted = index >= 0 && headers_.damage[i] == nullptr && !resourceStream.failed();
        // Read before skipPayload advances the stream, so this is where the entry's payload
        // begins.
        job.offset = size_t(resourceStream.position());
        // An entry that does not register keeps the default request.
        if (index >= 0) job.request = payloadRequest(e, entryName, names.alphaMode(index), names.kind(index));
        // Cube faces always get a chain, but only plain BMP images become faces.
        const bool plainBmp = !job.request.bwl && job.request.alpha == texture_pack::AlphaSource::None &&
                              !job.request.widensToRgba;
        job.mipmaps = e.mipmaps != 0 || (face && plainBmp);
        uint64_t pixels = texture_pack::skipPayload(resourceStream, texture_pack::isBwlName(entryName));
        // A chain adds about a third: 256 x 256 is 65536 texels, and 65536 * 4 / 3 gives 87381
        // with integer division.
        if (job.wanted) texels += job.mipmaps ? pixels * 4 / 3 : pixels;  // a chain adds a third
    }
    *storageBytes = size_t(texels * 4);
    return jobs;
}

// Every entry keeps its slot (its name is registered) whether or not its
// image loads, so later entries keep their indices.
void TextureBank::loadEntry(int entryNumber, CubeMapProgress& cube, std::FILE* log,
                            texture_pack::PayloadPipeline& payloads) {
    TextureEntry& e = headers_.entries[entryNumber];
    if (e.type == texture_pack::kCubeMapType) startCubeMap(cube);
    if (cube.active) cube.facesLeft -= 1;
    // Runs once, as entry 4 starts and before its image is taken; a pack with fewer entries never
    // calls it.
    if (entryNumber == 4 && loadingPictureReady != nullptr) loadingPictureReady();

    // The name and its NUL, zero-filled to the record's 100 bytes.
    char record[kNameBytes] = {};
    // Copying at most kNameBytes - 1 characters keeps the last byte zero, so a long name is cut
    // but still ends in NUL.
    std::strncpy(record, headers_.names[entryNumber], kNameBytes - 1);
    if (log != nullptr) std::fwrite(record, 1, sizeof record, log);

    // Uses the same registration rules planPayloads replayed, now applied to the bank itself.
    int index = registerEntry(*this, e, headers_.names[entryNumber]);
    bool loaded = index >= 0 && loadImage(entryNumber, index, cube, payloads);
    // An entry without an image gets zero width and height, which width() and height() then
    // report.
    e.width = loaded ? currentWidth_ : 0;
    e.height = loaded ? currentHeight_ : 0;
    // Filters are set once the last face of the run is uploaded, when facesLeft reaches 0.
    if (cube.active && cube.facesLeft == 0) finishCubeMap(cube);
}

template <class Names>
int TextureBank::registerEntry(Names& names, const TextureEntry& e, const char* entryName) {
    // Only the first entry with a name chooses its alpha mode and kind. The flags are tested in
    // this order, so greyMap wins over constantAlpha, which wins over luminanceAlpha.
    if (names.find(entryName) < 0) {
        if (e.greyMap == 1) {
            names.add(entryName, kAlphaOpaque, kRequestGreyMap);
        } else if (e.constantAlpha == 1) {
            // alphaValue becomes the alpha mode itself; payloadRequest treats any mode other than
            // opaque or colour key as a constant alpha.
            names.add(entryName, e.alphaValue, 0);
        } else if (e.luminanceAlpha == 1) {
            names.add(entryName, kAlphaOpaque, kRequestLuminanceAlpha);
        } else {
            names.add(entryName, kAlphaOpaque, 0);
        }
    }
    int index = names.find(entryName);
    // Applied to every entry with colorKey set, including an entry whose name was registered
    // earlier.
    if (index >= 0 && e.colorKey == 1) names.markColourKeyed(index);
    return index;
}

texture_pack::PayloadRequest TextureBank::payloadRequest(const TextureEntry& e, const char* entryName, int alphaMode,
                                                         int kind) {
    texture_pack::PayloadRequest request;
    request.bwl = texture_pack::isBwlName(entryName);
    // A colour key takes precedence, and its key colour comes from this entry's header.
    if (alphaMode == kAlphaColourKey) {
        request.alpha = texture_pack::AlphaSource::ColourKey;
        request.keyRed = static_cast<uint8_t>(e.keyRed);
        request.keyGreen = static_cast<uint8_t>(e.keyGreen);
        request.keyBlue = static_cast<uint8_t>(e.keyBlue);
    } else if (alphaMode != kAlphaOpaque) {
        request.alpha = texture_pack::AlphaSource::Constant;
        // For example, mode 0x1c0 gives constant alpha 0xc0.
        request.constantAlpha = static_cast<uint8_t>(alphaMode);  // the low 8 bits
    } else {
        // Only an opaque mode can widen to RGBA, so a luminance-alpha kind with a constant alpha
        // or colour key is not widened.
        request.widensToRgba = kind == kKindLuminanceAlpha;
    }
    return request;
}

// Takes the entry's decoded payload and uploads it; false (reported) when
// the entry gets no image.
bool TextureBank::loadImage(int entryNumber, int index, const CubeMapProgress& cube,
                            texture_pack::PayloadPipeline& payloads) {
    const char* problem = headers_.damage[entryNumber];
    texture_pack::DecodedPayload payload;
    // A job that is not wanted was never decoded, and take accepts only wanted jobs, so the entry
    // is reported instead.
    if (problem == nullptr && !payloads.wanted(entryNumber)) problem = "the pack ends before its payload";
    if (problem == nullptr) {
        // These pixels stay valid only until the next take, so the grey copy and the upload below
        // must finish before the next entry is loaded.
        payload = payloads.take(entryNumber);
        problem = payload.image.problem;
    }
    // The grey copy is made from the decoded pixels before upload; if it fails, the entry gets no
    // GL image at all.
    if (problem == nullptr && !keepGreyCopy(index, payload.image, payload.pixels))
        problem = "grey copy limit (32 copies of 64 x 64) exceeded";
    if (problem != nullptr) {
        diagnostics::print("texture pack entry %d (%s): %s; no image", entryNumber, headers_.names[entryNumber],
                           problem);
        return false;
    }
    currentWidth_ = payload.image.width;
    currentHeight_ = payload.image.height;
    uploadImage(index, payload, headers_.entries[entryNumber].mipmaps != 0, cube);
    return true;
}

// Makes the grey copy a greyMap entry asks for; false when it breaks the limits.
bool TextureBank::keepGreyCopy(int index, const texture_pack::Image& image, const uint8_t* pixels) {
    if (kinds_[index] != kKindGreyPending) return true;
    // Allows at most kGreyMapSlots copies, each of at most kGreyMapBytes pixels. The product is
    // taken in 64 bits, so very large sides cannot overflow the test.
    if (greyMapCount_ >= kGreyMapSlots || static_cast<int64_t>(image.width) * image.height > kGreyMapBytes)
        return false;
    int bytesPerPixel = image.format == texture_pack::PixelFormat::Rgba ? 4 : 3;
    texture_pack::makeGreyCopy(pixels, image.width, image.height, bytesPerPixel, greyMaps_[greyMapCount_]);
    // The kind now holds the grey-map slot: the third copy stores 2, which greyMap(2) returns.
    kinds_[index] = greyMapCount_++;
    return true;
}

namespace {

// The chain the worker built, level by level, or GLU's own when none was
// built; either way the texels are GLU's.
void uploadMipmaps(GLenum target, int components, GLenum format, int width, int height,
                   const texture_pack::DecodedPayload& payload) {
    // mipLevels 0 means no chain was built, so GLU scales and builds one from level 0.
    if (payload.mipLevels == 0) {
        gluBuild2DMipmaps(target, components, width, height, format, GL_UNSIGNED_BYTE, payload.pixels);
        return;
    }
    const uint8_t* level = payload.pixels;
    for (int n = 0; n < payload.mipLevels; ++n) {
        glTexImage2D(target, n, components, width, height, 0, format, GL_UNSIGNED_BYTE, level);
        // Levels lie back to back. A 64 x 32 RGB image puts level 1 (32 x 16) at byte 6144 and
        // level 2 at 6144 + 1536.
        level += size_t(width) * height * components;
        // Each side halves but stops at 1, so a 4 x 1 image goes 4 x 1, 2 x 1, 1 x 1.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
}

void uploadTexture2D(uint32_t name, int components, GLenum format, bool mip, const texture_pack::DecodedPayload& payload) {
    const int width = payload.image.width, height = payload.image.height;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mip) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        uploadMipmaps(GL_TEXTURE_2D, components, format, width, height, payload);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GLint internalFormat = components == 4 ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, payload.pixels);
    }
}

}  // namespace

// Luminance-alpha images arrive already widened to RGBA.
void TextureBank::uploadImage(int index, const texture_pack::DecodedPayload& payload, bool mip,
                              const CubeMapProgress& cube) {
    using texture_pack::PixelFormat;
    const texture_pack::Image& image = payload.image;
    // Only RGB images become cube faces; a BGR or RGBA entry inside a cube run becomes an ordinary
    // 2D texture.
    if (image.format == PixelFormat::Rgb && cube.active) {
        // Faces follow GL's face order. The first face, with kCubeFaces - 1 left after its
        // decrement, lands on POSITIVE_X.
        GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X + texture_pack::kCubeFaces - 1 - cube.facesLeft;
        // Faces always go through uploadMipmaps, so a face gets a chain even when its entry asks
        // for none.
        uploadMipmaps(face, 3, GL_RGB, image.width, image.height, payload);
    } else {
        int components = image.format == PixelFormat::Rgba ? 4 : 3;
        GLenum format = image.format == PixelFormat::Rgba ? GL_RGBA
                        : image.format == PixelFormat::Bgr ? GL_BGR_EXT
                                                           : GL_RGB;
        uploadTexture2D(glNames_[index], components, format, mip, payload);
    }
}

void TextureBank::startCubeMap(CubeMapProgress& cube) {
    cube.active = true;
    cube.facesLeft = texture_pack::kCubeFaces;
    // This generated name cannot collide with a bank name, because reserveBankNames already
    // created those.
    glGenTextures(1, &cubeMap_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap_);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

void TextureBank::finishCubeMap(CubeMapProgress& cube) {
    cube.active = false;
    glEnable(GL_TEXTURE_CUBE_MAP);
    // The minification filter samples the mipmaps that every face was given.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_TEXTURE_CUBE_MAP);
}

void TextureBank::add(const char* name, int alphaMode, int kindRequest) {
    if (name == nullptr || find(name) >= 0) return;
    // The name and its NUL must fit one kNameBytes record.
    if (std::strlen(name) >= static_cast<size_t>(kNameBytes)) {
        diagnostics::print("texture name too long, not registered: %.40s...", name);
        return;
    }
    // lastIndex_ is the highest used index, -1 when empty, so kCapacity names fill indices 0 to
    // kCapacity - 1.
    if (lastIndex_ + 1 >= kCapacity) {
        diagnostics::print("texture bank full (%d names), not registered: %s", kCapacity, name);
        return;
    }
    int index = ++lastIndex_;
    std::strcpy(names_[index], name);
    alphaModes_[index] = alphaMode;
    // GL names are fixed by index and match the names reserveBankNames created.
    glNames_[index] = kFirstGlName + index;
    kinds_[index] = kindFor(kindRequest);
    // The frame table stays filled with 0xff bytes until resolveSequences writes it.
    std::memset(frameTextures_[index], 0xff, sizeof frameTextures_[index]);
    overlayEnvModes_[index] = GL_ADD;
}

int TextureBank::find(const char* name) const {
    if (name == nullptr) return -1;
    int found = -1;
    // Scans every used slot and keeps the last match.
    for (int i = 0; i <= lastIndex_; ++i) {
        if (std::strcmp(names_[i], name) == 0) found = i;
    }
    return found;
}

const char* TextureBank::name(int index) const { return valid(index) ? names_[index] : ""; }

const TextureEntry& TextureBank::entry(int index) const {
    return valid(index) && index < headers_.count ? headers_.entries[index] : kNoEntry;
}

int TextureBank::width(int index) const { return entry(index).width; }
int TextureBank::height(int index) const { return entry(index).height; }
int TextureBank::alphaMode(int index) const { return valid(index) ? alphaModes_[index] : kAlphaOpaque; }
int TextureBank::kind(int index) const { return valid(index) ? kinds_[index] : kKindPlain; }
uint32_t TextureBank::glName(int index) const { return valid(index) ? glNames_[index] : 0; }

const uint8_t* TextureBank::greyMap(int slot) const {
    return slot >= 0 && slot < greyMapCount_ ? greyMaps_[slot] : nullptr;
}

int TextureBank::frameTexture(int index, int frame) const {
    if (!valid(index) || frame < 0 || frame >= kMaxFrames) return -1;
    return frameTextures_[index][frame];
}

int TextureBank::overlayEnvMode(int index) const { return valid(index) ? overlayEnvModes_[index] : GL_ADD; }

void TextureBank::bind(int index) {
    // Rebinding the last bound index returns at once, leaving frameState and the GL state as they
    // are.
    if (index == lastBound_) return;
    // Blending is switched off first and turned back on only for a constant-alpha or colour-keyed
    // entry, so it never carries over from the previous texture.
    if (frameState.blending == 1) {
        glDisable(GL_BLEND);
        frameState.blending = 0;
    }
    const TextureEntry& e = entry(index);
    if (e.constantAlpha == 1 || e.colorKey == 1) {
        frameState.blending = 1;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // An entry without frames uses unit 0 alone; an entry with frames gets the two-unit overlay.
    if (e.frameCount == 0) {
        if (frameState.multitexture == 1) backToUnit0();
        glBindTexture(GL_TEXTURE_2D, glName(index));
        frameState.multitexture = 0;
    } else {
        bindOverlay(index);
    }
    lastBound_ = index;
}

void TextureBank::bindOverlay(int index) {
    const TextureEntry& e = entry(index);
    setUnitTexturing(0, true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, glName(index));
    frameState.multitexture = 1;

    int frame = 0;
    if (e.frameCount > 1) {
        // The frame is (frameTime / framePeriodMs) mod frameCount: at 2500 ms with a 400 ms period
        // and 4 frames, q is 6 and the frame is 2.
        int64_t q = frameState.frameTime / e.framePeriodMs;
        frame = static_cast<int>(std::fmod(static_cast<double>(q), static_cast<double>(e.frameCount)));
    }
    setUnitTexturing(1, true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    // The frame's own bank texture goes on unit 1 and is added onto unit 0. A frame name that find
    // could not resolve is -1, so glName gives 0.
    glBindTexture(GL_TEXTURE_2D, glName(frameTexture(index, frame)));
}

void TextureBank::releaseLayers() {
    if (frameState.blending == 1) glDisable(GL_BLEND);
    if (frameState.multitexture == 1) {
        backToUnit0();
        frameState.multitexture = 0;
    }
}

void TextureBank::resolveSequences() {
    for (int i = 0; i <= lastIndex_; ++i) {
        const TextureEntry& e = entry(i);
        if (e.frameCount <= 0) continue;
        // Every frame's name must already be registered, so this runs after loading; an unknown
        // name stores -1.
        for (int k = 0; k < e.frameCount; ++k) frameTextures_[i][k] = find(headers_.frameNames[i][k]);
        // A nonzero overlayMode selects GL_ADD and zero selects GL_MODULATE.
        overlayEnvModes_[i] = e.overlayMode != 0 ? GL_ADD : GL_MODULATE;
    }
}

void TextureBank::dropUnit1() { backToUnit0(); }

void TextureBank::dropUnits1And2() {
    setUnitTexturing(2, false);
    backToUnit0();
}

// bind uses whichever unit is active, so a frameless entry lands on this unit unless the previous
// bind left an overlay, which sends it back to unit 0 first.
void TextureBank::bindOnUnit(int unit, int envMode, int index) {
    setUnitTexturing(unit, true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    bind(index);
}

void TextureBank::bindOnUnitNamed(int unit, int envMode, const char* name) { bindOnUnit(unit, envMode, find(name)); }
