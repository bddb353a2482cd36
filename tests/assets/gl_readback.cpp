/*
 * Thin GL query helpers for the asset tests: each one binds the texture to its bind target and
 * then asks GL about one image or texture target. Binding comes first because GL queries act on
 * whatever texture is bound, so every call leaves `texture` bound. texImage sizes its buffer from
 * two or three texLevelParameter queries, then reads the level back as tightly packed unsigned
 * bytes.
 */
#include "assets/gl_readback.h"

namespace test {

namespace {

// Bytes per pixel for readback: 4 for RGBA, 1 for the single-channel formats, and 3 for every
// other format, GL_RGB included.
int channelsOf(GLenum format) {
    switch (format) {
        case GL_RGBA: return 4;
        case GL_ALPHA:
        case GL_LUMINANCE: return 1;
        default: return 3;
    }
}

}  // namespace

// Binds with `bindTarget` but queries `imageTarget`, so one cube-map face (bind
// GL_TEXTURE_CUBE_MAP, query a face) can be asked for; for 2D textures the two targets are the
// same.
int texLevelParameter(GLenum bindTarget, GLuint texture, GLenum imageTarget, int level, GLenum pname) {
    glBindTexture(bindTarget, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(imageTarget, level, pname, &value);
    return value;
}

int texParameter(GLenum target, GLuint texture, GLenum pname) {
    glBindTexture(target, texture);
    GLint value = 0;
    glGetTexParameteriv(target, pname, &value);
    return value;
}

// Returns an empty vector when the level has no image, because GL then reports width 0.
std::vector<uint8_t> texImage(GLenum bindTarget, GLuint texture, GLenum imageTarget, GLenum format, int level) {
    int w = texLevelParameter(bindTarget, texture, imageTarget, level, GL_TEXTURE_WIDTH);
    int h = texLevelParameter(bindTarget, texture, imageTarget, level, GL_TEXTURE_HEIGHT);
    // Depth is queried only for 3D textures; every other target counts as one slice.
    int d = bindTarget == GL_TEXTURE_3D ? texLevelParameter(bindTarget, texture, imageTarget, level, GL_TEXTURE_DEPTH) : 1;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * d * channelsOf(format));
    // With alignment 1, GL writes rows without padding, so the byte count matches w*h*d*channels;
    // a 5x3 RGB level is 45 bytes, whereas the default alignment of 4 would pad each 15-byte row
    // to 16 and write 48.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Skips the read when there is no image, so GL is never handed the data pointer of an empty
    // vector.
    if (!bytes.empty()) glGetTexImage(imageTarget, level, format, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

}  // namespace test
