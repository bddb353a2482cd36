// Diagnostics: the one way every program writes a message on stderr. Each
// line starts with the program's name ("veltrano-render: ..."), set once at
// the top of main, so a line from deep in the engine (a data file, the
// logs, the display) still says which program speaks when several run side
// by side or share a log. Depends on the standard library only.
#pragma once

namespace diagnostics {

// The name every line starts with; `name` must live as long as the process.
void setProgramName(const char* name);
// The name set, or before that the executable's own file name.
const char* programName();

// Writes "NAME: " followed by the formatted text and a newline on stderr,
// as one write, so that lines from two threads never mix.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace diagnostics
