// How the programs' messages name things, shared by the command-line
// parse and the output checks so that both word a list alike. Pure;
// depends on the standard library.
#pragma once
#include <string>
#include <vector>

namespace cli {

// "a, b or c": names in a message.
std::string listed(const std::vector<std::string>& names);

}  // namespace cli
