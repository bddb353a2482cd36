// Stop requests: what SIGINT (Ctrl-C) and SIGTERM do to a program, the same
// for every program of the project. A program either looks for the request
// between the steps of its work (frames, passes) and stops cleanly there,
// or it does not look, and the signal ends it at once. Either way the
// temporary files of outputs still being written are removed first (output
// files hold theirs here), a line on stderr says the program was
// interrupted, and the exit status is 128 + the signal: 130 for SIGINT, 143
// for SIGTERM.
//
// Everything here may be called from any thread. Depends on POSIX signals,
// the program's name (diagnostics.h) and the standard library.
#pragma once

namespace stop_request {

enum class Mode {
    // The program never looks: the first signal removes the temporary
    // files, says "interrupted" and ends the process at once.
    kAtOnce,
    // The program looks with requested() between steps, finishes or drops
    // what it has in hand, says how far it got and exits with exitStatus().
    // A second signal ends it at once, as kAtOnce does.
    kBetweenSteps,
};

// Installs the handlers; the line the handler prints starts with the
// program's name (diagnostics::setProgramName). Call it before anything
// else installs a handler: SDL then leaves both signals to us.
void install(Mode mode);

// True once SIGINT or SIGTERM arrived.
bool requested();
// The signal that asked, or 0.
int signalNumber();
// "SIGINT", "SIGTERM", or "" before any.
const char* signalName();
// 128 + the signal (130, 143); 0 before any.
int exitStatus();

// Temporary files removed when a signal ends the process at once. A path
// too long for the table, or beyond its 32 places, is simply not removed.
// holdPath returns a place for releasePath, or -1.
int holdPath(const char* path);
void releasePath(int place);

}  // namespace stop_request
