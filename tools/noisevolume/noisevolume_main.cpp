// veltrano-noisevolume OUTPUT: writes the show's 3D noise volume (DDS).
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/command_line.h"
#include "noise_volume.h"

int main(int argc, char** argv) {
    std::string outPath;
    const cli::Outcome outcome = cli::parseOutputFile("veltrano-noisevolume", "Writes the show's 3D noise volume (DDS).", "OUTPUT",
                                                      cli::arguments(argc, argv), &outPath);
    if (!outcome.run()) return cli::finish("veltrano-noisevolume", outcome);
    std::vector<uint8_t> dds = noisevolume::buildDds();
    std::string temporary = outPath + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dds.data()), static_cast<std::streamsize>(dds.size()));
        if (!out) {
            std::fprintf(stderr, "veltrano-noisevolume: cannot write %s\n", outPath.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
        std::fprintf(stderr, "veltrano-noisevolume: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
