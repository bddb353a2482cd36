#include "assets/data_files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/program_folders.h"
#include "program/diagnostics.h"

namespace data_files {
namespace {

std::set<std::string> reportedMissing;
std::set<std::string> toldAbsent;  // by the program's own line
std::vector<std::string> damageLines;
bool damageHeld = false;

std::string normalised(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// "in FOLDER", or every place the lookup tried when none held the data.
std::string placesLookedAt() {
    const program_folders::DataLookup* lookup = program_folders::settledLookup();
    if (lookup != nullptr && !lookup->found) {
        std::string places;
        for (const std::string& place : lookup->tried) places += (places.empty() ? "" : ", ") + place;
        return "(looked in " + places + ")";
    }
    std::error_code error;
    return "in " + std::filesystem::current_path(error).string();
}

}  // namespace

void reportMissing(std::span<const char* const> names) {
    reportedMissing.clear();  // each start-up speaks for the folder as it is now
    std::string missing;
    for (const char* name : names) {
        // A file that cannot even be checked counts as there: its reader
        // then says what is wrong with it.
        std::error_code error;
        if (std::filesystem::exists(name, error) || error) continue;
        reportedMissing.insert(normalised(name));
        if (toldAbsent.count(normalised(name)) != 0) continue;
        missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty()) return;
    diagnostics::print("data files not found %s: %s", placesLookedAt().c_str(), missing.c_str());
}

void reportProblem(const std::string& file, const std::string& line) {
    if (!file.empty() && reportedMissing.count(normalised(file)) != 0) return;
    diagnostics::print("%s", line.c_str());
}

void reportAbsent(const std::string& file, const std::string& line) {
    toldAbsent.insert(normalised(file));
    diagnostics::print("%s", line.c_str());
}

void reportDamage(const std::string& line) {
    damageLines.push_back(line);
    if (!damageHeld) diagnostics::print("%s", line.c_str());
}

void holdDamageReports() { damageHeld = true; }

bool noDamageHeld() {
    for (const std::string& line : damageLines) diagnostics::print("%s; nothing was written", line.c_str());
    return damageLines.empty();
}

}  // namespace data_files
