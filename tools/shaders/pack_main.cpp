// veltrano-shaders MANIFEST OUT-DIR: writes the scrambled shader pack and
// "shaders.cfg" into OUT-DIR (the show's run folder).
#include <cstdio>
#include <string>

#include "shader_pack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: veltrano-shaders MANIFEST OUT-DIR\n");
        return 2;
    }
    std::string error;
    if (!shaderpack::buildPack(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "veltrano-shaders: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
