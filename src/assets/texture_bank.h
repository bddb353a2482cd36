// TextureBank: the textures of the embedded texture pack, addressed by index
// (GL name 2000 + index), and their binding with its per-frame cache.
#pragma once

class TextureBank {
public:
    void reset();
    void loadPack();
    // Forgets the last bound index so the next bind really binds.
    void invalidateBinding() { lastBound_ = -2; }
    void bind(int index);

private:
    int lastBound_ = -2;
};

extern TextureBank textureBank;
