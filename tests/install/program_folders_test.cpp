// Where programs find their data and keep their logs: a build tree, an
// install, an override, and places that cannot be used, laid out in a
// temporary folder.
#include "platform/program_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Each test gets an empty folder under the system temp folder, named by process id so concurrent
// test processes don't collide. It is wiped before and after every test.
class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("veltrano_folders_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Makes `relative` (and its folders) under the root; returns its path.
    std::string touch(const std::string& relative) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // Only the file's existence matters; the single byte just creates it.
        std::ofstream(path) << "x";
        return path.string();
    }
    // Normalized because the tests compare the folders returned by program_folders as exact
    // strings against these.
    std::string at(const std::string& relative) const { return (root_ / relative).lexically_normal().string(); }

    fs::path root_;
};

TEST_F(ProgramFoldersTest, DataFolderIsTheFirstPlaceHoldingAnyDataFile) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // made under the root
        const char* overrideFolder;      // under the root, or null
        const char* expected;            // the folder, under the root
        bool found;
        // Counts the entries in lookup.tried. Places are tried in order: the override if given,
        // then the executable's folder, then its share/veltrano sibling. The search stops at the
        // first place holding a data file; readme and other don't count. When no place has one,
        // folder falls back to the executable's folder and found is false, as the nowhere case
        // shows.
        size_t placesTried;
    };
    const Case cases[] = {
        {"build tree", {"run/shaders.cfg", "run/music.mp3"}, nullptr, "run", true, 1},
        {"install", {"usr/bin/other", "usr/share/veltrano/shaders.cfg"}, nullptr, "usr/share/veltrano", true, 2},
        {"one file is enough", {"usr/share/veltrano/GFX/GFX.DAT"}, nullptr, "usr/share/veltrano", true, 2},
        {"beside wins over share", {"usr/bin/music.mp3", "usr/share/veltrano/shaders.cfg"}, nullptr, "usr/bin", true, 1},
        {"override first", {"data/shaders.cfg", "usr/bin/shaders.cfg"}, "data", "data", true, 1},
        {"override without data", {"data/readme", "usr/share/veltrano/shaders.cfg"}, "data", "usr/share/veltrano", true, 3},
        {"nowhere", {"usr/bin/other"}, "missing", "usr/bin", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so files left by an earlier case can't satisfy a later lookup; touch
        // recreates the folders it needs.
        fs::remove_all(root_);
        for (const std::string& file : c.files) touch(file);
        // Only the build tree case runs from run/. Every other case puts the executable in
        // usr/bin, so usr/share/veltrano is its install sibling.
        const std::string executable = c.expected == std::string("run") ? at("run/veltrano") : at("usr/bin/veltrano");
        const std::string overrideFolder = c.overrideFolder ? at(c.overrideFolder) : "";
        const program_folders::DataLookup lookup =
            program_folders::findDataFolder(c.overrideFolder ? overrideFolder.c_str() : nullptr, executable);
        EXPECT_EQ(lookup.folder, at(c.expected));
        EXPECT_EQ(lookup.found, c.found);
        EXPECT_EQ(lookup.tried.size(), c.placesTried);
    }
}

TEST_F(ProgramFoldersTest, NothingFoundNamesEveryPlaceInOrder) {
    const program_folders::DataLookup lookup = program_folders::findDataFolder(at("over").c_str(), at("p/bin/veltrano"));
    // Every place appears in tried even though none of them exists on disk.
    EXPECT_EQ(lookup.tried, (std::vector<std::string>{at("over"), at("p/bin"), at("p/share/veltrano")}));
}

TEST_F(ProgramFoldersTest, RelativeOverrideIsTakenFromTheCurrentFolder) {
    touch("data/shaders.cfg");
    const fs::path before = fs::current_path();
    // The current folder is process-wide, so it is set only around the one call and restored
    // before the checks.
    fs::current_path(root_);
    const program_folders::DataLookup lookup = program_folders::findDataFolder("data", at("usr/bin/veltrano"));
    fs::current_path(before);
    EXPECT_TRUE(lookup.found);
    EXPECT_EQ(lookup.folder, at("data"));
}

TEST_F(ProgramFoldersTest, LogsStayInTheBuildTreeAndGoToTheStateFolderElsewhere) {
    // This marker beside the executable is what makes build/run count as a build tree; usr/bin has
    // none.
    touch(std::string("build/run/") + program_folders::kBuildTreeMarker);
    const std::string state = at("state"), home = at("home");
    struct Case {
        const char* name;
        std::string executable;
        const char* xdgStateHome;
        const char* home;
        std::string expected;
    };
    // Installed programs log to XDG_STATE_HOME/veltrano, or to HOME/.local/state/veltrano when
    // XDG_STATE_HOME is unset or relative. Each expected folder must exist afterwards, so
    // chooseLogFolder has to create it.
    const Case cases[] = {
        {"build tree", at("build/run/veltrano"), state.c_str(), home.c_str(), at("build/run")},
        {"installed", at("usr/bin/veltrano"), state.c_str(), home.c_str(), at("state/veltrano")},
        {"no XDG_STATE_HOME", at("usr/bin/veltrano"), nullptr, home.c_str(), at("home/.local/state/veltrano")},
        {"relative XDG_STATE_HOME counts as unset", at("usr/bin/veltrano"), "state", home.c_str(),
         at("home/.local/state/veltrano")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const program_folders::LogPlace place = program_folders::chooseLogFolder(c.executable, c.xdgStateHome, c.home);
        EXPECT_EQ(place.folder, c.expected);
        EXPECT_TRUE(place.problem.empty()) << place.problem;
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(ProgramFoldersTest, UnusableStateFolderSaysWhere) {
    const std::string file = touch("a-file");
    // The state folder would lie under a regular file, so it cannot be created. The problem text
    // must name the full folder that was attempted.
    const program_folders::LogPlace blocked =
        program_folders::chooseLogFolder(at("usr/bin/veltrano"), (file + "/state").c_str(), nullptr);
    EXPECT_TRUE(blocked.folder.empty());
    EXPECT_NE(blocked.problem.find(file + "/state/veltrano"), std::string::npos) << blocked.problem;

    // With neither XDG_STATE_HOME nor HOME there is nowhere to fall back to: folder stays empty
    // and a problem is reported.
    const program_folders::LogPlace homeless = program_folders::chooseLogFolder(at("usr/bin/veltrano"), nullptr, nullptr);
    EXPECT_TRUE(homeless.folder.empty());
    EXPECT_FALSE(homeless.problem.empty());
}

}  // namespace
