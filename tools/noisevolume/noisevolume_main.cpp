// veltrano-noisevolume OUTPUT: writes the show's 3D noise volume (DDS).
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "noise_volume.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/stop_request.h"

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName("veltrano-noisevolume");
    stop_request::install(stop_request::Mode::kAtOnce);
    std::string outPath;
    const cli::Outcome outcome = cli::parseOutputFile("veltrano-noisevolume", "Writes the show's 3D noise volume (DDS).", "OUTPUT",
                                                      cli::arguments(argc, argv), &outPath);
    if (!outcome.run()) return cli::finish(outcome);
    std::vector<uint8_t> dds = noisevolume::buildDds();
    std::string error;
    if (writeWholeFile(outPath, dds.data(), dds.size(), &error)) return 0;
    diagnostics::print("%s", error.c_str());
    return 1;
}
