// veltrano-shader-views RUN-DIR OUT-DIR: loads the show's shader pack from
// RUN-DIR (as the show does, writing its shaders.log there) and writes one
// PNG per program, drawn as its scene draws it, to OUT-DIR/<program>.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/gl_window.h"
#include "platform/platform.h"
#include "shader_views.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: veltrano-shader-views RUN-DIR OUT-DIR\n");
        return 2;
    }
    const std::filesystem::path outDir = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(outDir);
    std::filesystem::current_path(argv[1]);
    std::string error;
    if (!platform::ensureDisplay(&error)) {
        std::fprintf(stderr, "veltrano-shader-views: %s\n", error.c_str());
        return 1;
    }
    glWindow.setVirtualSize();
    if (!glWindow.open({glWindow.width(), glWindow.height(), true, "veltrano shader views"}, false)) {
        std::fprintf(stderr, "veltrano-shader-views: cannot open a GL window\n");
        return 1;
    }
    if (!shaderLibrary.init()) std::fprintf(stderr, "veltrano-shader-views: some programs failed, see shaders.log\n");
    shaderviews::StandInTextures textures = shaderviews::makeStandInTextures();
    int failures = 0;
    for (const shaderviews::View& view : shaderviews::allViews()) {
        shaderviews::renderView(view, shaderLibrary, textures);
        const std::string path = (outDir / (std::filesystem::path(view.program).filename().string() + ".png")).string();
        if (!png::write(path, shaderviews::captureScreen(), &error)) {
            std::fprintf(stderr, "veltrano-shader-views: %s\n", error.c_str());
            ++failures;
        }
    }
    shaderviews::deleteStandInTextures(textures);
    glWindow.destroy();
    return failures == 0 ? 0 : 1;
}
