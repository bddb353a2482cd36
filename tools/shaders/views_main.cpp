// veltrano-shader-views [--show-assets] RUN-DIR OUT-DIR: loads the show's
// shader pack from RUN-DIR (as the show does, writing its shaders.log there)
// and writes one PNG per program, drawn as its scene draws it, to
// OUT-DIR/<program>.png. The textures are generated stand-ins, or with
// --show-assets the show's own (the embedded texture pack and GFX/GFX.DAT).
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/gl_window.h"
#include "platform/platform.h"
#include "shader_views.h"

int main(int argc, char** argv) {
    const bool showAssets = argc == 4 && std::string(argv[1]) == "--show-assets";
    if (argc != 3 && !showAssets) {
        std::fprintf(stderr, "usage: veltrano-shader-views [--show-assets] RUN-DIR OUT-DIR\n");
        return 2;
    }
    const std::filesystem::path outDir = std::filesystem::absolute(argv[argc - 1]);
    std::filesystem::create_directories(outDir);
    std::filesystem::current_path(argv[argc - 2]);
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
    if (showAssets) glWindow.setupGlState();  // loads the embedded packs as the show's start-up does
    shaderviews::ViewTextures textures = showAssets ? shaderviews::showTextures() : shaderviews::makeStandInTextures();
    int failures = 0;
    for (const shaderviews::View& view : shaderviews::allViews()) {
        shaderviews::renderView(view, shaderLibrary, textures);
        const std::string path = (outDir / (std::filesystem::path(view.program).filename().string() + ".png")).string();
        if (!png::write(path, shaderviews::captureScreen(), &error)) {
            std::fprintf(stderr, "veltrano-shader-views: %s\n", error.c_str());
            ++failures;
        }
    }
    if (!showAssets) shaderviews::deleteStandInTextures(textures);
    glWindow.destroy();
    return failures == 0 ? 0 : 1;
}
