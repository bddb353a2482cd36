/*
 * Reports a capture's progress. update throttles itself by wall-clock time, printing at most every
 * 0.25 s on a terminal and every 10 s otherwise, while finish always prints the totals once. print
 * derives the rate, percent and time left from the time elapsed since construction; on a terminal
 * each line returns to the start and clears itself first, so it is rewritten in place.
 */
#include "progress_line.h"

#include <unistd.h>

namespace {

constexpr double kTerminalInterval = 0.25, kLogInterval = 10;  // seconds between updates

}  // namespace

ProgressLine::ProgressLine(int64_t total, std::FILE* out)
    : total_(total), out_(out), terminal_(isatty(fileno(out))) {}

void ProgressLine::update(int64_t done, int64_t demoTime) {
    const Clock::time_point now = Clock::now();
    const double since = std::chrono::duration<double>(now - lastPrint_).count();
    // lastPrint_ starts at construction, so the first line appears only after one whole interval.
    if (since < (terminal_ ? kTerminalInterval : kLogInterval)) return;
    lastPrint_ = now;
    print(done, demoTime, false);
}

void ProgressLine::finish(int64_t done) { print(done, -1, true); }

void ProgressLine::print(int64_t done, int64_t demoTime, bool last) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const double fps = elapsed > 0 ? double(done) / elapsed : 0;
    // Time left assumes the average rate so far holds: 300 of 1200 frames in 10 s is 30 frames/s,
    // so 900 frames left take 30 s, printed as 0:30.
    const double left = fps > 0 ? double(total_ - done) / fps : 0;
    const double percent = total_ > 0 ? 100.0 * double(done) / double(total_) : 100;
    if (last) {
        std::fprintf(out_, "%sframe %lld of %lld (%.1f %%) in %.1f s, %.2f frames/s\n", terminal_ ? "\r\033[K" : "",
                     static_cast<long long>(done), static_cast<long long>(total_), percent, elapsed, fps);
    } else {
        std::fprintf(out_, "%sframe %lld of %lld (%.1f %%)  DemoTime %lld ms  %.2f frames/s  %d:%02d left%s",
                     terminal_ ? "\r\033[K" : "", static_cast<long long>(done), static_cast<long long>(total_),
                     percent, static_cast<long long>(demoTime), fps, int(left) / 60, int(left) % 60,
                     terminal_ ? "" : "\n");
    }
    std::fflush(out_);
}
