// veltrano-modelpack OUT.pak: models the show's 38 meshes and writes the
// model pack. The same bytes on every run.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "pack_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltrano-modelpack OUT.pak\n");
        return 2;
    }
    std::vector<modelpack::Mesh> meshes;
    std::vector<uint8_t> pack;
    std::string error;
    if (!modelpack::buildShowMeshes(&meshes, &error) || !modelpack::writePack(meshes, &pack, &error)) {
        std::fprintf(stderr, "veltrano-modelpack: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "veltrano-modelpack: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("veltrano-modelpack: %zu meshes, %zu bytes\n", meshes.size(), pack.size());
    return 0;
}
