// veltrano: the show.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/show_options.h"

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.run) {
        std::fputs(line.output.c_str(), stdout);
        std::fputs(line.error.c_str(), stderr);
        return line.exitCode;
    }
    if (!enterProgramFolder()) std::fprintf(stderr, "cannot enter the program's folder\n");
    return runShow(line.options);
}
