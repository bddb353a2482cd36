// The command line: arguments in, options or a message naming the fault out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "capture_options.h"

namespace {

// Splits a line on whitespace into arguments, with no quoting. The empty line gives an empty list,
// which is how the fault case for "" reaches the message about the missing OUT.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> list;
    for (std::string word; in >> word;) list.push_back(word);
    return list;
}

// The options of a command line that must be accepted.
CaptureOptions accepted(const std::string& line) {
    CaptureOptions options;
    const cli::Outcome parsed = parseCaptureCommandLine(words(line), &options);
    // EXPECT, not ASSERT: the options are returned even after a refusal, so the case's later
    // checks also run, and this message shows the line with the parser's text.
    EXPECT_TRUE(parsed.run()) << line << ": " << parsed.text;
    return options;
}

// A bare .mp4 OUT gives 60 fps at 1920x1080, from 0 to 203000 ms, crf 18, with H.264 and AAC.
// 203000 ms is the show's end. --to 3:24 is 204000 ms, so it is refused as past the end.
TEST(CaptureOptionsTest, DefaultsAreAWholeShowYouTubeFile) {
    const CaptureOptions o = accepted("show.mp4");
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

// The extension is matched without regard to case, so a.MP4 counts as mp4. .mkv defaults to FFV1
// with FLAC and keeps FLAC under --codec h264. --png gives PNG frames with WAV. Odd sizes such as
// 321x241 and 333x251 pass with PNG and FFV1, while the fault cases show that an odd size with
// H.264 is refused as not even.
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
        const CaptureOptions options = accepted(c.line);
        EXPECT_EQ(options.video, c.video) << c.line;
        EXPECT_EQ(options.audio, c.audio) << c.line;
        // With --png, OUT is the folder of the frames, not a file with an extension, so the mp4
        // flag is left unchecked there.
        if (c.video != VideoCodec::Png) EXPECT_EQ(options.mp4, c.mp4) << c.line;
    }
}

// --from and --to take the show's DemoTime notation, as veltrano --start does.
TEST(CaptureOptionsTest, SectionsTakeMillisecondsClockTimesAndSceneNames) {
    // Times are in milliseconds. "0:50.5" is 50 s plus 500 ms, which makes 50500. The scene names
    // resolve to their start times: clouds is 40000 and bump-tunnel is 50000. With no --to,
    // end-card runs from 189000 to the show's end at 203000.
    struct Case {
        const char* line;
        int64_t from, to;
    } cases[] = {
        {"a.mp4 --from 40000 --to 50000", 40000, 50000},
        {"a.mp4 --from 0:40 --to 0:50.5", 40000, 50500},
        {"a.mp4 --from clouds --to bump-tunnel", 40000, 50000},
        {"a.mp4 --from end-card", 189000, 203000},
    };
    for (const Case& c : cases) {
        const CaptureOptions options = accepted(c.line);
        EXPECT_EQ(options.from, c.from) << c.line;
        EXPECT_EQ(options.to, c.to) << c.line;
    }
}

// A case only requires the named fragment to appear in the message, not its whole wording. For
// example, --segment 1/4 at 1 fps over 0 to 3000 ms has only 3 frames for 4 parts. A width of
// 99999999999, beyond any int, still gets the range message.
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
        {"out.mp4 --png", "with --png OUT is the folder of the frames, not a .mp4 file like 'out.mp4'"},
        {"a.mp4 --from --to 5000", "--from needs a value, not the option --to"},
        {"a.mp4 --size 321x240", "even"},
        {"a.mp4 --size 1920", "--size"},
        {"a.mp4 --size 1920x1080x3", "--size"},
        {"a.mp4 --size 200x150", "the width must be 320 to 3840 and the height 240 to 2160, not 200x150"},
        {"a.mp4 --size 4096x2160", "the width must be 320 to 3840 and the height 240 to 2160, not 4096x2160"},
        {"a.mp4 --size 99999999999x1", "the width must be 320 to 3840"},
        {"a.mp4 --fps 0", "--fps"},
        {"a.mp4 --fps sixty", "--fps"},
        {"a.mp4 --crf 52", "--crf"},
        {"a.mkv --crf 20", "--crf"},
        {"a.mp4 --preset quick", "--preset"},
        {"a.mp4 --from 5000 --to 5000", "--from"},
        {"a.mp4 --from -1", "--from"},
        {"a.mp4 --from nosuchscene", "nosuchscene"},
        {"a.mp4 --to 300000", "--to"},
        {"a.mp4 --to 3:24", "past the end"},
        {"a.mp4 --frobnicate", "--frobnicate"},
        {"a.mkv --segment 0/4", "between 1 and N"},
        {"a.mkv --segment 5/4", "between 1 and N"},
        {"a.mkv --segment x/y", "expected K/N"},
        {"a.mkv --segment 2/4x", "expected K/N"},
        {"a.mkv --segment 2", "expected K/N"},
        {"a.mp4 --segment 1/2", "Matroska"},
        {"a.mkv --segment 1/4 --fps 1 --from 0 --to 3000", "only 3 frames"},
        {"out.mkv a.mkv", "--join"},
        {"--join out.mkv", "segment files"},
        {"--join out.avi a.mkv", "unknown extension"},
        {"--join out.mkv a.mkv --fps 30", "--fps does not go with --join"},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        const cli::Outcome parsed = parseCaptureCommandLine(words(c.line), &options);
        // Every one of these must be a usage error, never kPrint. A run outcome means the line was
        // accepted.
        EXPECT_EQ(parsed.kind, cli::Outcome::kUsageError) << c.line;
        EXPECT_NE(parsed.text.find(c.named), std::string::npos) << c.line << ": " << parsed.text;
    }
}

// segment() is true only when --segment was given. A join whose OUT ends in .mp4 gets AAC sound.
// The segment files are kept in the order given, b before a, with no sorting.
TEST(CaptureOptionsTest, SegmentsAndJoinsTakeTheirPartsAndFiles) {
    const CaptureOptions segment = accepted("a.mkv --segment 3/4 --size 640x360");
    EXPECT_TRUE(segment.segment());
    EXPECT_EQ(segment.part, 3);
    EXPECT_EQ(segment.parts, 4);
    EXPECT_FALSE(accepted("a.mkv").segment());
    const CaptureOptions join = accepted("--join out.mp4 b.mkv a.mkv");
    EXPECT_TRUE(join.join);
    EXPECT_TRUE(join.mp4);
    EXPECT_EQ(join.audio, AudioCodec::Aac);
    EXPECT_EQ(join.segmentFiles, (std::vector<std::string>{"b.mkv", "a.mkv"}));
    EXPECT_FALSE(accepted("--join out.mkv a.mkv").mp4);
}

// --help gives a kPrint outcome whose text is the usage, which lists options such as --fps.
TEST(CaptureOptionsTest, HelpIsNotAnError) {
    CaptureOptions options;
    const cli::Outcome parsed = parseCaptureCommandLine(words("--help"), &options);
    EXPECT_EQ(parsed.kind, cli::Outcome::kPrint);
    EXPECT_NE(parsed.text.find("--fps"), std::string::npos);
}

}  // namespace
