// Reads texture state and images back from GL for the asset tests.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace test {

// Level-0 (or `level`) parameter of a texture image, e.g. GL_TEXTURE_WIDTH.
int texLevelParameter(GLenum bindTarget, GLuint texture, GLenum imageTarget, int level, GLenum pname);
int texParameter(GLenum target, GLuint texture, GLenum pname);
// The image of a texture level as tightly packed bytes of `format`.
std::vector<uint8_t> texImage(GLenum bindTarget, GLuint texture, GLenum imageTarget, GLenum format, int level = 0);

}  // namespace test
