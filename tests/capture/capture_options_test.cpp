// The command line: arguments in, options or a message naming the fault out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "capture_options.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> list;
    for (std::string word; in >> word;) list.push_back(word);
    return list;
}

TEST(CaptureOptionsTest, DefaultsAreAWholeShowYouTubeFile) {
    const ParsedCommandLine parsed = parseCaptureCommandLine(words("show.mp4"));
    ASSERT_EQ(parsed.outcome, ParsedCommandLine::Outcome::Run) << parsed.message;
    const CaptureOptions& o = parsed.options;
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.from, 0);
    EXPECT_EQ(o.to, 203000);
    EXPECT_EQ(o.crf, 18);
    EXPECT_TRUE(o.mp4);
    EXPECT_EQ(o.video, VideoCodec::H264);
    EXPECT_EQ(o.audio, AudioCodec::Aac);
}

TEST(CaptureOptionsTest, FormatsFollowTheExtensionAndCodec) {
    struct Case {
        const char* line;
        VideoCodec video;
        AudioCodec audio;
        bool mp4;
    } cases[] = {
        {"a.MP4 --crf 0", VideoCodec::H264, AudioCodec::Aac, true},
        {"a.mkv", VideoCodec::Ffv1, AudioCodec::Flac, false},
        {"a.mkv --codec h264 --size 1280x720 --fps 30", VideoCodec::H264, AudioCodec::Flac, false},
        {"frames --png --size 321x241 --fps 24", VideoCodec::Png, AudioCodec::Wav, true},
        {"a.mkv --codec ffv1 --size 333x251", VideoCodec::Ffv1, AudioCodec::Flac, false},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parseCaptureCommandLine(words(c.line));
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Outcome::Run) << c.line << ": " << parsed.message;
        EXPECT_EQ(parsed.options.video, c.video) << c.line;
        EXPECT_EQ(parsed.options.audio, c.audio) << c.line;
        if (c.video != VideoCodec::Png) EXPECT_EQ(parsed.options.mp4, c.mp4) << c.line;
    }
}

TEST(CaptureOptionsTest, FaultsGetAMessageNamingThem) {
    struct Case {
        const char* line;
        const char* named;
    } cases[] = {
        {"", "OUT"},
        {"a.avi", "unknown extension"},
        {"a", "unknown extension"},
        {"a.mp4 --codec ffv1", "--codec ffv1"},
        {"a.mkv --codec vp9", "--codec vp9"},
        {"dir --png --codec h264", "--codec h264"},
        {"a.mp4 --size 321x240", "even"},
        {"a.mp4 --size 1920", "--size"},
        {"a.mp4 --size 1920x1080x3", "--size"},
        {"a.mp4 --size 200x150", "between"},
        {"a.mp4 --size 4096x2160", "between"},
        {"a.mp4 --fps 0", "--fps"},
        {"a.mp4 --fps sixty", "--fps"},
        {"a.mp4 --crf 52", "--crf"},
        {"a.mkv --crf 20", "--crf"},
        {"a.mp4 --preset quick", "--preset"},
        {"a.mp4 --from 5000 --to 5000", "--from"},
        {"a.mp4 --from -1", "--from"},
        {"a.mp4 --to 300000", "--to"},
        {"a.mp4 --frobnicate", "--frobnicate"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parseCaptureCommandLine(words(c.line));
        EXPECT_EQ(parsed.outcome, ParsedCommandLine::Outcome::Error) << c.line;
        EXPECT_NE(parsed.message.find(c.named), std::string::npos) << c.line << ": " << parsed.message;
    }
}

TEST(CaptureOptionsTest, HelpIsNotAnError) {
    const ParsedCommandLine parsed = parseCaptureCommandLine(words("--help"));
    EXPECT_EQ(parsed.outcome, ParsedCommandLine::Outcome::Help);
    EXPECT_NE(parsed.message.find("--fps"), std::string::npos);
}

}  // namespace
