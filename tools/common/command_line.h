// Shared shape of every tool's command line, on CLI11: a pure parse that
// turns the arguments into options, a help text or one line naming the
// argument that is wrong, and the one place that acts on the last two.
#pragma once
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cli {

// What a parse asks main to do.
struct Outcome {
    enum Kind { kRun, kHelp, kUsageError, kFailure } kind = kRun;
    std::string text;  // the help text, or the problem in one line
    bool run() const { return kind == kRun; }
};

// "program VERSION", what every program's --version prints.
std::string versionLine(const std::string& program);

// argv without the program's name.
std::vector<std::string> arguments(int argc, char** argv);

// Parses args with app; --help and --version (which it adds) give kHelp with
// their text, any CLI11 error kUsageError.
Outcome parse(CLI::App& app, const std::vector<std::string>& args);

// A builder's whole command line: one output file, named `what`, whose
// folder must exist.
Outcome parseOutputFile(const std::string& program, const std::string& description, const std::string& what,
                        const std::vector<std::string>& args, std::string* path);

// A usage error found after CLI11's own checks (options that do not fit together).
Outcome usageError(const std::string& problem);
// A failure found before any work (a missing folder, a file in the way).
Outcome failure(const std::string& problem);

// Prints a non-run outcome (help to stdout, problems as "program: problem"
// to stderr) and returns the exit status: 0 help, 2 usage, 1 failure.
int finish(const std::string& program, const Outcome& outcome);

// Validators whose messages say what the value must be.
CLI::Validator wholeNumber(long long lo, long long hi, const std::string& tooHigh = "");
CLI::Validator realNumber(double lo, double hi);

// The problem with writing a file at path, or "" when its folder exists and
// the path is not a folder itself.
std::string fileOutputProblem(const std::string& path);
// The problem with making folder path (creating it and its parents), or "".
std::string makeFolder(const std::string& path);

}  // namespace cli
