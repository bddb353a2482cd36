// veltrano: the show.
#include <cstdio>

#include "app/main_loop.h"
#include "app/show_options.h"

int main(int argc, char** argv) {
    ShowOptions options;
    const cli::Outcome outcome = parseCommandLine(cli::arguments(argc, argv), &options);
    switch (outcome.kind) {
        case cli::Outcome::kRun: break;
        case cli::Outcome::kPrint: std::fputs(outcome.text.c_str(), stdout); return 0;
        default: std::fprintf(stderr, "veltrano: %s", outcome.text.c_str()); return 2;
    }
    if (!enterProgramFolder()) std::fprintf(stderr, "cannot enter the program's folder\n");
    return runShow(options);
}
