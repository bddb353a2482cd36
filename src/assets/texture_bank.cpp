#include "assets/texture_bank.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/gl_window.h"
#include "assets/resource_stream.h"

TextureBank textureBank;

namespace {

void activateUnit(int unit) { glActiveTextureARB(GL_TEXTURE0_ARB + unit); }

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

const TextureEntry kNoEntry{};

}  // namespace

void TextureBank::reset() {
    lastIndex_ = -1;
    greyMapCount_ = 0;
    headers_.count = 0;
}

void TextureBank::loadPack() {
    resourceStream.open(kLoadingPackId);
    loadFromStream();
}

void TextureBank::loadPackBytes(const uint8_t* data, size_t length) {
    resourceStream.openBytes(data, length);
    loadFromStream();
}

void TextureBank::loadFromStream() {}

void TextureBank::add(const char* name, int alphaMode, int kindRequest) {
    if (name == nullptr || find(name) >= 0) return;
    if (std::strlen(name) >= static_cast<size_t>(kNameBytes)) {
        std::fprintf(stderr, "texture name too long, not registered: %.40s...\n", name);
        return;
    }
    if (lastIndex_ + 1 >= kCapacity) {
        std::fprintf(stderr, "texture bank full (%d names), not registered: %s\n", kCapacity, name);
        return;
    }
    int index = ++lastIndex_;
    std::strcpy(names_[index], name);
    alphaModes_[index] = alphaMode;
    glNames_[index] = kFirstGlName + index;
    kinds_[index] = kindRequest == kRequestGreyMap          ? kKindGreyPending
                    : kindRequest == kRequestLuminanceAlpha ? kKindLuminanceAlpha
                                                            : kKindPlain;
    std::memset(frameTextures_[index], 0xff, sizeof frameTextures_[index]);
    overlayEnvModes_[index] = GL_ADD;
}

int TextureBank::find(const char* name) const {
    if (name == nullptr) return -1;
    int found = -1;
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
    if (index == lastBound_) return;
    if (glWindow.blending() == 1) {
        glDisable(GL_BLEND);
        glWindow.setBlending(0);
    }
    const TextureEntry& e = entry(index);
    if (e.constantAlpha == 1 || e.colorKey == 1) {
        glWindow.setBlending(1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (e.frameCount == 0) {
        if (glWindow.multitexture() == 1) backToUnit0();
        glBindTexture(GL_TEXTURE_2D, glName(index));
        glWindow.setMultitexture(0);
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
    glWindow.setMultitexture(1);

    int frame = 0;
    if (e.frameCount > 1) {
        int64_t q = glWindow.frameTime / e.framePeriodMs;
        frame = static_cast<int>(std::fmod(static_cast<double>(q), static_cast<double>(e.frameCount)));
    }
    setUnitTexturing(1, true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    glBindTexture(GL_TEXTURE_2D, glName(frameTexture(index, frame)));
}

void TextureBank::releaseLayers() {
    if (glWindow.blending() == 1) glDisable(GL_BLEND);
    if (glWindow.multitexture() == 1) {
        backToUnit0();
        glWindow.setMultitexture(0);
    }
}

void TextureBank::resolveSequences() {
    for (int i = 0; i <= lastIndex_; ++i) {
        const TextureEntry& e = entry(i);
        if (e.frameCount <= 0) continue;
        for (int k = 0; k < e.frameCount; ++k) frameTextures_[i][k] = find(headers_.frameNames[i][k]);
        overlayEnvModes_[i] = e.overlayMode != 0 ? GL_ADD : GL_MODULATE;
    }
}

void TextureBank::dropUnit1() { backToUnit0(); }

void TextureBank::dropUnits1And2() {
    setUnitTexturing(2, false);
    backToUnit0();
}

void TextureBank::bindOnUnit(int unit, int envMode, int index) {
    setUnitTexturing(unit, true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    bind(index);
}

void TextureBank::bindOnUnitNamed(int unit, int envMode, const char* name) { bindOnUnit(unit, envMode, find(name)); }
