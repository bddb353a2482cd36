/*
 * Tests the shader pack tool on two paths. parseManifest turns each manifest line of name, vertex
 * source and fragment source into a Program and names the offending line on failure. buildPack
 * reads a manifest from disk and writes the pack: a name list in shaders.cfg and a scrambled
 * vertex source per program, which shadersrc::unscramble must turn back into the original text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shader_pack.h"
#include "shaderlib/shader_source.h"

namespace {
namespace fs = std::filesystem;

TEST(ShaderPackManifest, ReadsNamesAndSourcesSkippingComments) {
    std::vector<shaderpack::Program> programs;
    std::string error;
    // The comment line and the blank line give no program, and both the doubled space and the
    // leading space before a name are accepted.
    ASSERT_TRUE(shaderpack::parseManifest("# comment\n\nshaders/a  a.vert a.frag\n shaders/b b.vert a.frag\n",
                                          &programs, &error));
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[1].name, "shaders/b");
    EXPECT_EQ(programs[1].vertexSource, "b.vert");
    EXPECT_EQ(programs[1].fragmentSource, "a.frag");
}

TEST(ShaderPackManifest, RefusesMalformedLinesAndUnloadableNames) {
    // The lines hold two fields, four fields, and a 100-character name, one more than the 99 that
    // a registry name can hold.
    for (const std::string& text : {std::string("shaders/a a.vert\n"), std::string("shaders/a a.vert a.frag extra\n"),
                                   std::string(100, 'n') + " a.vert a.frag\n"}) {
        std::vector<shaderpack::Program> programs;
        std::string error;
        EXPECT_FALSE(shaderpack::parseManifest(text, &programs, &error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

TEST(ShaderPack, WritesScrambledSourcesAndTheListInManifestOrder) {
    // The process id in the folder name keeps parallel test processes apart.
    const fs::path dir = fs::temp_directory_path() / ("veltrano_pack_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    // The programs share sources, and z is listed before a, so a list in this order shows manifest
    // order rather than sorting.
    std::ofstream(dir / "src/programs.txt") << "shaders/z s.vert s.frag\nshaders/a s.vert s.frag\n";
    std::ofstream(dir / "src/s.vert") << "void main() {}\n// vertex\n";
    std::ofstream(dir / "src/s.frag") << "// fragment\n";
    std::string error;
    ASSERT_TRUE(shaderpack::buildPack((dir / "src/programs.txt").string(), (dir / "out").string(), &error)) << error;

    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(dir / "out/shaders.cfg"), "shaders/z\nshaders/a\n");
    const std::string scrambled = read(dir / "out/shaders/a.vsp");
    EXPECT_NE(scrambled, read(dir / "src/s.vert"));
    EXPECT_EQ(shadersrc::unscramble(reinterpret_cast<const unsigned char*>(scrambled.data()), scrambled.size()),
              read(dir / "src/s.vert"));
    fs::remove_all(dir);

    // The folder is already removed here, so the manifest cannot be opened.
    EXPECT_FALSE(shaderpack::buildPack((dir / "missing.txt").string(), (dir / "out").string(), &error));
}

}  // namespace
