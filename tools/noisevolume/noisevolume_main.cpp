// veltrano-noisevolume OUTPUT: writes the show's 3D noise volume (DDS).
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "noise_volume.h"
#include "program/output_file.h"
#include "program/stop_request.h"

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    stop_request::install("veltrano-noisevolume", stop_request::Mode::kAtOnce);
    std::string outPath;
    const cli::Outcome outcome = cli::parseOutputFile("veltrano-noisevolume", "Writes the show's 3D noise volume (DDS).", "OUTPUT",
                                                      cli::arguments(argc, argv), &outPath);
    if (!outcome.run()) return cli::finish("veltrano-noisevolume", outcome);
    std::vector<uint8_t> dds = noisevolume::buildDds();
    std::string error;
    if (writeWholeFile(outPath, dds.data(), dds.size(), &error)) return 0;
    std::fprintf(stderr, "veltrano-noisevolume: %s\n", error.c_str());
    return 1;
}
