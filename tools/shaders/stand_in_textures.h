// Generated textures of the kinds the shader scenes bind, for previews and
// tests that run without the texture pack: a tiling RGBA noise volume like
// GFX/GFX.DAT, a dusk sky cube map, caustics, the fire and thin-film ramps,
// stone tiles with a normal map of bumps, an organic pattern, fur, film
// scratches and dust, and a stand-in picture for the old-film filter.
// Deterministic. Depends on GL (GLEW).
#pragma once
#include <GL/glew.h>

namespace shaderviews {

struct StandInTextures {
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

StandInTextures makeStandInTextures();
void deleteStandInTextures(StandInTextures& textures);

}  // namespace shaderviews
