#include "cli/output_places.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include "cli/wording.h"
#include "program/output_file.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The folder without trailing slashes ("/" stays).
fs::path withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Which names of a frame sequence's folder are its outputs.
auto frameSequenceFiles(const std::vector<std::string>& companions) {
    return [&companions](const std::string& name) {
        static const std::regex frame("frame-[0-9]+\\.png");
        return std::regex_match(name, frame) ||
               std::find(companions.begin(), companions.end(), name) != companions.end();
    };
}

// The outputs of an earlier run in an existing folder (the files `isOutput`
// picks) and the temporary files killed writers of them left, or the
// problem reading the folder; and, unless they are to be overwritten, the
// problem that they are there.
template <typename IsOutput>
std::string earlierOutputs(const std::string& folder, bool overwrite, IsOutput isOutput, std::vector<fs::path>* earlier,
                           std::vector<fs::path>* stale) {
    std::error_code error;
    for (fs::directory_iterator entry(withoutTrailingSlash(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (isOutput(name)) earlier->push_back(entry->path());
        if (const std::string target = staleTemporaryTarget(name); !target.empty() && isOutput(target))
            stale->push_back(entry->path());
    }
    if (error) return "cannot read the folder '" + folder + "': " + error.message();
    std::sort(earlier->begin(), earlier->end());
    if (earlier->empty() || overwrite) return "";
    return "'" + folder + "' already holds " + std::to_string(earlier->size()) + " file" +
           (earlier->size() == 1 ? "" : "s") + " of an earlier run (" + earlier->front().filename().string() +
           (earlier->size() == 1 ? "" : ", ...") + "); give --overwrite to replace them, or another folder";
}

}  // namespace

std::string fileOutputProblem(const std::string& path, bool overwrite) {
    std::error_code error;
    const fs::path target = fs::absolute(path, error);
    if (error) return "cannot use '" + path + "': " + error.message();
    if (fs::is_directory(target, error)) return "'" + path + "' is a folder, not a file";
    const fs::path folder = target.parent_path();
    if (!fs::exists(folder, error)) return "the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, error)) return "'" + folder.string() + "' is not a folder";
    // A device or a pipe is written into, never replaced.
    if (fs::is_regular_file(target, error) && !overwrite)
        return "'" + path + "' already exists; give --overwrite to replace it";
    if (const std::string reason = writeProblem(path); !reason.empty()) return "cannot write '" + path + "': " + reason;
    return "";
}

std::string makeFolder(const std::string& path) {
    const fs::path folder = withoutTrailingSlash(path);
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error)) return "'" + path + "' is a file, not a folder";
    fs::create_directories(folder, error);
    if (error) return "cannot make the folder '" + path + "': " + error.message();
    return "";
}

bool hasExtension(const std::string& path, const std::string& extension) {
    std::string own = fs::path(path).extension().string();
    std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return own == extension;
}

std::string extensionProblem(const std::string& what, const std::string& path,
                             const std::vector<std::string>& extensions) {
    for (const std::string& extension : extensions)
        if (hasExtension(path, extension)) return "";
    return what + ": '" + path + "' must end in " + listed(extensions);
}

std::string frameFileName(int64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(index));
    return name;
}

std::string frameFolderProblem(const std::string& folder, bool overwrite, const std::vector<std::string>& companions) {
    const fs::path place = withoutTrailingSlash(folder);
    std::error_code error;
    if (fs::is_directory(place, error)) {
        std::vector<fs::path> earlier, stale;
        return earlierOutputs(folder, overwrite, frameSequenceFiles(companions), &earlier, &stale);
    }
    if (fs::exists(place, error)) return "'" + folder + "' is a file, not a folder";
    // It would be made, with its missing parents, inside the nearest folder that exists.
    fs::path existing = fs::absolute(place, error).parent_path();
    while (!fs::exists(existing, error) && existing.has_relative_path()) existing = existing.parent_path();
    if (!fs::is_directory(existing, error))
        return "cannot make the folder '" + folder + "': '" + existing.string() + "' is not a folder";
    return "";
}

namespace {

// Makes the folder a program writes several files into, checks that it
// takes new files (by probing with `probeName`), and refuses the outputs of
// an earlier run there (the files `isOutput` picks) unless `overwrite`,
// which removes them first, so the old set never mixes with the new. The
// temporary files that killed writers of those outputs left go too.
template <typename IsOutput>
std::string prepareOutputFolder(const std::string& folder, bool overwrite, const std::string& probeName,
                                IsOutput isOutput) {
    if (const std::string problem = makeFolder(folder); !problem.empty()) return problem;
    const fs::path place = withoutTrailingSlash(folder);
    if (const std::string reason = writeProblem((place / probeName).string()); !reason.empty())
        return "cannot write into '" + folder + "': " + reason;
    std::vector<fs::path> earlier, stale;
    if (const std::string problem = earlierOutputs(folder, overwrite, isOutput, &earlier, &stale); !problem.empty())
        return problem;
    std::error_code error;
    earlier.insert(earlier.end(), stale.begin(), stale.end());
    for (const fs::path& old : earlier) {
        fs::remove(old, error);
        if (error) return "cannot remove '" + old.string() + "': " + error.message();
    }
    return "";
}

}  // namespace

std::string prepareFrameFolder(const std::string& folder, bool overwrite, const std::vector<std::string>& companions) {
    return prepareOutputFolder(folder, overwrite, frameFileName(0), frameSequenceFiles(companions));
}

std::string prepareFolderFor(const std::string& folder, bool overwrite, const std::vector<std::string>& names) {
    return prepareOutputFolder(
        folder, overwrite, names.empty() ? "output" : names.front(),
        [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); });
}

}  // namespace cli
