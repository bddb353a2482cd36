// VolumeTextureBank: the 3D textures the shader scenes sample as noise, keyed
// by file name; each file is read once ("GFX\\GFX.DAT" at start-up) and later
// loads of the same name are look-ups. loadDdsVolume reads one uncompressed
// DDS volume file and uploads it. Depends on the named-record registry,
// TextFile, the DDS parser and GL (EXT_texture3D).
#pragma once
#include <cstdint>

#include "assets/named_registry.h"

struct VolumeTextureRecord : NamedRecord {
    uint32_t texture = 0;  // GL name of the 3D texture; 0 when loading failed
};

class VolumeTextureBank : public NamedRegistry<VolumeTextureRecord> {
public:
    // Index of the record named fileName, loading the file (without
    // mipmaps) into a new record the first time.
    int load(const char* fileName);
    void bind(int index) const;
    uint32_t texture(int index) const;
};

// Reads and uploads one DDS volume file; the GL texture name, or 0 when the
// file is missing or not an uncompressed DDS volume.
uint32_t loadDdsVolume(bool mipmaps, const char* fileName);

extern VolumeTextureBank volumeTextureBank;
