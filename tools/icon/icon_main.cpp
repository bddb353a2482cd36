// veltrano-icon FRAME.png SIZE OUT.png: the desktop icon of SIZE x SIZE
// pixels from a frame of the show.
#include <algorithm>
#include <string>

#include "cli/command_line.h"
#include "cli/output_places.h"
#include "icon.h"
#include "program/diagnostics.h"
#include "program/stop_request.h"

// The arguments and the output place are checked before the frame is read; each failure goes
// through cli::finish for its message and exit status.
int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    constexpr char kProgram[] = "veltrano-icon";
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kAtOnce);
    CLI::App app("Makes the desktop icon from a frame of the show: its centred square, scaled down.", kProgram);
    std::string framePath, outPath;
    int size = 0;
    app.add_option("FRAME", framePath, "the frame (PNG)")->required();
    // A SIZE outside 1 to 1024 is refused by the parse itself.
    app.add_option("SIZE", size, "the icon's side in pixels")->required()->check(cli::wholeNumber(1, 1024));
    app.add_option("OUT", outPath, "the icon to write (PNG)")->required();
    cli::Outcome outcome = cli::parse(app, cli::arguments(argc, argv));
    if (outcome.run()) {
        const std::string problem = cli::fileOutputProblem(outPath, cli::kBuildStepReplaces);
        if (!problem.empty()) outcome = cli::failure(problem);
    }
    if (!outcome.run()) return cli::finish(outcome);

    png::Image frame;
    std::string error;
    if (!png::read(framePath, &frame, &error)) return cli::finish(cli::failure(error));
    // squareIcon needs size at most the frame's shorter side, so a smaller frame is refused here.
    if (size > std::min(frame.width, frame.height))
        return cli::finish(cli::failure("the frame is smaller than " + std::to_string(size) + " pixels"));
    if (!png::write(outPath, icon::squareIcon(frame, size), &error)) return cli::finish(cli::failure(error));
    return 0;
}
