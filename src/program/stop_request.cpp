/*
 * Keeps a fixed table of temporary-file paths and the first signal caught, shared by all threads
 * and the handler. holdPath claims a free place by compare-exchange and publishes the path with a
 * release store, and the handler reads only published places with acquire loads. In kBetweenSteps
 * mode the first signal is only recorded for requested() and the calls beside it; a second one, or
 * any in kAtOnce mode, unlinks the held paths and exits with 128 plus the signal.
 */
#include "program/stop_request.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "program/diagnostics.h"

namespace stop_request {
namespace {

constexpr int kPlaces = 32;
constexpr size_t kPathBytes = 4096;

// A place is free (0), being filled (1) or holds a path (2); the handler
// reads only places that hold one.
struct HeldPath {
    // State 1 during the copy keeps the handler away from a half-written path.
    std::atomic<int> state{0};
    char path[kPathBytes];
};

HeldPath held[kPlaces];
std::atomic<int> caught{0};
Mode chosenMode = Mode::kAtOnce;

// Only async-signal-safe calls from here on: write, unlink, _exit.
void say(const char* text) {
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

const char* nameOf(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : ""; }

[[noreturn]] void endAtOnce(int signal) {
    for (HeldPath& place : held)
        if (place.state.load(std::memory_order_acquire) == 2) unlink(place.path);
    say("\n");
    say(diagnostics::programName());
    say(": interrupted by ");
    say(nameOf(signal));
    say("; stopped at once, no file is left half-written\n");
    // _exit skips atexit handlers and stdio buffers, which a signal handler must not run.
    _exit(128 + signal);
}

void onSignal(int signal) {
    int expected = 0;
    // Only the first signal is stored; any later one fails the exchange and ends the process at
    // once.
    const bool first = caught.compare_exchange_strong(expected, signal);
    if (chosenMode == Mode::kAtOnce || !first) endAtOnce(signal);
}

}  // namespace

void install(Mode mode) {
    chosenMode = mode;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool requested() { return caught.load() != 0; }
int signalNumber() { return caught.load(); }
const char* signalName() { return nameOf(caught.load()); }
int exitStatus() { return caught.load() ? 128 + caught.load() : 0; }

int holdPath(const char* path) {
    // The path and its null must fit, so a length of 4096 or more is refused.
    if (std::strlen(path) >= kPathBytes) return -1;
    for (int i = 0; i < kPlaces; ++i) {
        int expected = 0;
        if (!held[i].state.compare_exchange_strong(expected, 1)) continue;
        std::strcpy(held[i].path, path);
        held[i].state.store(2, std::memory_order_release);
        return i;
    }
    return -1;
}

void releasePath(int place) {
    // An out-of-range place such as -1 is ignored, so holdPath's result can be passed back
    // unchecked.
    if (place >= 0 && place < kPlaces) held[place].state.store(0, std::memory_order_release);
}

}  // namespace stop_request
