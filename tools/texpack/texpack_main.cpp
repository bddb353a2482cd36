// veltrano-texpack: builds the show's texture pack and its contact sheet.
//
//   veltrano-texpack --output textures.pak [--contact-sheet sheet.png] [--threads N]
//   veltrano-texpack --input textures.pak --contact-sheet sheet.png
//
// With --input the sheet shows an existing pack; otherwise the pack is built.
// Depends on pack_builder.h, texture_pack_reader.h, decoded_image.h, contact_sheet.h.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_places.h"
#include "contact_sheet.h"
#include "decoded_image.h"
#include "pack_builder.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/stop_request.h"
#include "texture_pack_reader.h"

namespace {

// Reads the command line into Options, then either loads an existing pack from disk or builds the
// shipped pack and writes it. When a sheet path was given, it then parses the pack bytes held in
// memory and draws every texture into one PNG. In build mode the sheet is drawn from the very
// bytes just written, so it shows what went to disk. Every failure prints one diagnostic and ends
// with exit code 1. Outcomes that should not run, such as help or usage errors, are returned
// through cli::finish.
struct Options {
    std::string output, input, sheet;
    int threads = 0;
};

// The command line, and the outputs' folders checked before the build.
cli::Outcome parseArguments(const std::vector<std::string>& args, Options* options) {
    CLI::App app("Builds the show's texture pack (--output), or draws the contact sheet of one (--input).",
                 "veltrano-texpack");
    CLI::Option* output = app.add_option("--output", options->output, "the pack to build");
    CLI::Option* input = app.add_option("--input", options->input, "an existing pack to review")->check(CLI::ExistingFile);
    // --output and --input cannot be given together, and the check after parsing demands one of
    // them, so exactly one mode runs.
    output->excludes(input);
    app.add_option("--contact-sheet", options->sheet, "a PNG of every texture with its name");
    // Out-of-range thread counts are rejected during parsing, before any work starts.
    app.add_option("--threads", options->threads, "threads drawing the pictures (0: one per core)")
        ->check(cli::wholeNumber(0, 256));
    const cli::Outcome parsed = cli::parse(app, args);
    if (!parsed.run()) return parsed;
    if (options->output.empty() && options->input.empty()) return cli::usageError("give --output PACK or --input PACK");
    if (!options->input.empty() && options->sheet.empty()) return cli::usageError("--input needs --contact-sheet PNG");
    // Both possible output paths are checked before any build work, so a bad folder is reported at
    // once. An empty path is skipped: no sheet requested, or no --output in --input mode.
    for (const std::string* path : {&options->output, &options->sheet}) {
        const std::string problem = path->empty() ? "" : cli::fileOutputProblem(*path, cli::kBuildStepReplaces);
        if (!problem.empty()) return cli::failure(problem);
    }
    return {};
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The whole file is taken as raw bytes. The pack format has no magic, so any content is
    // accepted here and judged later by readPack.
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The label reads like "A.BMP  64x64". If any entry fails to parse or decode, the whole sheet
// stops with that entry's error and no PNG is written.
bool writeContactSheet(const std::vector<uint8_t>& pack, const std::string& path, std::string* error) {
    texpack::ReadPack parsed;
    if (!texpack::readPack(pack.data(), pack.size(), &parsed, error)) return false;
    std::vector<texpack::SheetItem> items;
    for (const texpack::ReadEntry& r : parsed.entries) {
        texpack::DecodedImage image;
        if (!texpack::decodeEntry(r.entry, &image, error)) return false;
        std::string label = r.entry.name + "  " + std::to_string(image.width) + "x" + std::to_string(image.height);
        items.push_back({label, image.width, image.height, std::move(image.rgb)});
    }
    return png::write(path, texpack::makeContactSheet(items), error);
}

}  // namespace

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName("veltrano-texpack");
    stop_request::install(stop_request::Mode::kAtOnce);
    Options options;
    const cli::Outcome outcome = parseArguments(cli::arguments(argc, argv), &options);
    if (!outcome.run()) return cli::finish(outcome);
    std::string error;
    std::vector<uint8_t> pack;
    if (!options.input.empty()) {
        if (!readFile(options.input, &pack)) {
            diagnostics::print("cannot read %s", options.input.c_str());
            return 1;
        }
    } else {
        if (!texpack::buildShippedPack(options.threads, &pack, &error)) {
            diagnostics::print("%s", error.c_str());
            return 1;
        }
        // The pack is written before the sheet is drawn, so a sheet failure still leaves a written
        // pack and exit code 1.
        if (!writeWholeFile(options.output, pack.data(), pack.size(), &error)) {
            diagnostics::print("%s", error.c_str());
            return 1;
        }
    }
    // In --input mode parseArguments already required a sheet path, so this step always runs in
    // that mode.
    if (!options.sheet.empty() && !writeContactSheet(pack, options.sheet, &error)) {
        diagnostics::print("contact sheet: %s", error.c_str());
        return 1;
    }
    return 0;
}
