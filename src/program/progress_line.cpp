/*
 * Implements ProgressLine: update prints at most once per interval, finish always prints, and
 * print derives rate, percent and time left from the steady clock since construction.
 */
#include "program/progress_line.h"

#include <unistd.h>

#include "program/diagnostics.h"

namespace {

// Four lines a second on a terminal, one every ten seconds in a log.
constexpr double kTerminalInterval = 0.25, kLogInterval = 10;  // seconds between updates

}  // namespace

ProgressLine::ProgressLine(int64_t total, const char* noun, std::FILE* out)
    : total_(total), noun_(noun), out_(out), terminal_(isatty(fileno(out))) {}

void ProgressLine::update(int64_t done, const std::string& detail) {
    const Clock::time_point now = Clock::now();
    const double since = std::chrono::duration<double>(now - lastPrint_).count();
    // lastPrint_ starts at start_, so nothing is printed before the first interval has passed.
    if (since < (terminal_ ? kTerminalInterval : kLogInterval)) return;
    lastPrint_ = now;
    print(done, detail, false);
}

void ProgressLine::finish(int64_t done) { print(done, "", true); }

void ProgressLine::print(int64_t done, const std::string& detail, bool last) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate = elapsed > 0 ? double(done) / elapsed : 0;
    // For example 50 of 200 frames after 10 s gives 5 frames/s and 150 / 5 = 30 s left, shown as
    // 0:30.
    const double left = rate > 0 ? double(total_ - done) / rate : 0;
    // A total of zero shows as 100 %.
    const double percent = total_ > 0 ? 100.0 * double(done) / double(total_) : 100;
    // Carriage return and erase-line rewrite one terminal line; only logs end each update with a
    // newline.
    const char* const clear = terminal_ ? "\r\033[K" : "";
    const char* const program = diagnostics::programName();  // a line like every other the program writes
    if (last) {
        std::fprintf(out_, "%s%s: %s %lld of %lld (%.1f %%) in %.1f s, %.2f %ss/s\n", clear, program, noun_,
                     static_cast<long long>(done), static_cast<long long>(total_), percent, elapsed, rate, noun_);
    } else {
        std::fprintf(out_, "%s%s: %s %lld of %lld (%.1f %%)%s%s  %.2f %ss/s  %d:%02d left%s", clear, program, noun_,
                     static_cast<long long>(done), static_cast<long long>(total_), percent, detail.empty() ? "" : "  ",
                     detail.c_str(), rate, noun_, int(left) / 60, int(left) % 60, terminal_ ? "" : "\n");
    }
    std::fflush(out_);
}
