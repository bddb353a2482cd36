// The progress of long work, the same in every program: on a terminal one
// line rewritten in place (the program's name, item k of n, percent, a
// detail such as the DemoTime, items per second, time left) a few times a
// second; otherwise, for logs, a plain line every ten seconds. Depends on
// the program's name (diagnostics.h), the standard library and POSIX
// (isatty).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressLine {
public:
    // `noun` names one item ("frame"); it and its plural with an "s" appear
    // in the line.
    ProgressLine(int64_t total, const char* noun, std::FILE* out = stderr);
    // `done` items finished; `detail` is shown when a line is printed.
    void update(int64_t done, const std::string& detail = "");
    // Ends the line with the totals.
    void finish(int64_t done);

private:
    using Clock = std::chrono::steady_clock;
    void print(int64_t done, const std::string& detail, bool last);

    int64_t total_;
    const char* noun_;
    std::FILE* out_;
    bool terminal_;
    Clock::time_point start_ = Clock::now(), lastPrint_ = start_;
};
