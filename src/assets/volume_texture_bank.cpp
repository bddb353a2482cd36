#include "assets/volume_texture_bank.h"

#include <epoxy/gl.h>

#include "assets/data_files.h"
#include "assets/dds_volume.h"
#include "assets/text_file.h"

VolumeTextureBank volumeTextureBank;

int VolumeTextureBank::load(const char* fileName) {
    int index = lookup(fileName);
    if (index >= 0) return index;
    index = add(fileName);
    records_[index].texture = loadDdsVolume(false, fileName);
    return index;
}

void VolumeTextureBank::bind(int index) const { glBindTexture(GL_TEXTURE_3D, texture(index)); }

uint32_t VolumeTextureBank::texture(int index) const {
    const VolumeTextureRecord* record = recordAt(index);
    return record != nullptr ? record->texture : 0;
}

namespace {

void uploadVolume(const dds::Volume& volume, bool mipmaps) {
    GLenum format = volume.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    // Mipmap generation must be on before the image arrives, or the chain
    // is never built and the texture samples as incomplete (black).
    if (mipmaps) glTexParameteri(GL_TEXTURE_3D, GL_GENERATE_MIPMAP, GL_TRUE);
    // Rows are tightly packed, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLsizei width = static_cast<GLsizei>(volume.width), height = static_cast<GLsizei>(volume.height),
            depth = static_cast<GLsizei>(volume.depth);
    // The EXT entry point where the driver offers it, the core one otherwise.
    if (glTexImage3DEXT != nullptr) {
        glTexImage3DEXT(GL_TEXTURE_3D, 0, format, width, height, depth, 0, format, GL_UNSIGNED_BYTE,
                        volume.pixels.data());
    } else {
        glTexImage3D(GL_TEXTURE_3D, 0, static_cast<GLint>(format), width, height, depth, 0, format,
                     GL_UNSIGNED_BYTE, volume.pixels.data());
    }
}

}  // namespace

uint32_t loadDdsVolume(bool mipmaps, const char* fileName) {
    TextFile file(fileName);
    if (file.data() == nullptr) {
        data_files::reportDamage("noise volume " + file.path() + ": cannot be read", file.path());
        return 0;
    }
    data_files::noteLoaded(file.path(), file.data(), size_t(file.length()));
    dds::Volume volume = dds::parseVolume(file.data(), static_cast<size_t>(file.length()));
    if (!volume.ok()) {
        data_files::reportDamage("noise volume " + file.path() + ": " + volume.problem);
        return 0;
    }
    // Drawn as it always was (the missing rows repeat the last one read), but told.
    if (volume.missingBytes > 0)
        data_files::reportDamage("noise volume " + file.path() + ": cut short, " +
                                 std::to_string(volume.declaredBytes - volume.missingBytes) + " of the " +
                                 std::to_string(volume.declaredBytes) + " bytes of pixels its header promises");
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    uploadVolume(volume, mipmaps);
    return texture;
}
