/*
 * Keeps the start-up's reports about data files in state shared by every call. reportMissing
 * records which files are absent, so reportProblem and reportDamage stay quiet about them, and
 * reportAbsent keeps a file out of that line. reportDamage keeps every line, so after holdReports
 * a tool can print them all with noReportHeld and stop. Separately, noteLoaded hashes each
 * reader's bytes, and loadedDataIdentity combines those hashes with the embedded packs into one
 * identity.
 */
#include "assets/data_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "assets/embedded_resources.h"
#include "platform/program_folders.h"
#include "program/diagnostics.h"

namespace data_files {
namespace {

// Normalised paths of the files the latest reportMissing found absent; each call clears and
// refills it.
std::set<std::string> reportedMissing;
std::set<std::string> toldAbsent;  // by the program's own line
// Every damage line, kept whether or not reports are held, so noReportHeld can print them.
std::vector<std::string> heldLines;
bool holding = false;
std::map<std::string, uint64_t> loadedHashes;  // by file

// FNV-1a, 64 bits: an identity, not a guard against anyone forging one.
constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;

// Each byte is folded in by XOR, then multiply. Passing a previous hash as the start chains
// several inputs into one hash.
uint64_t hashBytes(const unsigned char* bytes, size_t length, uint64_t hash = kHashStart) {
    for (size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

uint64_t hashText(const std::string& text, uint64_t hash) {
    // The terminating NUL is hashed too, so inputs fed one after another keep their boundaries:
    // "ab" then "c" hashes differently from "a" then "bc".
    return hashBytes(reinterpret_cast<const unsigned char*>(text.c_str()), text.size() + 1, hash);
}

std::string normalised(std::string path) {
    // Backslashes become slashes, so a\b and a/b key the same entry in every set and map here.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// "in FOLDER", or every place the lookup tried when none held the data.
std::string placesLookedAt() {
    const program_folders::DataLookup* lookup = program_folders::settledLookup();
    // Only a settled lookup that found nothing lists the places it tried; in every other case the
    // line names the current folder.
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
    bool picture = false;
    for (const char* name : names) {
        // A file that cannot even be checked counts as there: its reader
        // then says what is wrong with it.
        std::error_code error;
        if (std::filesystem::exists(name, error) || error) continue;
        reportedMissing.insert(normalised(name));
        // A file already told of by its own line is still remembered as missing, but it is left
        // out of this line.
        if (toldAbsent.count(normalised(name)) != 0) continue;
        missing += std::string(missing.empty() ? "" : ", ") + name;
        picture =
            picture || std::find(program_folders::kPictureDataFiles.begin(), program_folders::kPictureDataFiles.end(),
                                 normalised(name)) != program_folders::kPictureDataFiles.end();
    }
    // When nothing is absent, or only files already told of, there is no line at all.
    if (missing.empty()) return;
    const std::string line = "data files not found " + placesLookedAt() + ": " + missing;
    // Without the soundtrack alone the frames are still the show's.
    if (picture) reportDamage(line);
    else diagnostics::print("%s", line.c_str());
}

void reportProblem(const std::string& file, const std::string& line) {
    if (!file.empty() && reportedMissing.count(normalised(file)) != 0) return;
    diagnostics::print("%s", line.c_str());
}

void reportAbsent(const std::string& file, const std::string& line) {
    toldAbsent.insert(normalised(file));
    diagnostics::print("%s", line.c_str());
}

void reportDamage(const std::string& line, const std::string& file) {
    if (!file.empty() && reportedMissing.count(normalised(file)) != 0) return;
    heldLines.push_back(line);
    if (!holding) diagnostics::print("%s", line.c_str());
}

void holdReports() { holding = true; }

bool noReportHeld() {
    for (const std::string& line : heldLines) diagnostics::print("%s; nothing was written", line.c_str());
    return heldLines.empty();
}

void noteLoaded(const std::string& file, const unsigned char* bytes, size_t length) {
    loadedHashes[normalised(file)] = hashBytes(bytes, length);
}

std::string loadedDataIdentity() {
    // Works on a copy, so the pack entries never enter loadedHashes. The map's key order makes the
    // result independent of the order the files were loaded in.
    std::map<std::string, uint64_t> hashes = loadedHashes;
    for (const auto& [name, id] :
         {std::pair{"texture pack", kTexturePackResource}, std::pair{"model pack", kModelPackResource}}) {
        const EmbeddedResource pack = findEmbeddedResource(id);
        // A program linked without the packs finds {nullptr, 0} and hashes no bytes for that
        // entry.
        hashes[name] = hashBytes(pack.data, pack.length);
    }
    uint64_t hash = kHashStart;
    for (const auto& [name, fileHash] : hashes) hash = hashText(name + ' ' + std::to_string(fileHash), hash);
    char text[17];
    // Sixteen hex digits plus the NUL fill the 17-byte buffer exactly.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace data_files
