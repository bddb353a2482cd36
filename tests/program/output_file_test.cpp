// Output files: a committed file has every byte under its name, anything
// else leaves the target as it was and no temporary file behind -- a write
// error included, made real by a file size limit.
#include "program/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
protected:
    const test::ScratchFolder scratch_{"output_file"};
    const fs::path& dir_ = scratch_.path();

    std::string at(const char* name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in the folder: a temporary file left behind shows here.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

};

TEST_F(OutputFileTest, CommitPutsEveryByteUnderTheNameAndReplacesAnOlderFile) {
    std::ofstream(at("out.bin")) << "old";
    OutputFile file(at("out.bin"));
    std::string error;
    ASSERT_TRUE(file.create(&error)) << error;
    file.write("new ", 4);
    EXPECT_EQ(contents(at("out.bin")), "old") << "the target changes only on commit";
    EXPECT_EQ(names().size(), 2u) << "the temporary file sits beside the target";
    file.write("bytes", 5);
    ASSERT_TRUE(file.commit(&error)) << error;
    EXPECT_EQ(contents(at("out.bin")), "new bytes");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

TEST_F(OutputFileTest, WithoutCommitTheTargetStaysAsItWasAndNothingIsLeft) {
    std::ofstream(at("kept.bin")) << "old";
    {
        OutputFile file(at("kept.bin"));
        ASSERT_TRUE(file.create(nullptr));
        file.write("half", 4);
    }
    {
        OutputFile discarded(at("new.bin"));
        ASSERT_TRUE(discarded.create(nullptr));
        discarded.discard();
    }
    EXPECT_EQ(contents(at("kept.bin")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"kept.bin"});
}

// A write error (here the file size limit, as a full disk would) fails the
// commit with the reason; the target stays as it was.
TEST_F(OutputFileTest, AWriteErrorFailsTheCommitAndLeavesNothing) {
    std::ofstream(at("big.bin")) << "old";
    const std::vector<char> bytes(1 << 20, 'x');
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 64 << 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string error;
    const bool written = writeWholeFile(at("big.bin"), bytes.data(), bytes.size(), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + at("big.bin") + ": File too large; nothing was written");
    EXPECT_EQ(contents(at("big.bin")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"big.bin"});
}

TEST_F(OutputFileTest, LinksAreFollowedDevicesWrittenDirectlyFoldersRefused) {
    std::ofstream(at("real.bin")) << "old";
    fs::create_symlink("real.bin", at("link.bin"));
    std::string error;
    ASSERT_TRUE(writeWholeFile(at("link.bin"), "via link", 8, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(at("link.bin")));
    EXPECT_EQ(contents(at("real.bin")), "via link");

    ASSERT_TRUE(writeWholeFile("/dev/null", "gone", 4, &error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    fs::create_symlink("/dev/full", at("full.bin"));
    EXPECT_FALSE(writeWholeFile(at("full.bin"), "x", 1, &error));
    EXPECT_NE(error.find("No space left on device; nothing was written"), std::string::npos) << error;

    fs::create_directory(at("folder"));
    EXPECT_FALSE(writeWholeFile(at("folder"), "x", 1, &error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_FALSE(writeWholeFile(at("missing/x.bin"), "x", 1, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "full.bin", "link.bin", "real.bin"}));
}

// A writer killed outright (SIGKILL) leaves its hidden temporary file: the
// check before the same target is written again removes it. One whose
// writer still runs, and those of other targets, stay.
TEST_F(OutputFileTest, TemporaryFilesOfAKilledWriterGoWhenTheSameTargetIsCheckedAgain) {
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string killed = ".out.bin." + std::to_string(gone) + "-0.partial";
    const std::string running = ".out.bin." + std::to_string(getppid()) + "-3.partial";
    const std::string other = ".other.bin." + std::to_string(gone) + "-1.partial";
    for (const std::string& name : {killed, running, other}) std::ofstream(dir_ / name) << "half";
    EXPECT_EQ(staleTemporaryTarget(killed), "out.bin");
    EXPECT_EQ(staleTemporaryTarget(running), "");
    EXPECT_EQ(staleTemporaryTarget("out.bin"), "");
    EXPECT_EQ(writeProblem(at("out.bin")), "");
    EXPECT_EQ(names(), (std::vector<std::string>{other, running}));
}

}  // namespace
