/*
 * Joins names for messages: ", " between them and " or " before the last.
 */
#include "cli/wording.h"

namespace cli {

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

}  // namespace cli
