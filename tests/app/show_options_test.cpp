// The show's command line, argument lists in and options or exit out.
#include <gtest/gtest.h>

#include <utility>

#include "app/show_options.h"
#include "timeline/time_notation.h"

namespace {

// Tests the show's command-line parser: parseCommandLine fills a ShowOptions and returns a
// cli::Outcome whose kind says whether to run, print and exit, refuse with a usage error, or fail.
// Accepted command lines are compared field by field against defaults changed only where the case
// says. Refused ones must give a single line that names the bad argument or states the limit in
// plain numbers. The scene list and the m:ss.mmm time notation that the messages use are checked
// last. RunCase pairs an argument list with the options it should give.
struct RunCase {
    std::vector<std::string> arguments;
    ShowOptions expected;
};

// Builds an expected ShowOptions by applying a captureless lambda to default options, so each case
// spells out only its changes; for example, --window 640x480 gives windowed, 640 and 480, with
// every other field left at its default.
ShowOptions with(void (*change)(ShowOptions&)) {
    ShowOptions options;
    change(options);
    return options;
}

TEST(ShowOptionsTest, AcceptedCommandLinesGiveTheirOptions) {
    // --fullscreen, --vsync off and --render-size native all leave the defaults. A time may be
    // milliseconds, m:ss with optional fractions ("1:05.5" is 65 * 1000 + 500 = 65500) or a scene
    // name taken as that scene's start: clouds 40000, bubbles 98000, end-card 189000.
    const RunCase cases[] = {
        {{}, ShowOptions{}},
        {{"--fullscreen"}, ShowOptions{}},
        {{"--window"}, with([](ShowOptions& o) { o.windowed = true; })},
        {{"--window", "640x480"}, with([](ShowOptions& o) { o.windowed = true, o.windowWidth = 640, o.windowHeight = 480; })},
        {{"--window", "--loop"}, with([](ShowOptions& o) { o.windowed = true, o.loop = true; })},
        {{"--window=1x1"}, with([](ShowOptions& o) { o.windowed = true, o.windowWidth = 1, o.windowHeight = 1; })},
        {{"--display", "1"}, with([](ShowOptions& o) { o.display = 1; })},
        {{"--vsync", "on", "--msaa", "4"}, with([](ShowOptions& o) { o.vsync = true, o.msaa = 4; })},
        {{"--vsync", "off"}, ShowOptions{}},
        {{"--start", "65250"}, with([](ShowOptions& o) { o.start = 65250; })},
        {{"--start", "1:05.250"}, with([](ShowOptions& o) { o.start = 65250; })},
        {{"--start", "1:05.5"}, with([](ShowOptions& o) { o.start = 65500; })},
        {{"--start", "0:37"}, with([](ShowOptions& o) { o.start = 37000; })},
        {{"--start", "3:23.000"}, with([](ShowOptions& o) { o.start = 203000; })},
        {{"--start", "bubbles"}, with([](ShowOptions& o) { o.start = 98000; })},
        {{"--start", "end-card", "--no-music", "--verbose"},
         with([](ShowOptions& o) { o.start = 189000, o.music = false, o.verbose = true; })},
        {{"--render-size", "800x600", "--msaa", "4"},
         with([](ShowOptions& o) { o.renderWidth = 800, o.renderHeight = 600, o.msaa = 4; })},
        {{"--render-size", "native"}, ShowOptions{}},
        {{"--start", "clouds", "--stop", "0:50", "--loop"},
         with([](ShowOptions& o) { o.start = 40000, o.stop = 50000, o.loop = true; })},
        {{"--stop", "bump-tunnel"}, with([](ShowOptions& o) { o.stop = 50000; })},
        {{"--benchmark", "--report", "r.json", "--plot", "p.SVG"},
         with([](ShowOptions& o) { o.benchmark = true, o.report = "r.json", o.plot = "p.SVG"; })},
    };
    // Each field gets its own check, so a mismatch names the field and the argument list that
    // caused it.
    for (const RunCase& c : cases) {
        ShowOptions o;
        const cli::Outcome outcome = parseCommandLine(c.arguments, &o);
        const std::string shown = ::testing::PrintToString(c.arguments);
        // ASSERT ends the whole test at the first refused case; the parser's own text explains why
        // it refused.
        ASSERT_TRUE(outcome.run()) << shown << ": " << outcome.text;
        EXPECT_EQ(o.windowed, c.expected.windowed) << shown;
        EXPECT_EQ(o.windowWidth, c.expected.windowWidth) << shown;
        EXPECT_EQ(o.windowHeight, c.expected.windowHeight) << shown;
        EXPECT_EQ(o.display, c.expected.display) << shown;
        EXPECT_EQ(o.vsync, c.expected.vsync) << shown;
        EXPECT_EQ(o.msaa, c.expected.msaa) << shown;
        EXPECT_EQ(o.start, c.expected.start) << shown;
        EXPECT_EQ(o.loop, c.expected.loop) << shown;
        EXPECT_EQ(o.music, c.expected.music) << shown;
        EXPECT_EQ(o.verbose, c.expected.verbose) << shown;
        EXPECT_EQ(o.renderWidth, c.expected.renderWidth) << shown;
        EXPECT_EQ(o.renderHeight, c.expected.renderHeight) << shown;
        EXPECT_EQ(o.stop, c.expected.stop) << shown;
        EXPECT_EQ(o.benchmark, c.expected.benchmark) << shown;
        EXPECT_EQ(o.report, c.expected.report) << shown;
        EXPECT_EQ(o.plot, c.expected.plot) << shown;
    }
}

// The show ends at 203000 (3:23.000), so 203001 and 3:24 are past the end. A --stop that falls at
// or before --start is refused, and the message echoes both in m:ss.mmm. --report and --plot need
// --benchmark, each has its own allowed extensions, and --benchmark refuses --loop.
TEST(ShowOptionsTest, BadCommandLinesAreOneLineNamingTheArgumentInPlainNumbers) {
    const struct {
        std::vector<std::string> arguments;
        const char* mentions;
    } cases[] = {
        {{"--window", "0x0"}, "--window"},
        {{"--window", "640"}, "--window"},
        {{"--window", "640x480x3"}, "--window"},
        {{"--window", "100000x100000"}, "the width must be 1 to 16384 and the height 1 to 16384"},
        {{"--window", "--fullscreen"}, "--fullscreen"},
        {{"--start", "999:00"}, "past the end"},
        {{"--start", "203001"}, "past the end"},
        {{"--start", "1:60"}, "--start"},
        {{"--start", "nosuchscene"}, "nosuchscene"},
        {{"--start", "old-film-begin"}, "old-film-begin"},  // a bracket, not a scene
        {{"--start"}, "--start"},
        {{"--start", "--loop"}, "--start needs a value, not the option --loop"},
        {{"--msaa", "3"}, "--msaa"},
        {{"--vsync", "maybe"}, "--vsync"},
        {{"--display", "-1"}, "--display: -1 is too small (at least 0)"},
        {{"--display", "one"}, "--display"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"extra"}, "extra"},
        {{"--render-size", "0x600"}, "--render-size"},
        {{"--render-size", "big"}, "--render-size"},
        {{"--render-size", "20000x600"}, "--render-size"},
        {{"--stop", "3:24"}, "past the end"},
        {{"--stop", "soon"}, "--stop"},
        {{"--start", "0:50", "--stop", "clouds"}, "--stop 0:40.000 is not after --start 0:50.000"},
        {{"--start", "0:50", "--stop", "0:50"}, "--stop"},
        {{"--report", "r.json"}, "--benchmark"},
        {{"--plot", "p.png"}, "--benchmark"},
        {{"--benchmark", "--plot", "p.jpg"}, "--plot"},
        {{"--benchmark", "--report", "r.txt"}, "--report"},
        {{"--benchmark", "--loop"}, "--loop"},
    };
    // Each refusal must be a usage error whose text contains the case's expected words.
    for (const auto& c : cases) {
        ShowOptions options;
        const cli::Outcome outcome = parseCommandLine(c.arguments, &options);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.kind, cli::Outcome::kUsageError) << shown;
        EXPECT_NE(outcome.text.find(c.mentions), std::string::npos) << shown << ":\n" << outcome.text;
        // A newline anywhere in the text would make the message more than one line.
        EXPECT_EQ(outcome.text.find('\n'), std::string::npos) << shown << ":\n" << outcome.text;
    }
}

// An output path inside a folder that does not exist is caught while parsing, as a failure rather
// than a usage error.
TEST(ShowOptionsTest, AReportOrPlotThatCannotBeWrittenIsAFailureNamingTheOption) {
    for (const auto& [option, name] : {std::pair{"--report", "out.json"}, std::pair{"--plot", "out.png"}}) {
        ShowOptions options;
        const cli::Outcome outcome =
            parseCommandLine({"--benchmark", option, std::string("no-such-folder/") + name}, &options);
        EXPECT_EQ(outcome.kind, cli::Outcome::kFailure) << option;
        // The message must begin with the option's name, not merely contain it.
        EXPECT_EQ(outcome.text.find(option), 0u) << outcome.text;
        EXPECT_NE(outcome.text.find("does not exist"), std::string::npos) << outcome.text;
    }
}

// The same options object is reused across all three calls; each must print non-empty text and
// exit rather than run.
TEST(ShowOptionsTest, HelpVersionAndSceneListPrintAndExit0) {
    ShowOptions options;
    for (const char* argument : {"--help", "--version", "--list-scenes"}) {
        const cli::Outcome outcome = parseCommandLine({argument}, &options);
        EXPECT_EQ(outcome.kind, cli::Outcome::kPrint) << argument;
        EXPECT_FALSE(outcome.text.empty()) << argument;
    }
    EXPECT_NE(parseCommandLine({"--help"}, &options).text.find("--window"), std::string::npos);
}

TEST(ShowOptionsTest, SceneListHasEveryScheduledSceneWithItsWindow) {
    const std::string list = sceneList();
    EXPECT_EQ(list.find("old-film"), std::string::npos) << "the brackets are not scenes";
    // Each line ends in a newline, so the count is the number of scheduled scenes; bracket names
    // such as old-film must not appear.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 27);
    // The name is padded to a fixed column, followed by the scene's start and end in
    // formatDemoTime notation.
    EXPECT_NE(list.find("title                    0:00.000   0:06.000\n"), std::string::npos) << list;
    EXPECT_NE(list.find("end-card                 3:09.000   3:20.000\n"), std::string::npos) << list;
}

// Minutes are unpadded and seconds always take two digits and three decimals; 65250 is 1 minute, 5
// seconds and 250 milliseconds.
TEST(ShowOptionsTest, DemoTimeNotation) {
    EXPECT_EQ(formatDemoTime(0), "0:00.000");
    EXPECT_EQ(formatDemoTime(65250), "1:05.250");
    EXPECT_EQ(formatDemoTime(203000), "3:23.000");
}

}  // namespace
