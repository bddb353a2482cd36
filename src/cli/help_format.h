// How every program's --help reads (and so its manual page, which help2man
// writes from it): an option shows its value as a word a reader knows -- the
// name the program gave it, its choices as "a|b|c", N for a whole number, or
// the option's own name -- never the parser's type notes; a default, and an
// option that needs or excludes another, are said in the description's
// words; a program whose options make several forms prints one usage line
// each. Depends on CLI11.
#pragma once
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cli {

// The usage lines of a program whose options make several forms, each a
// whole command ("veltrano-render --time TIME --out FILE.png"): printed as
// "Usage: FORM" and "  or:  FORM", as GNU programs print theirs.
void setUsageForms(CLI::App& app, std::vector<std::string> forms);

// Gives app and its subcommands this help format, keeping usage forms set
// before; cli::parse calls it.
void useHelpFormat(CLI::App& app);

}  // namespace cli
