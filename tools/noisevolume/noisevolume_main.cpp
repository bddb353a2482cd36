// veltrano-noisevolume OUTPUT: writes the show's 3D noise volume (DDS).
#include <cstdio>
#include <fstream>
#include <string>

#include "noise_volume.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltrano-noisevolume OUTPUT\n");
        return 2;
    }
    std::vector<uint8_t> dds = noisevolume::buildDds();
    std::string temporary = std::string(argv[1]) + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dds.data()), static_cast<std::streamsize>(dds.size()));
        if (!out) {
            std::fprintf(stderr, "veltrano-noisevolume: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "veltrano-noisevolume: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
