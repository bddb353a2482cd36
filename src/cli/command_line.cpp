#include "cli/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cli {

namespace fs = std::filesystem;

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string versionLine(const std::string& program) { return program + " " + VELTRANO_VERSION; }

Outcome parse(CLI::App& app, const std::vector<std::string>& args) {
    app.set_version_flag("--version", versionLine(app.get_name()));
    // CLI11 consumes a vector from its back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {Outcome::kPrint, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {Outcome::kPrint, versionLine(app.get_name()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    return {};
}

Outcome parseOutputFile(const std::string& program, const std::string& description, const std::string& what,
                        const std::vector<std::string>& args, std::string* path) {
    CLI::App app(description, program);
    app.add_option(what, *path, "the file to write")->required();
    const Outcome parsed = parse(app, args);
    if (!parsed.run()) return parsed;
    const std::string problem = fileOutputProblem(*path);
    return problem.empty() ? Outcome{} : failure(problem);
}

Outcome usageError(const std::string& problem) { return {Outcome::kUsageError, problem}; }
Outcome failure(const std::string& problem) { return {Outcome::kFailure, problem}; }

int finish(const std::string& program, const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::kPrint:
            std::fputs(outcome.text.c_str(), stdout);
            return 0;
        case Outcome::kUsageError:
            std::fprintf(stderr, "%s: %s (see %s --help)\n", program.c_str(), outcome.text.c_str(), program.c_str());
            return 2;
        default:
            std::fprintf(stderr, "%s: %s\n", program.c_str(), outcome.text.c_str());
            return 1;
    }
}

CLI::Validator wholeNumber(long long lo, long long hi, const std::string& tooHigh) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0') return "'" + text + "' is not a whole number";
            if (errno == ERANGE || value > hi)
                return text + (tooHigh.empty() ? " is too large (at most " + std::to_string(hi) + ")" : " " + tooHigh);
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
            text = std::to_string(value);
            return "";
        },
        "");
}

namespace {

// One to five digits, the whole of `text`.
bool parseSide(std::string_view text, int* side) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *side = value;
    return true;
}

}  // namespace

bool parseSize(std::string_view text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w, h;
    if (!parseSide(text.substr(0, x), &w) || !parseSide(text.substr(x + 1), &h)) return false;
    *width = w;
    *height = h;
    return true;
}

bool hasExtension(std::string_view path, std::string_view extension) {
    if (path.size() <= extension.size()) return false;
    const std::string_view tail = path.substr(path.size() - extension.size());
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

std::string fileOutputProblem(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::absolute(path, error);
    if (error) return "cannot use '" + path + "': " + error.message();
    if (fs::is_directory(target, error)) return "'" + path + "' is a folder, not a file";
    const fs::path folder = target.parent_path();
    if (!fs::exists(folder, error)) return "the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, error)) return "'" + folder.string() + "' is not a folder";
    return "";
}

std::string makeFolder(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error) && !fs::is_directory(path, error)) return "'" + path + "' is a file, not a folder";
    fs::create_directories(path, error);
    if (error) return "cannot make the folder '" + path + "': " + error.message();
    return "";
}

}  // namespace cli
