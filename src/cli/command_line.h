// The shape every program's command line shares, on CLI11: a pure parse
// that turns the arguments into options, a text to print (help, a version,
// a list) or one line naming the argument that is wrong, as one result
// type; the place that acts on it; and the parsers of values several
// programs take (a size WxH; any parser that explains itself, such as the
// DemoTime notation). Pure: no GL, no SDL, no engine -- the asset builders
// link it alone. Depends on CLI11, the program's diagnostics and the
// standard library; help_format.h makes the help text, output_places.h
// checks where outputs go.
#pragma once
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a parse asks main to do: run, print `text` and exit 0 (kPrint:
// help, a version, a list), or stop on a problem (kUsageError: a bad
// argument, exit 2; kFailure: a failure found before any work, exit 1).
struct Outcome {
    enum Kind { kRun, kPrint, kUsageError, kFailure } kind = kRun;
    std::string text;  // what to print, or the problem in one line
    bool run() const { return kind == kRun; }
};

// "program VERSION", what every program's --version prints.
std::string versionLine(const std::string& program);

// argv without the program's name.
std::vector<std::string> arguments(int argc, char** argv);

// Parses args with app; --help and --version (which it adds) give kPrint
// with their text (the help in the project's format, help_format.h), any
// CLI11 error kUsageError. Rules of every program, checked first: an option
// that needs a value never takes the next option as one ("--start --loop"
// is refused naming --start; "-5" is a value), and a word where a
// subcommand must stand is named when it is none.
Outcome parse(CLI::App& app, const std::vector<std::string>& args);

// A builder's whole command line: one output file, named `what`, whose
// folder must exist; as a build step it replaces the file it made before.
Outcome parseOutputFile(const std::string& program, const std::string& description, const std::string& what,
                        const std::vector<std::string>& args, std::string* path);

// A usage error found after CLI11's own checks (options that do not fit together).
Outcome usageError(const std::string& problem);
// A failure found before any work (a missing folder, a file in the way).
Outcome failure(const std::string& problem);

// Prints a non-run outcome (the text to stdout, a problem as a diagnostic
// line) and returns the exit status: 0 print, 2 usage, 1 failure.
int finish(const Outcome& outcome);

// Validators whose messages say what the value must be.
CLI::Validator wholeNumber(long long lo, long long hi);
CLI::Validator realNumber(double lo, double hi);

// A value parser that explains its refusals: fills *value, or *reason.
using NumberParser = bool (*)(std::string_view text, int64_t* value, std::string* reason);
// A CLI11 transform through `parse`: a good text becomes the number it
// means, which the option then stores; a bad one is refused with the reason.
CLI::Validator parsedNumber(NumberParser parse);

// The sizes a WIDTHxHEIGHT value may take, each side inclusive.
struct SizeLimits {
    int minWidth, minHeight, maxWidth, maxHeight;
    const char* example;  // a good value, for the message
};
// The sizes the programs that draw off-screen (stills and films) take.
inline constexpr SizeLimits kPictureSizes{320, 240, 3840, 2160, "1920x1080"};
// "WIDTHxHEIGHT" (e.g. 1920x1080) within the limits; false with the reason
// for anything else, in plain numbers.
bool parseSize(std::string_view text, const SizeLimits& limits, int* width, int* height, std::string* reason);

}  // namespace cli
