// veltrano-bitmapfont --size PX --name NAME FONT OUT.cpp: rasterises the
// printable ASCII of a TrueType font at PX pixels, one bit a pixel, into C++
// source defining bitmap_fonts::NAME (src/draw2d/bitmap_text.h). The build
// runs it for the fonts the programs draw their text in; the same bytes on
// every run.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "bitmap_font_builder.h"
#include "cli/command_line.h"
#include "cli/output_places.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/stop_request.h"

namespace {

const char* const kProgram = "veltrano-bitmapfont";

struct Options {
    std::string font, output, name;
    int size = 0;
};

bool isIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

cli::Outcome parseArguments(const std::vector<std::string>& args, Options* options) {
    CLI::App app("Rasterises a font's printable ASCII into the C++ source of a bitmap font.", kProgram);
    app.add_option("FONT", options->font, "the TrueType font file")->required();
    app.add_option("OUT", options->output, "the C++ source file to write")->required();
    app.add_option("--size", options->size, "the em size in pixels")->required()->check(cli::wholeNumber(6, 64));
    app.add_option("--name", options->name, "the font's name in the code: bitmap_fonts::NAME")->required();
    const cli::Outcome parsed = cli::parse(app, args);
    if (!parsed.run()) return parsed;
    if (!isIdentifier(options->name)) return cli::usageError("--name: '" + options->name + "' is not a C++ name");
    if (const std::string problem = cli::fileOutputProblem(options->output, cli::kBuildStepReplaces); !problem.empty())
        return cli::failure("OUT: " + problem);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kAtOnce);
    Options options;
    const cli::Outcome outcome = parseArguments(cli::arguments(argc, argv), &options);
    if (!outcome.run()) return cli::finish(outcome);
    bitmapfont::Font font;
    std::string error;
    if (bitmapfont::rasterise(options.font, options.size, &font, &error)) {
        const std::string source = bitmapfont::cppSource(font, options.name);
        if (writeWholeFile(options.output, source.data(), source.size(), &error)) return 0;
    }
    diagnostics::print("%s", error.c_str());
    return 1;
}
