// The soundtrack's frames walked without decoding: the show's own
// music.mp3 is whole, and each way of damaging it gets its own verdict.
#include "assets/mp3_frames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> soundtrack() {
    std::ifstream in("music.mp3", std::ios::binary);  // tests run in the run folder
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Mp3FramesTest, TheShowsSoundtrackIsWholeAndLastsTheShow) {
    const std::vector<uint8_t> bytes = soundtrack();
    ASSERT_GT(bytes.size(), 1000000u);
    const mp3::StreamCheck check = mp3::checkStream(bytes.data(), bytes.size());
    EXPECT_TRUE(check.ok()) << check.problem;
    EXPECT_EQ(check.sampleRate, 44100);
    EXPECT_NEAR(check.seconds, 203, 3);
}

TEST(Mp3FramesTest, EachDamageIsToldInItsOwnWords) {
    const std::vector<uint8_t> whole = soundtrack();
    ASSERT_GT(whole.size(), 1000000u);
    std::vector<uint8_t> junkInside = whole;
    for (size_t i = 500000; i < 520000; ++i) junkInside[i] = uint8_t(i * 7919 >> 3);
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* verdict;
    } cases[] = {
        {"junk in the middle", junkInside, "damaged at 0:2"},
        {"a PNG", png, "not an MP3 file"},
        {"empty", {}, "not an MP3 file"},
    };
    for (const Case& c : cases) {
        const mp3::StreamCheck check = mp3::checkStream(c.bytes.data(), c.bytes.size());
        EXPECT_NE(check.problem.find(c.verdict), std::string::npos) << c.what << ": '" << check.problem << "'";
    }
}

// Cut anywhere in a stretch longer than a frame (192 kbit/s at 44.1 kHz:
// 626 or 627 bytes), the file is cut short: inside a frame, that frame
// lacks bytes; between two, the Info header counts frames that are missing.
TEST(Mp3FramesTest, ACutAnywhereIsCutShort) {
    const std::vector<uint8_t> whole = soundtrack();
    ASSERT_GT(whole.size(), 1000000u);
    int betweenFrames = 0;
    for (size_t cut = 300000; cut < 300700; ++cut) {
        const mp3::StreamCheck check = mp3::checkStream(whole.data(), cut);
        const bool inside = check.problem.rfind("cut short: its last frame", 0) == 0;
        const bool between = check.problem.find("frames its header promises") != std::string::npos;
        ASSERT_TRUE(inside || between) << cut << ": '" << check.problem << "'";
        betweenFrames += between;
    }
    EXPECT_GE(betweenFrames, 1);
    EXPECT_LE(betweenFrames, 2);
}

}  // namespace
