// veltrano-shader-views [--show-assets] [--overwrite] RUN-DIR OUT-DIR:
// loads the show's shader pack from RUN-DIR as the show does (its
// shaders.log goes where every program keeps its logs, see
// platform/program_folders.h) and writes one PNG per program, drawn as its
// scene draws it, to OUT-DIR/<program>.png. The textures are generated
// stand-ins, or with --show-assets the show's own (the embedded texture
// pack and GFX/GFX.DAT).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "cli/command_line.h"
#include "cli/output_places.h"
#include "platform/program_folders.h"
#include "program/diagnostics.h"
#include "program/stop_request.h"
#include "shader_views.h"
#include "timeline/gl_window.h"

namespace {

constexpr char kProgram[] = "veltrano-shader-views";

struct Options {
    std::string runDir, outDir;
    bool showAssets = false, overwrite = false;
    cli::GpuChoice gpu;
};

// "<program>.png" of a view.
std::string pictureName(const shaderviews::View& view) {
    return std::filesystem::path(view.program).filename().string() + ".png";
}

// The command line, then the folders: the run folder must hold the shader
// list, the output folder is made (never over a file) before any drawing,
// and pictures of an earlier run there are replaced only with --overwrite.
cli::Outcome parseArguments(const std::vector<std::string>& args, Options* options) {
    CLI::App app("Draws every GLSL program of the show into OUT-DIR/<program>.png.", kProgram);
    app.add_flag("--show-assets", options->showAssets, "draw on the show's own textures, not generated stand-ins");
    cli::addGpuOption(app, &options->gpu);
    app.add_option("RUN-DIR", options->runDir, "the show's run folder (with shaders.cfg)")->required();
    app.add_option("OUT-DIR", options->outDir, "the folder for the pictures (made if missing)")->required();
    app.add_flag("--overwrite", options->overwrite, "replace the pictures an earlier run left in OUT-DIR");
    const cli::Outcome parsed = cli::parse(app, args);
    if (!parsed.run()) return parsed;
    std::error_code error;
    if (!std::filesystem::is_directory(options->runDir, error))
        return cli::failure("RUN-DIR: '" + options->runDir + "' is not a folder");
    if (!std::filesystem::exists(std::filesystem::path(options->runDir) / "shaders.cfg", error))
        return cli::failure("RUN-DIR: '" + options->runDir + "' has no shaders.cfg (is it the show's run folder?)");
    std::vector<std::string> pictures;
    for (const shaderviews::View& view : shaderviews::allViews()) pictures.push_back(pictureName(view));
    const std::string problem = cli::prepareFolderFor(options->outDir, options->overwrite, pictures);
    return problem.empty() ? cli::Outcome{} : cli::failure("OUT-DIR: " + problem);
}

}  // namespace

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kAtOnce);
    Options options;
    const cli::Outcome outcome = parseArguments(cli::arguments(argc, argv), &options);
    if (!outcome.run()) return cli::finish(outcome);
    const bool showAssets = options.showAssets;
    const std::filesystem::path outDir = std::filesystem::absolute(options.outDir);
    std::filesystem::current_path(options.runDir);
    program_folders::settleLogFolder();
    std::string error;
    if (const platform::OffscreenResult opened = glWindow.openHeadless(options.gpu, &error);
        opened != platform::OffscreenResult::Ok) {
        diagnostics::print("%s", error.c_str());
        return platform::exitStatusFor(opened);
    }
    const bool allLoaded = shaderLibrary.init();
    if (!allLoaded) diagnostics::print("%s", shaderLibrary.loadProblem().c_str());
    if (showAssets) setupGlState();  // loads the embedded packs as the show's start-up does
    shaderviews::ViewTextures textures = showAssets ? shaderviews::showTextures() : shaderviews::makeStandInTextures();
    int failures = 0;
    for (const shaderviews::View& view : shaderviews::allViews()) {
        shaderviews::renderView(view, shaderLibrary, textures);
        const std::string path = (outDir / pictureName(view)).string();
        if (!png::write(path, shaderviews::captureScreen(), &error)) {
            diagnostics::print("%s", error.c_str());
            ++failures;
        }
    }
    if (!showAssets) shaderviews::deleteStandInTextures(textures);
    glWindow.destroy();
    return failures == 0 && allLoaded ? 0 : 1;
}
