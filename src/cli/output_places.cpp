#include "cli/output_places.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include "cli/wording.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The folder without trailing slashes ("/" stays).
fs::path withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool isFrameFile(const fs::path& name) {
    static const std::regex frame("frame-[0-9]+\\.png");
    return std::regex_match(name.filename().string(), frame);
}

}  // namespace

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

std::string prepareFrameFolder(const std::string& folder, bool overwrite, const std::vector<std::string>& companions) {
    if (const std::string problem = makeFolder(folder); !problem.empty()) return problem;
    std::error_code error;
    std::vector<fs::path> frames;
    for (fs::directory_iterator entry(withoutTrailingSlash(folder), error), end; !error && entry != end;
         entry.increment(error))
        if (isFrameFile(entry->path())) frames.push_back(entry->path());
    if (error) return "cannot read the folder '" + folder + "': " + error.message();
    if (frames.empty()) return "";
    if (!overwrite)
        return "'" + folder + "' already holds " + std::to_string(frames.size()) +
               " frame files (frame-*.png); give --overwrite to replace them, or another folder";
    for (const std::string& companion : companions) frames.push_back(withoutTrailingSlash(folder) / companion);
    for (const fs::path& old : frames) {
        fs::remove(old, error);
        if (error) return "cannot remove '" + old.string() + "': " + error.message();
    }
    return "";
}

}  // namespace cli
