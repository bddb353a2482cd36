// The capture's progress: on a terminal one line rewritten in place (frame k
// of n, percent, DemoTime, frames per second, time left); otherwise a plain
// line every few seconds, for logs.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

class ProgressLine {
public:
    ProgressLine(int64_t total, std::FILE* out);
    void update(int64_t done, int64_t demoTime);
    // Ends the line with the totals.
    void finish(int64_t done);

private:
    using Clock = std::chrono::steady_clock;
    void print(int64_t done, int64_t demoTime, bool last);

    int64_t total_;
    std::FILE* out_;
    bool terminal_;
    Clock::time_point start_ = Clock::now(), lastPrint_ = start_;
};
