/*
 * Tests TextFile, which holds a whole file in memory with a cursor: opening paths written with
 * backslashes, reads that stop at the end, seeks clamped to the file, and empty, missing and
 * oversized files. Each test writes its files into a temporary folder of its own and removes it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/text_file.h"

namespace {
namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs in parallel from sharing a folder, and the GFX subfolder is
        // there for the backslash test.
        dir_ = fs::temp_directory_path() / ("veltrano_text_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "GFX");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& relative, const std::string& bytes) {
        const fs::path path = dir_ / relative;
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before TextFile opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(TextFileTest, BackslashNamesOpenTheSlashPath) {
    write("GFX/GFX.DAT", "volume");
    // The path is written with backslashes, yet path() reports and opens the slash form.
    TextFile file((dir_.string() + "\\GFX\\GFX.DAT").c_str());
    EXPECT_EQ(file.path(), (dir_ / "GFX/GFX.DAT").string());
    ASSERT_EQ(file.length(), 6);
    char bytes[6];
    EXPECT_EQ(file.read(bytes, 6), 6);
    EXPECT_EQ(std::string(bytes, 6), "volume");
}

// Ten bytes: after 4 are read, asking for 16 gives only the 6 that are left; once at the end, a
// read gives -1 rather than 0.
TEST_F(TextFileTest, ReadsStopAtTheEndThenReturnMinusOne) {
    TextFile file(write("a.bin", "0123456789").c_str());
    char bytes[16] = {};
    EXPECT_EQ(file.read(bytes, 4), 4);
    EXPECT_EQ(file.read(bytes, 16), 6);
    EXPECT_EQ(std::string(bytes, 6), "456789");
    EXPECT_EQ(file.read(bytes, 1), -1);
    EXPECT_EQ(file.seek(8), 8);
    EXPECT_EQ(file.read(bytes, -3), 0) << "a negative count copies nothing";
    EXPECT_EQ(file.position(), 8);
}

TEST_F(TextFileTest, SeekClampsToTheFile) {
    TextFile file(write("a.bin", "0123456789").c_str());
    // Seeking below 0 gives 0 and seeking past the end gives the length, 10, where a read then
    // gives -1.
    EXPECT_EQ(file.seek(-5), 0);
    EXPECT_EQ(file.seek(20), 10);
    char byte;
    EXPECT_EQ(file.read(&byte, 1), -1);
}

TEST_F(TextFileTest, EmptyMissingAndOversizedFilesReadNothing) {
    // An empty file has non-null data but length 0, which tells it apart from a missing file,
    // whose data is null.
    TextFile empty(write("empty.bin", "").c_str());
    EXPECT_NE(empty.data(), nullptr);
    EXPECT_EQ(empty.length(), 0);
    char byte;
    EXPECT_EQ(empty.read(&byte, 1), -1);

    TextFile missing((dir_ / "nothing.bin").string().c_str());
    EXPECT_EQ(missing.data(), nullptr);
    EXPECT_EQ(missing.length(), 0);
    EXPECT_EQ(missing.read(&byte, 1), -1);

    // With 4 passed, the 5-byte file is treated as oversized and kept as no data at all.
    TextFile oversized(write("big.bin", "12345").c_str(), 4);
    EXPECT_EQ(oversized.data(), nullptr);
    EXPECT_EQ(oversized.read(&byte, 1), -1);
}

}  // namespace
