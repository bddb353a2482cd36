/*
 * Builds the shader pack from a manifest. buildPack reads the manifest text, and parseManifest
 * turns it into Program records. Each program's vertex and fragment sources, found beside the
 * manifest, are scrambled into <name>.vsp and <name>.fsp under the output folder. shaders.cfg is
 * written last. The first failure stops the build with a message in error, and files already
 * written are left in place.
 */
#include "shader_pack.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/output_file.h"
#include "shaderlib/shader_source.h"

namespace shaderpack {
namespace fs = std::filesystem;

namespace {

// Reads in binary mode so the bytes reach the scrambler unchanged; false only when the file cannot
// be opened.
bool readText(const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

// Each file whole or not at all (program/output_file.h).
bool writeBytes(const fs::path& path, const void* bytes, size_t size, std::string* error) {
    std::error_code ignored;
    // A name such as "shaders/clouds" puts its files in a subfolder of outDir, so the parents are
    // made first; this error is ignored and the write's own result is returned.
    fs::create_directories(path.parent_path(), ignored);
    return writeWholeFile(path.string(), bytes, size, error);
}

// The name must survive the library's own list parser unchanged.
bool isLoadableName(const std::string& name) {
    // The name is fed through the library's list parser as if it were a whole list, and must come
    // back as exactly one usable line with the same text.
    const shadersrc::ShaderList list =
        shadersrc::parseShaderList(reinterpret_cast<const unsigned char*>(name.data()), name.size());
    return list.lines.size() == 1 && list.lines[0].usable && list.lines[0].name == name;
}

bool scrambleInto(const fs::path& source, const fs::path& target, std::string* error) {
    std::string text;
    // An empty source file counts as unreadable, so no empty scrambled file is written.
    if (!readText(source, &text) || text.empty()) {
        *error = "cannot read " + source.string();
        return false;
    }
    const std::vector<unsigned char> bytes = shadersrc::scramble(text);
    return writeBytes(target, bytes.data(), bytes.size(), error);
}

}  // namespace

// Fields are split on whitespace. number counts every line, skipped ones included, so error
// messages match the editor's line numbers. Programs are appended, and on failure those already
// parsed stay in programs.
bool parseManifest(const std::string& text, std::vector<Program>* programs, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream fields(line);
        Program program;
        // Blank lines, and lines whose first word starts with '#', are skipped; name[0] is safe
        // because a successful >> never yields an empty word.
        if (!(fields >> program.name) || program.name[0] == '#') continue;
        std::string extra;
        // A fourth word, even a trailing '#' comment, fails the line.
        if (!(fields >> program.vertexSource >> program.fragmentSource) || (fields >> extra)) {
            *error = "line " + std::to_string(number) + ": expected name, vertex file, fragment file";
            return false;
        }
        if (!isLoadableName(program.name)) {
            *error = "line " + std::to_string(number) + ": unusable program name";
            return false;
        }
        programs->push_back(program);
    }
    return true;
}

bool buildPack(const std::string& manifestPath, const std::string& outDir, std::string* error) {
    std::string manifest;
    if (!readText(manifestPath, &manifest)) {
        *error = "cannot read " + manifestPath;
        return false;
    }
    std::vector<Program> programs;
    if (!parseManifest(manifest, &programs, error)) return false;
    // Source file names are resolved against the manifest's own folder, not the working directory.
    const fs::path sourceDir = fs::path(manifestPath).parent_path();
    std::string list;
    for (const Program& program : programs) {
        const fs::path base = fs::path(outDir) / program.name;
        if (!scrambleInto(sourceDir / program.vertexSource, base.string() + ".vsp", error) ||
            !scrambleInto(sourceDir / program.fragmentSource, base.string() + ".fsp", error)) {
            return false;
        }
        list += program.name + "\n";
    }
    // The list goes last: its time stamp says the whole pack is written.
    return writeBytes(fs::path(outDir) / "shaders.cfg", list.data(), list.size(), error);
}

}  // namespace shaderpack
