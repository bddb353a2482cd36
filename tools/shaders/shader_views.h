// Shader views: each GLSL program of the show drawn on the geometry its
// scene uses, with the camera, texture units and uniform values that scene
// sets at one moment, over black. The pack's textures and meshes are
// replaced by generated stand-ins of the same kind (view_textures.h and
// simple procedural spheres and a hedgehog). Used by veltrano-shader-views
// (one PNG per program) and by the tests. Depends on the engine (camera,
// GL window, shader library, solid shapes, vertex arrays) and GL.
#pragma once
#include <string>
#include <vector>

#include "png_io.h"
#include "shaderlib/shader_library.h"
#include "view_textures.h"

namespace shaderviews {

struct View {
    const char* program;  // the program's name in "shaders.cfg"
    void (*draw)(ShaderLibrary& library, int program, const ViewTextures& textures);
};

// One view per program of the show, in "shaders.cfg" order.
const std::vector<View>& allViews();

// Clears the screen, draws the view with library's program of that name and
// puts the fixed pipeline and the texture units back. The picture stays in
// the back buffer.
void renderView(const View& view, ShaderLibrary& library, const ViewTextures& textures);

// The back buffer as an RGB image, rows top first.
png::Image captureScreen();

}  // namespace shaderviews
