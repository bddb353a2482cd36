// The textures the shader views bind, one of each kind the shader scenes
// use: either generated stand-ins, for previews and tests that run without
// the show's assets (a tiling RGBA noise volume like GFX/GFX.DAT, a dusk sky
// cube map, caustics, the fire and thin-film ramps, stone tiles with a
// normal map of bumps, an organic pattern, fur, film scratches and dust, a
// picture for the old-film filter; deterministic), or the show's own from
// the texture bank and the volume texture bank. Depends on GL (libepoxy) and
// the engine's texture banks.
#pragma once
#include <epoxy/gl.h>

namespace shaderviews {

struct ViewTextures {
    GLuint noise = 0;      // GL_TEXTURE_3D, 32^3 RGBA, repeats
    GLuint sky = 0;        // GL_TEXTURE_CUBE_MAP
    GLuint caustics = 0;   // the rest GL_TEXTURE_2D
    GLuint fire = 0;
    GLuint fringe = 0;
    GLuint stone = 0;
    GLuint bumps = 0;
    GLuint organic = 0;
    GLuint fur = 0;
    GLuint scratches = 0;
    GLuint blips = 0;
    GLuint picture = 0;
};

ViewTextures makeStandInTextures();
void deleteStandInTextures(ViewTextures& textures);

// The show's textures of the same kinds: the texture pack must be loaded
// and "GFX\\GFX.DAT" readable. Owned by the banks: not to be deleted.
ViewTextures showTextures();

}  // namespace shaderviews
