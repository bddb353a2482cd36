// veltrano: the show.
#include <cstdio>
#include <filesystem>

#include "app/main_loop.h"
#include "app/show_options.h"

int main(int argc, char** argv) {
    ShowOptions options;
    const cli::Outcome outcome = parseCommandLine(cli::arguments(argc, argv), &options);
    switch (outcome.kind) {
        case cli::Outcome::kRun: break;
        case cli::Outcome::kPrint: std::fputs(outcome.text.c_str(), stdout); return 0;
        case cli::Outcome::kFailure: std::fprintf(stderr, "veltrano: %s\n", outcome.text.c_str()); return 1;
        default: std::fprintf(stderr, "veltrano: %s", outcome.text.c_str()); return 2;
    }
    // Output paths are the caller's; the show then works in its own folder.
    for (std::string* path : {&options.report, &options.plot})
        if (!path->empty()) *path = std::filesystem::absolute(*path).string();
    if (!enterProgramFolder()) std::fprintf(stderr, "cannot enter the program's folder\n");
    return runShow(options);
}
