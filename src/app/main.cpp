// veltrano: the show. SIGINT and SIGTERM end it as Escape does, but with
// the status 128 + the signal.
#include <cstdio>
#include <filesystem>

#include "app/main_loop.h"
#include "app/show_options.h"
#include "program/diagnostics.h"
#include "app/show_steps.h"
#include "program/stop_request.h"

int main(int argc, char** argv) {
    constexpr char kProgram[] = "veltrano";
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kBetweenSteps);
    ShowOptions options;
    const cli::Outcome outcome = parseCommandLine(cli::arguments(argc, argv), &options);
    if (!outcome.run()) return cli::finish(outcome);
    // Output paths are the caller's; the show then works in its own folder.
    for (std::string* path : {&options.report, &options.plot})
        if (!path->empty()) *path = std::filesystem::absolute(*path).string();
    if (!enterProgramFolder()) diagnostics::print("cannot enter the program's folder");
    return runShow(options);
}
