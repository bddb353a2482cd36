#include "assets/texture_bank.h"

#include <GL/glew.h>

TextureBank textureBank;

void TextureBank::reset() {}

void TextureBank::loadPack() {}

void TextureBank::bind(int index) {
    if (index == lastBound_) return;
    lastBound_ = index;
    glBindTexture(GL_TEXTURE_2D, index < 0 ? 0 : 2000 + index);
}
