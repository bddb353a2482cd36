// Shader pack builder: reads the readable program manifest (data/shaders/
// programs.txt: "name vertex-file fragment-file" per line, '#' comments),
// writes each program's sources scrambled as <name>.vsp / <name>.fsp under
// the output folder and then "shaders.cfg" listing the names in manifest
// order. Each file is written whole or not at all. Depends on the engine's
// shader source format (shaderlib/) and program/output_file.h.
#pragma once
#include <string>
#include <vector>

namespace shaderpack {

struct Program {
    std::string name;            // e.g. "shaders/clouds", relative to the run folder
    std::string vertexSource;    // file name beside the manifest
    std::string fragmentSource;
};

// Parses manifest text. False (with the line number in error) on a line
// that is not three fields or a name the shader library could not load.
bool parseManifest(const std::string& text, std::vector<Program>* programs, std::string* error);

// Builds the pack from the manifest at manifestPath into outDir.
bool buildPack(const std::string& manifestPath, const std::string& outDir, std::string* error);

}  // namespace shaderpack
