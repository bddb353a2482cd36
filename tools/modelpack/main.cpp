// veltrano-modelpack OUT.pak: models the show's 38 meshes and writes the
// model pack. The same bytes on every run.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "catalog.h"
#include "pack_writer.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/stop_request.h"

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName("veltrano-modelpack");
    stop_request::install(stop_request::Mode::kAtOnce);
    std::string outPath;
    const cli::Outcome outcome = cli::parseOutputFile("veltrano-modelpack", "Models the show's meshes into the model pack.",
                                                      "OUT.pak", cli::arguments(argc, argv), &outPath);
    if (!outcome.run()) return cli::finish(outcome);
    std::vector<modelpack::Mesh> meshes;
    std::vector<uint8_t> pack;
    std::string error;
    if (!modelpack::buildShowMeshes(&meshes, &error) || !modelpack::writePack(meshes, &pack, &error)) {
        diagnostics::print("%s", error.c_str());
        return 1;
    }
    if (!writeWholeFile(outPath, pack.data(), pack.size(), &error)) {
        diagnostics::print("%s", error.c_str());
        return 1;
    }
    std::printf("veltrano-modelpack: %zu meshes, %zu bytes\n", meshes.size(), pack.size());
    return 0;
}
