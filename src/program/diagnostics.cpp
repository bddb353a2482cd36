/*
 * Keeps the name that starts every stderr line and formats each message into one buffer, so that
 * it reaches stderr in a single fwrite.
 */
#include "program/diagnostics.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdarg>
#include <cstdio>
#include <string>

namespace diagnostics {
namespace {

const char* ownName = nullptr;

}  // namespace

void setProgramName(const char* name) { ownName = name; }

const char* programName() { return ownName != nullptr ? ownName : program_invocation_short_name; }

void print(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measuring;
    va_copy(measuring, arguments);
    // The length is measured on a copy, because a va_list can be read only once and the real pass
    // below still needs the original.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string line = std::string(programName()) + ": ";
    const size_t text = line.size();
    // The extra byte holds vsnprintf's terminating null, which is then overwritten with the
    // newline, so nothing past the text is written.
    line.resize(text + size_t(length > 0 ? length : 0) + 1);
    std::vsnprintf(line.data() + text, line.size() - text, format, arguments);
    va_end(arguments);
    line.back() = '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace diagnostics
