// veltrano-shaders MANIFEST OUT-DIR: writes the scrambled shader pack and
// "shaders.cfg" into OUT-DIR (the show's run folder).
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/output_places.h"
#include "program/diagnostics.h"
#include "program/stop_request.h"
#include "shader_pack.h"

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName("veltrano-shaders");
    stop_request::install(stop_request::Mode::kAtOnce);
    CLI::App app("Scrambles the shader sources listed in MANIFEST into OUT-DIR with shaders.cfg.", "veltrano-shaders");
    std::string manifest, outDir;
    app.add_option("MANIFEST", manifest, "the program list (data/shaders/programs.txt)")->required()->check(CLI::ExistingFile);
    app.add_option("OUT-DIR", outDir, "the show's run folder")->required();
    cli::Outcome outcome = cli::parse(app, cli::arguments(argc, argv));
    if (outcome.run()) {
        const std::string problem = cli::makeFolder(outDir);
        if (!problem.empty()) outcome = cli::failure("OUT-DIR: " + problem);
    }
    if (!outcome.run()) return cli::finish(outcome);
    std::string error;
    if (!shaderpack::buildPack(manifest, outDir, &error)) {
        diagnostics::print("%s", error.c_str());
        return 1;
    }
    return 0;
}
