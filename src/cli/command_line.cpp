/*
 * Turns a program's words into one Outcome. parse first runs two checks of its own over the raw
 * words, then hands them reversed to CLI11 and maps its help, version and error exceptions onto
 * Outcome kinds; finish then prints any non-run Outcome and picks the exit status. The validators
 * wrap strtoll, strtod or a caller's parser so that a refused value comes back as a sentence.
 * parseSize reads WIDTHxHEIGHT digit by digit against a SizeLimits. parseOutputFile chains parse
 * and fileOutputProblem for builders with one required output.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "cli/help_format.h"
#include "cli/output_places.h"
#include "program/diagnostics.h"
#include "cli/wording.h"

namespace cli {

std::vector<std::string> arguments(int argc, char** argv) {
    // With argc 0 there is no program name to skip, so the range is argv to argv and comes out
    // empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string versionLine(const std::string& program) { return program + " " + VELTRANO_VERSION; }

namespace {

// "--name" or "-x"; "-5" and "-" are values, "--" ends the options.
bool looksLikeOption(const std::string& word) {
    // "-" fails the size test; "--" passes the second test but has size 2, so it is no option;
    // "-5" fails isalpha on '5'; "--x" and "-x" are options.
    if (word.size() < 2 || word[0] != '-') return false;
    if (word[1] == '-') return word.size() > 2;
    return std::isalpha(static_cast<unsigned char>(word[1])) != 0;
}

std::vector<CLI::App*> subcommandsOf(CLI::App& app) {
    return app.get_subcommands([](CLI::App*) { return true; });
}

// Searches the app and then each subcommand depth-first, so an option defined only on a subcommand
// is still found.
const CLI::Option* optionNamed(CLI::App& app, const std::string& name) {
    if (const CLI::Option* option = app.get_option_no_throw(name)) return option;
    for (CLI::App* sub : subcommandsOf(app))
        if (const CLI::Option* option = optionNamed(*sub, name)) return option;
    return nullptr;
}

// An option that needs a value followed by another option: CLI11 would
// take the option as the value.
std::string optionTakenAsValue(CLI::App& app, const std::vector<std::string>& args) {
    // Stops at "--", after which everything is positional; the i + 1 bound means the last word,
    // with nothing after it, is never judged. A word with '=' carries its own value and is
    // skipped, as is a flag, which expects no items.
    for (size_t i = 0; i + 1 < args.size() && args[i] != "--"; ++i) {
        if (!looksLikeOption(args[i]) || args[i].find('=') != std::string::npos) continue;
        const CLI::Option* option = optionNamed(app, args[i]);
        if (option && option->get_items_expected_min() > 0 && looksLikeOption(args[i + 1]))
            return args[i] + " needs a value, not the option " + args[i + 1];
    }
    return "";
}

// The first word of an app that needs a subcommand, when it is none of them.
std::string unknownSubcommand(CLI::App& app, const std::vector<std::string>& args) {
    // Only apps that require a subcommand are judged. The first word not starting with '-'
    // decides; a help or version word before it leaves the matter to CLI11.
    if (app.get_require_subcommand_min() == 0) return "";
    std::vector<std::string> names;
    for (const CLI::App* sub : subcommandsOf(app)) names.push_back(sub->get_name());
    for (const std::string& word : args) {
        if (word == "--help" || word == "-h" || word == "--version") return "";
        if (word.empty() || word[0] == '-') continue;
        if (std::find(names.begin(), names.end(), word) != names.end()) return "";
        return "'" + word + "' is not a command (" + listed(names) + ")";
    }
    return "say what to do: " + listed(names);
}

}  // namespace

Outcome parse(CLI::App& app, const std::vector<std::string>& args) {
    // Set before parsing, so the help text CallForHelp yields already uses the project's format.
    useHelpFormat(app);
    app.set_version_flag("--version", versionLine(app.get_name()));
    // Both checks are computed before CLI11 sees anything, and the option check's problem wins
    // when both find one.
    for (const std::string& problem : {optionTakenAsValue(app, args), unknownSubcommand(app, args)})
        if (!problem.empty()) return usageError(problem);
    // CLI11 consumes a vector from its back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp and CallForVersion are CLI11 ParseErrors too, so they must be caught before the
    // general ParseError or help would become a usage error.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {Outcome::kPrint, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {Outcome::kPrint, versionLine(app.get_name()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    // A default Outcome is kRun with empty text.
    return {};
}

Outcome parseOutputFile(const std::string& program, const std::string& description, const std::string& what,
                        const std::vector<std::string>& args, std::string* path) {
    // The program's name becomes the app's name, which the help and versionLine print.
    CLI::App app(description, program);
    app.add_option(what, *path, "the file to write")->required();
    const Outcome parsed = parse(app, args);
    // Help, version and usage errors return without touching the filesystem.
    if (!parsed.run()) return parsed;
    // With kBuildStepReplaces an existing file is no obstacle; any other problem becomes a
    // kFailure, exit 1.
    const std::string problem = fileOutputProblem(*path, kBuildStepReplaces);
    return problem.empty() ? Outcome{} : failure(problem);
}

Outcome usageError(const std::string& problem) { return {Outcome::kUsageError, problem}; }
Outcome failure(const std::string& problem) { return {Outcome::kFailure, problem}; }

int finish(const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::kPrint:
            std::fputs(outcome.text.c_str(), stdout);
            return 0;
        case Outcome::kUsageError:
            diagnostics::print("%s (see %s --help)", outcome.text.c_str(), diagnostics::programName());
            return 2;
        // Every kind but kPrint and kUsageError, kFailure among them, lands here and exits 1.
        default:
            diagnostics::print("%s", outcome.text.c_str());
            return 1;
    }
}

CLI::Validator wholeNumber(long long lo, long long hi) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtoll sets errno only on overflow, so it is cleared first.
            errno = 0;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            // The empty test is needed because strtoll on "" leaves end at the terminator; "12 "
            // is refused because end stops at the space.
            if (text.empty() || *end != '\0') return "'" + text + "' is not a whole number";
            if (errno == ERANGE || value > hi) return text + " is too large (at most " + std::to_string(hi) + ")";
            if (value < lo) return text + " is too small (at least " + std::to_string(lo) + ")";
            return "";
        },
        "[" + std::to_string(lo) + ".." + std::to_string(hi) + "]");
}

CLI::Validator realNumber(double lo, double hi) {
    const std::string range = CLI::detail::to_string(lo) + " to " + CLI::detail::to_string(hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod reads "inf" and "nan", which isfinite refuses; the range test is inclusive at
            // both ends.
            if (text.empty() || *end != '\0' || !std::isfinite(value)) return "'" + text + "' is not a number";
            if (value < lo || value > hi) return text + " is outside " + range;
            return "";
        },
        "[" + range + "]");
}

CLI::Validator parsedNumber(NumberParser parse) {
    return CLI::Validator(
        [parse](std::string& text) -> std::string {
            int64_t value = 0;
            std::string reason;
            if (!parse(text, &value, &reason)) return reason;
            // The option then stores the canonical number, not the notation the user typed; the
            // empty description adds nothing to the help.
            text = std::to_string(value);
            return "";
        },
        "");
}

namespace {

// Digits only, the whole of `text`; anything above 999999999 reads as that,
// beyond every limit.
bool parseSide(std::string_view text, int* side) {
    // An empty side is refused, so "x1080" and "1920x" fail; signs and spaces fail the digit test.
    if (text.empty()) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = std::min(value * 10 + (c - '0'), 999999999);
    }
    *side = value;
    return true;
}

}  // namespace

bool parseSize(std::string_view text, const SizeLimits& limits, int* width, int* height, std::string* reason) {
    // Only the first lower-case 'x' splits, so "1x2x3" fails on "2x3" and "1920X1080" has no
    // split. With kPictureSizes, "1920x1080" passes, and "100x100" reaches the range message
    // because 100 is below 320.
    const size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !parseSide(text.substr(0, x), &w) || !parseSide(text.substr(x + 1), &h)) {
        *reason = std::string("expected WIDTHxHEIGHT, e.g. ") + limits.example + ", not '" + std::string(text) + "'";
        return false;
    }
    if (w < limits.minWidth || h < limits.minHeight || w > limits.maxWidth || h > limits.maxHeight) {
        *reason = "the width must be " + std::to_string(limits.minWidth) + " to " + std::to_string(limits.maxWidth) +
                  " and the height " + std::to_string(limits.minHeight) + " to " + std::to_string(limits.maxHeight) +
                  ", not " + std::string(text);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

}  // namespace cli
