// Every program's --help through the shared help format: each kind of
// option shows its value as a word a reader knows and says its default and
// the options it needs or excludes in words; several usage forms print a
// line each.
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/help_format.h"

namespace {

// Help text comes from cli::parse's outcome for a '--help' argument list rather than from CLI11's
// printer.
std::string helpOf(CLI::App& app) { return cli::parse(app, {"--help"}).text; }

TEST(HelpFormatTest, OptionsShowReadersWordsNotParserNotes) {
    CLI::App app("A program.", "prog");
    int count = 3, size = 0;
    double scale = 1;
    std::string name, mode = "fast", out;
    bool quiet = false, loud = false;
    app.add_option("--count", count, "how many")->check(cli::wholeNumber(1, 9))->capture_default_str();
    app.add_option("--scale", scale, "how large");
    app.add_option("--name", name, "who");
    app.add_option("--mode", mode, "how")->check(CLI::IsMember({"fast", "slow"}))->capture_default_str();
    app.add_option("--size", size, "a size, the default when left out")->capture_default_str();
    app.add_option("--out", out, "where")->type_name("FILE.png");
    CLI::Option* quietFlag = app.add_flag("--quiet", quiet, "say less");
    app.add_flag("--loud", loud, "say more")->excludes(quietFlag);
    app.add_option("--report", out, "with --quiet: a report")->needs(quietFlag);
    app.add_option("--log", out, "a log")->needs(quietFlag);
    app.add_option("IN", name, "the input")->required();
    const std::string help = helpOf(app);
    // The expected fragments show that an int reads N, a double NUMBER and a string its option's
    // name, unless type_name is set; a default appears only where capture_default_str was used;
    // and help text that already names its default or its needed option gets no note added.
    struct Line { const char* shows; } lines[] = {
        {"--count N "},          {"how many (default 3)"}, {"--scale NUMBER "}, {"--name NAME "},
        {"--mode fast|slow "},   {"how (default fast)"},   {"a size, the default when left out\n"},
        {"--out FILE.png "},     {"say more (not with --quiet)"},
        {"with --quiet: a report\n"}, {"a log (with --quiet)"},
        {"  IN "},
    };
    for (const Line& line : lines) EXPECT_NE(help.find(line.shows), std::string::npos) << line.shows << "\n" << help;
    // None of CLI11's own annotations, type words or uppercased flag names may leak into the text.
    for (const char* note : {"TEXT", "INT", "FLOAT", "Excludes", "Needs", "REQUIRED", ":[", ":{", "=3", "=fast", "QUIET", "HELP"})
        EXPECT_EQ(help.find(note), std::string::npos) << note << "\n" << help;
}

TEST(HelpFormatTest, UsageFormsPrintALineEachAndReachSubcommands) {
    CLI::App app("Draws.", "draw");
    cli::setUsageForms(app, {"draw --one FILE", "draw --many DIR"});
    std::string file;
    app.add_option("--one", file, "one");
    app.add_option("--many", file, "many");
    // The first form follows 'Usage:', and each later form gets its own '  or:  ' line.
    EXPECT_NE(helpOf(app).find("Usage: draw --one FILE\n  or:  draw --many DIR\n"), std::string::npos) << helpOf(app);

    CLI::App tool("A tool.", "tool");
    CLI::App* encode = tool.add_subcommand("encode", "encodes");
    encode->add_option("--level", file, "how hard")->check(CLI::IsMember({"low", "high"}));
    // Help asked for after a subcommand must use the same format, with IsMember choices joined by
    // '|'.
    const cli::Outcome outcome = cli::parse(tool, {"encode", "--help"});
    EXPECT_NE(outcome.text.find("--level low|high"), std::string::npos) << outcome.text;
}

}  // namespace
