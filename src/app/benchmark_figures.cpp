/*
 * Turns a run's samples into figures. figuresOf sorts one group's frame times and derives the
 * count, mean fps, nearest-rank 1 % low and worst time. sceneFigures splits the samples into
 * consecutive runs by the scene name found at each DemoTime, and totalFigures takes them all.
 * benchmarkTable and benchmarkJson format those rows, and quoted escapes strings for JSON.
 * BenchmarkGrid::section turns a millisecond range into frame indices by rounding each end up to a
 * frame.
 */
#include "app/benchmark_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "timeline/scene_windows.h"
#include "timeline/time_notation.h"

namespace {

// Takes the times by value, so sorting leaves the caller's vector in its recorded order.
Figures figuresOf(const std::string& name, std::vector<double> milliseconds) {
    Figures figures{name, int64_t(milliseconds.size())};
    // No frames yields a zero count, and fps, low and worst all stay 0.
    if (milliseconds.empty()) return figures;
    std::sort(milliseconds.begin(), milliseconds.end());
    double total = 0;
    for (double ms : milliseconds) total += ms;
    // The nearest-rank 99th percentile: the frame time that 99 % of the
    // frames do not exceed.
    const size_t rank = size_t(std::ceil(0.99 * double(milliseconds.size())));
    // Index rank − 1 in ascending order: 250 frames give rank ceil(247.5) = 248, the third-slowest
    // frame. Below 100 frames the rank equals the count, so the 1 % low is the worst frame.
    const double low1Ms = milliseconds[std::max<size_t>(rank, 1) - 1];
    // Frames over total seconds: 60 frames totalling 1200 ms give 50 fps.
    figures.fps = total > 0 ? 1000.0 * double(milliseconds.size()) / total : 0;
    figures.low1Fps = low1Ms > 0 ? 1000.0 / low1Ms : 0;
    figures.worstMs = milliseconds.back();
    return figures;
}

const char* sceneName(int64_t demoTime) {
    // A DemoTime between scenes takes the scene before; "-" appears when no scene lies at or
    // before it.
    const ScheduleEntry* scene = sceneOrPreviousAt(demoTime);
    return scene ? scene->name : "-";
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string tableRow(const Figures& f) {
    char row[128];
    // The column widths match the heading's; a very long name or value is cut at the buffer's 127
    // characters, newline included.
    std::snprintf(row, sizeof row, "%-22s %7lld %9.2f %9.2f %9.1f\n", f.name.c_str(), static_cast<long long>(f.frames),
                  f.fps, f.low1Fps, f.worstMs);
    return row;
}

std::string jsonFigures(const Figures& f) {
    char fields[160];
    std::snprintf(fields, sizeof fields, "\"frames\": %lld, \"fps\": %.3f, \"low1_fps\": %.3f, \"worst_ms\": %.3f",
                  static_cast<long long>(f.frames), f.fps, f.low1Fps, f.worstMs);
    return fields;
}

}  // namespace

BenchmarkGrid BenchmarkGrid::section(int64_t start, int64_t stop) {
    // The first frame at or after each end.
    const auto firstFrom = [](int64_t ms) { return (ms * kFps + 999) / 1000; };
    // The end is at least the first frame, so a stop before the start gives an empty section
    // rather than a negative count.
    return {firstFrom(start), std::max(firstFrom(start), firstFrom(stop))};
}

std::vector<Figures> sceneFigures(const std::vector<FrameSample>& samples) {
    std::vector<Figures> rows;
    std::vector<double> times;
    const char* current = nullptr;
    for (const FrameSample& sample : samples) {
        const char* name = sceneName(sample.demoTime);
        // Names are compared as text. A scene that appears again after another one starts a new
        // row.
        if (current && std::string_view(name) != current) {
            rows.push_back(figuresOf(current, times));
            times.clear();
        }
        current = name;
        times.push_back(sample.milliseconds);
    }
    // No samples give no rows.
    if (current) rows.push_back(figuresOf(current, times));
    return rows;
}

Figures totalFigures(const std::vector<FrameSample>& samples) {
    std::vector<double> times;
    for (const FrameSample& sample : samples) times.push_back(sample.milliseconds);
    return figuresOf("total", times);
}

std::string benchmarkTable(const BenchmarkRun& run) {
    std::string table = "veltrano benchmark: " + run.renderer + ", window " + run.window + ", render size " +
                        run.renderSize + ", " + formatDemoTime(run.start) + " to " + formatDemoTime(run.stop) +
                        (run.complete() ? "" : " (stopped early)") + "\n";
    char heading[128];
    std::snprintf(heading, sizeof heading, "%-22s %7s %9s %9s %9s\n", "scene", "frames", "mean fps", "1% low",
                  "worst ms");
    table += heading;
    for (const Figures& row : sceneFigures(run.samples)) table += tableRow(row);
    return table + tableRow(totalFigures(run.samples));
}

std::string benchmarkJson(const BenchmarkRun& run) {
    const Figures total = totalFigures(run.samples);
    std::string json = "{\n";
    json += "  \"renderer\": " + quoted(run.renderer) + ",\n";
    json += "  \"window\": " + quoted(run.window) + ",\n";
    json += "  \"render_size\": " + quoted(run.renderSize) + ",\n";
    json += "  \"start_ms\": " + std::to_string(run.start) + ",\n";
    json += "  \"stop_ms\": " + std::to_string(run.stop) + ",\n";
    json += std::string("  \"complete\": ") + (run.complete() ? "true" : "false") + ",\n";
    json += "  " + jsonFigures(total) + ",\n";
    json += "  \"scenes\": [";
    const std::vector<Figures> scenes = sceneFigures(run.samples);
    // A comma goes before every object but the first, so the array stays valid JSON.
    for (size_t i = 0; i < scenes.size(); ++i)
        json += std::string(i ? ",\n" : "\n") + "    {\"name\": " + quoted(scenes[i].name) + ", " +
                jsonFigures(scenes[i]) + "}";
    // An empty scene list closes as "[]" on the same line.
    return json + (scenes.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
