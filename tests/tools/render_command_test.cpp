// veltrano-render's command line: every bad argument is refused with a line
// that names it, before anything is rendered; good ones give the frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render_options.h"
#include "support/scratch_folder.h"

namespace {

// Splits on whitespace the way a shell splits these unquoted arguments; an empty line gives no
// words, so the first bad case reaches the parser with no arguments at all.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Every refusal must be a usage error (not a failure or a print), must contain the case's
// fragment, and must fit on a single line.
TEST(RenderCommandTest, BadArgumentsAreUsageErrorsNamingTheProblem) {
    // Example: --from 7 --to 8 --fps 25 is refused because frames at 25 per second fall every 40
    // ms (0, 40, ...), and none of them lies in [7, 8). The twenty-digit time overflows a 64-bit
    // integer, yet it must still be reported as past the end rather than as unreadable.
    struct Case { const char* arguments; const char* named; } cases[] = {
        {"", "say what to render"},
        {"--time", "--time"},
        {"--time -5 --out x.png", "'-5' is neither a time"},
        {"--time abc --out x.png", "'abc' is neither a time"},
        {"--time 3:24 --out x.png", "past the end of the show"},
        {"--time 250000 --out x.png", "past the end of the show"},
        {"--time 99999999999999999999 --out x.png", "past the end of the show"},
        {"--time 10", "--out FILE.png is missing"},
        {"--time 10 --out x.jpg", "must end in .png"},
        {"--from 5 --to 1 --step 1 --out-dir d", "--from 5 must lie before --to 1"},
        {"--from 5 --to 5 --step 1 --out-dir d", "does not include --to"},
        {"--from 7 --to 8 --fps 25 --out-dir d", "no frame of 25 per second lies in [7, 8)"},
        {"--from 0 --to 999999999999 --step 1 --out-dir d", "past the end of the show"},
        {"--from 0 --to 10 --step 0 --out-dir d", "0 is too small"},
        {"--from 0 --to 10 --out-dir d", "--step MS or --fps N"},
        {"--from 0 --to 10 --step 5 --fps 25 --out-dir d", "not both"},
        {"--from --to 10 --step 5 --out-dir d", "--from needs a value, not the option --to"},
        {"--from 0 --to 10 --fps 0 --out-dir d", "0 is too small"},
        {"--from 0 --to 10 --step 5", "a range needs --out-dir"},
        {"--to 10 --step 5 --out-dir d", "a range needs --from"},
        {"--from 0 --to 10 --step 5 --out-dir d --out x.png", "--out is for one frame"},
        {"--time 10 --out x.png --step 3", "different forms"},
        {"--loading-screen --time 5 --out x.png", "different forms"},
        {"--frobnicate 1", "--frobnicate"},
    };
    for (const Case& c : cases) {
        RenderOptions options;
        // The parser fills the options through the pointer; the outcome carries only the kind and
        // the text.
        const cli::Outcome outcome = parseRenderCommand(split(c.arguments), &options);
        EXPECT_EQ(outcome.kind, cli::Outcome::kUsageError) << c.arguments;
        EXPECT_NE(outcome.text.find(c.named), std::string::npos) << c.arguments << " -> " << outcome.text;
        EXPECT_EQ(outcome.text.find('\n'), std::string::npos) << c.arguments;
    }
}

TEST(RenderCommandTest, HelpIsNotAnError) {
    RenderOptions options;
    // Help is reported as text to print, and that text lists the options, checked here through
    // --fps.
    const cli::Outcome outcome = parseRenderCommand({"--help"}, &options);
    EXPECT_EQ(outcome.kind, cli::Outcome::kPrint);
    EXPECT_NE(outcome.text.find("--fps"), std::string::npos);
}

// Times take the show's DemoTime notation, as veltrano --start does.
TEST(RenderCommandTest, TimesAreMillisecondsClockTimesOrSceneNames) {
    // first and last are the times of the first and last frame. 1:05.250 is 65 s plus 250 ms, the
    // same 65250 as the plain number. The range case resolves clouds to 40000 and 0:41 to 41000;
    // with a 500 ms step that gives frames at 40000 and 40500, because the end is excluded.
    struct Case { const char* arguments; int64_t first, last; } cases[] = {
        {"--time 65250 --out x.png", 65250, 65250},
        {"--time 1:05.250 --out x.png", 65250, 65250},
        {"--time bubbles --out x.png", 98000, 98000},
        {"--time bubbles+3000 --out x.png", 101000, 101000},  // the README's: the scene, not its fade from black
        {"--from clouds --to 0:41 --step 500 --out-dir d", 40000, 40500},
    };
    for (const Case& c : cases) {
        RenderOptions options;
        // Options are read only after the outcome says to go ahead.
        ASSERT_TRUE(parseRenderCommand(split(c.arguments), &options).run()) << c.arguments;
        EXPECT_EQ(options.frameTime(0), c.first) << c.arguments;
        EXPECT_EQ(options.frameTime(options.frameCount() - 1), c.last) << c.arguments;
    }
}

// A range is [from, to), as a video section is; --fps frames lie on the
// capture's grid (frame k at k * 1000 / fps ms), so both draw the same ones.
TEST(RenderCommandTest, RangesStepThroughTheirFramesInOrder) {
    // Worked numbers: a range ending at 165101 takes 165100 as a third frame, because 165100 <
    // 165101; one ending at 165100 stops after two. At 30 fps, frame k lies at k * 1000 / 30
    // rounded down (33, 66, 100), and the thirtieth frame is at 966. At 25 fps from 49920 to
    // 50100, k runs from 1248 to 1252, which is five frames from 49920 to 50080.
    struct Case { const char* arguments; int64_t count; std::vector<int64_t> first; int64_t last; } cases[] = {
        {"--from 164900 --to 165100 --step 100 --out-dir d", 2, {164900, 165000}, 165000},
        {"--from 164900 --to 165101 --step 100 --out-dir d", 3, {164900, 165000}, 165100},
        {"--from 0 --to 1000 --fps 30 --out-dir d", 30, {0, 33, 66, 100}, 966},
        {"--from 0 --to 203000 --step 1 --out-dir d", 203000, {0, 1}, 202999},
        {"--from 7 --to 41 --fps 25 --out-dir d", 1, {40}, 40},
        {"--from 49920 --to 50100 --fps 25 --out-dir d", 5, {49920, 49960}, 50080},
    };
    for (const Case& c : cases) {
        RenderOptions options;
        ASSERT_TRUE(parseRenderCommand(split(c.arguments), &options).run()) << c.arguments;
        ASSERT_EQ(options.mode, RenderOptions::kRange);
        EXPECT_EQ(options.frameCount(), c.count) << c.arguments;
        // Only the listed leading frames are compared, and then the last one.
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(options.frameTime(int64_t(i)), c.first[i]) << c.arguments;
        EXPECT_EQ(options.frameTime(c.count - 1), c.last) << c.arguments;
    }
}

// prepareRenderOutputs runs after a successful parse and checks where frames will go. A missing
// parent folder, an --out that is a folder and an --out-dir that is a file each give a failure,
// not a usage error, and the text names the problem.
TEST(RenderCommandTest, OutputsThatCannotBeWrittenFailBeforeRendering) {
    // A fresh folder of this process's own, so "new/frames" is really new.
    const std::filesystem::path dir = test::freshFolder("render-outputs");
    const std::string file = (dir / "a-file.png").string();
    // A real file, so that an --out-dir pointing at it is refused as a file.
    std::ofstream(file) << "x";
    // A folder whose name ends in .png passes the parser's suffix check and must then be caught as
    // a folder.
    std::filesystem::create_directories(dir / "folder.png");
    struct Case { std::string arguments; const char* named; } cases[] = {
        {"--time 5 --out " + (dir / "missing" / "x.png").string(), "does not exist"},
        {"--time 5 --out " + (dir / "folder.png").string(), "is a folder"},
        {"--from 0 --to 5 --step 5 --out-dir " + file, "is a file"},
    };
    for (const Case& c : cases) {
        RenderOptions options;
        ASSERT_TRUE(parseRenderCommand(split(c.arguments), &options).run()) << c.arguments;
        const cli::Outcome outcome = prepareRenderOutputs(options);
        EXPECT_EQ(outcome.kind, cli::Outcome::kFailure) << c.arguments;
        EXPECT_NE(outcome.text.find(c.named), std::string::npos) << c.arguments << " -> " << outcome.text;
    }
    RenderOptions fresh;
    const std::string folder = (dir / "new" / "frames").string();
    ASSERT_TRUE(parseRenderCommand(split("--from 0 --to 5 --step 5 --out-dir " + folder), &fresh).run());
    // Neither new nor new/frames exists yet, so success here means the folder was made along with
    // its parent.
    EXPECT_TRUE(prepareRenderOutputs(fresh).run());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove_all(dir);
}

}  // namespace
