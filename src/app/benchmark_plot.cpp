/*
 * Draws a benchmark run as a chart with cairo: a shaded, named band per scene, gridlines and tick
 * labels, a dashed 60 fps budget line, the frame times as one polyline over DemoTime, and a title
 * with the totals. draw fixes the axes once: DemoTime from the run's start to its stop, and frame
 * time from 0 up to a round value above both the worst frame and the budget. Every later step maps
 * through those Axes. writeBenchmarkPlot picks SVG or PNG from the extension and commits the
 * OutputFile only when cairo reports success.
 */
#include "app/benchmark_plot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/output_places.h"
#include "program/output_file.h"

namespace {

// Margins in surface units between the plot area and the image edges; the title and axis labels
// sit in them.
constexpr double kLeft = 80, kRight = 24, kTop = 70, kBottom = 56;
constexpr double kFrameBudgetMs = 1000.0 / 60;

// The plot area and its scales: DemoTime in ms across, frame time in ms up.
struct Axes {
    double t0, t1, yMax;
    double width() const { return kPlotWidth - kLeft - kRight; }
    double height() const { return kPlotHeight - kTop - kBottom; }
    // Maps t0 to kLeft and t1 to the right edge; draw makes t1 exceed t0, so the division is not
    // by zero.
    double x(double demoTime) const { return kLeft + (demoTime - t0) / (t1 - t0) * width(); }
    // Values above yMax are clamped to the top edge. With yMax 20, 5 ms lands three quarters of
    // the height down from kTop.
    double y(double ms) const { return kTop + height() * (1 - std::min(ms, yMax) / yMax); }
};

// A round step that splits `range` into about `parts`: 1, 2 or 5 times a power of ten.
double tickStep(double range, int parts) {
    // For example, a range of 21 in 8 parts gives rough 2.625 and power 1; 1 and 2 fall short, so
    // the step is 5.
    const double rough = range / parts;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    // Reached when rough lies above five times the power, e.g. 7.5 gives 10.
    return 10 * power;
}

// align 0 starts the text at x, 0.5 centres it and 1 ends it there, measured by the advance width.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, double align = 0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance * align, y);
    cairo_show_text(cr, s.c_str());
}

std::string format(const char* pattern, double value) {
    char out[64];
    std::snprintf(out, sizeof out, pattern, value);
    return out;
}

// Walks the samples alongside the scene rows. Each band starts at its scene's first sample and
// ends at the next scene's first sample, or at run.stop for the last one. This relies on the rows
// being consecutive groups whose frames add up to the sample count; with no samples there are no
// rows, so no sample is read.
void drawSceneBands(cairo_t* cr, const Axes& axes, const BenchmarkRun& run) {
    const std::vector<Figures> scenes = sceneFigures(run.samples);
    size_t sample = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const double from = double(run.samples[sample].demoTime);
        sample += size_t(scenes[i].frames);
        const double to = sample < run.samples.size() ? double(run.samples[sample].demoTime) : double(run.stop);
        const double x0 = axes.x(from), x1 = axes.x(to);
        const double shade = i % 2 ? 0.90 : 0.96;
        cairo_set_source_rgb(cr, shade, shade, shade + 0.02);
        cairo_rectangle(cr, x0, kTop, x1 - x0, axes.height());
        cairo_fill(cr);
        // Bands narrower than 12 units are shaded but not labelled.
        if (x1 - x0 < 12) continue;  // no room for a name
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
        // Turned a quarter clockwise the letters stand right of the baseline:
        // moved half their height left, they stay inside narrow bands.
        cairo_translate(cr, (x0 + x1) / 2 - 4, kTop + 6);
        cairo_rotate(cr, M_PI / 2);
        text(cr, 0, 0, scenes[i].name, 11);
        cairo_restore(cr);
    }
}

void drawAxes(cairo_t* cr, const Axes& axes) {
    cairo_set_line_width(cr, 1);
    const double yStep = tickStep(axes.yMax, 8);
    // The 1e-9 margin keeps the top tick at yMax despite the accumulated floating-point steps.
    for (double ms = 0; ms <= axes.yMax + 1e-9; ms += yStep) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        // Rounding and adding 0.5 puts one-unit lines on pixel centres, so they render sharp.
        cairo_move_to(cr, kLeft, std::round(axes.y(ms)) + 0.5);
        cairo_line_to(cr, kLeft + axes.width(), std::round(axes.y(ms)) + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, kLeft - 6, axes.y(ms) + 4, format(yStep < 1 ? "%.1f" : "%.0f", ms), 12, 1);
    }
    // The step is chosen in seconds, then converted to ms, so labels fall on round seconds; a 90 s
    // span gives rough 7.5 and a 10 s step.
    const double tStep = tickStep((axes.t1 - axes.t0) / 1000, 12) * 1000;
    // Starts at the first multiple of the step at or after t0.
    for (double t = std::ceil(axes.t0 / tStep) * tStep; t <= axes.t1 + 1e-9; t += tStep) {
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, std::round(axes.x(t)) + 0.5, kTop + axes.height());
        cairo_line_to(cr, std::round(axes.x(t)) + 0.5, kTop + axes.height() + 5);
        cairo_stroke(cr);
        // Labels get one decimal only when the step is under a second.
        text(cr, axes.x(t), kTop + axes.height() + 19, format(tStep < 1000 ? "%.1f" : "%.0f", t / 1000), 12, 0.5);
    }
    cairo_rectangle(cr, kLeft + 0.5, kTop + 0.5, axes.width() - 1, axes.height() - 1);
    cairo_stroke(cr);
    text(cr, kLeft + axes.width() / 2, kPlotHeight - 12, "DemoTime (s)", 13, 0.5);
    cairo_save(cr);
    cairo_translate(cr, 22, kTop + axes.height() / 2);
    cairo_rotate(cr, -M_PI / 2);
    text(cr, 0, 0, "frame time (ms)", 13, 0.5);
    cairo_restore(cr);
}

void drawBudgetLine(cairo_t* cr, const Axes& axes) {
    // draw makes yMax at least 1.05 times the budget, so called from there this guard does not
    // return.
    if (kFrameBudgetMs > axes.yMax) return;
    const double dash = 6;
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    // A single dash length gives 6 units on and 6 off; the dash is cleared after the stroke, so
    // later lines are solid.
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_move_to(cr, kLeft, axes.y(kFrameBudgetMs));
    cairo_line_to(cr, kLeft + axes.width(), axes.y(kFrameBudgetMs));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    text(cr, kLeft + axes.width() - 4, axes.y(kFrameBudgetMs) - 5, "16.7 ms (60 fps)", 12, 1);
}

void drawFrameTimes(cairo_t* cr, const Axes& axes, const BenchmarkRun& run) {
    if (run.samples.empty()) return;
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    // Without a new path, the first line_to would join from the point where the last text ended.
    cairo_new_path(cr);  // not from where the last text ended
    for (const FrameSample& sample : run.samples)
        cairo_line_to(cr, axes.x(double(sample.demoTime)), axes.y(sample.milliseconds));
    cairo_stroke(cr);
}

void drawTitle(cairo_t* cr, const BenchmarkRun& run) {
    const Figures total = totalFigures(run.samples);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    text(cr, kLeft, 26, "veltrano benchmark: " + run.renderer, 16);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    char line[256];
    std::snprintf(line, sizeof line,
                  "window %s, render size %s: %lld frames, mean %.1f fps, 1%% low %.1f fps, worst %.1f ms%s",
                  run.window.c_str(), run.renderSize.c_str(), static_cast<long long>(total.frames), total.fps,
                  total.low1Fps, total.worstMs, run.complete() ? "" : " (stopped early)");
    text(cr, kLeft, 50, line, 13);
}

void draw(cairo_t* cr, const BenchmarkRun& run) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double worst = 0;
    for (const FrameSample& sample : run.samples) worst = std::max(worst, sample.milliseconds);
    const double top = std::max(worst, kFrameBudgetMs) * 1.05;
    // The top is rounded up to a tick multiple: a worst frame of 30 ms gives 31.5, a step of 5 and
    // a yMax of 35. The stop is at least start + 1, so the time span is not zero.
    const Axes axes{double(run.start), double(std::max(run.stop, run.start + 1)), std::ceil(top / tickStep(top, 8)) * tickStep(top, 8)};
    drawSceneBands(cr, axes, run);
    drawAxes(cr, axes);
    drawBudgetLine(cr, axes);
    drawFrameTimes(cr, axes, run);
    drawTitle(cr, run);
}

}  // namespace

bool writeBenchmarkPlot(const BenchmarkRun& run, const std::string& path, std::string* error) {
    // Any extension other than .svg gives a PNG.
    const bool svg = cli::hasExtension(path, ".svg");
    OutputFile output(path);
    if (!output.create(error)) return false;
    // cairo opens files by name, so it writes to the OutputFile's temporary name; the path itself
    // changes only on commit.
    const std::string& temporary = output.handOverName();  // cairo writes by name
    cairo_surface_t* surface = svg ? cairo_svg_surface_create(temporary.c_str(), kPlotWidth, kPlotHeight)
                                   : cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPlotWidth, kPlotHeight);
    cairo_t* cr = cairo_create(surface);
    draw(cr, run);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // For PNG, the save result is kept first, and the surface status is consulted only if that
    // succeeded.
    cairo_status_t status = svg ? CAIRO_STATUS_SUCCESS : cairo_surface_write_to_png(surface, temporary.c_str());
    // Finishing flushes the SVG to its file, so write errors show up in the surface status read
    // next.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return output.commit(error);
    *error = "cannot write " + path + ": " + cairo_status_to_string(status) + "; nothing was written";
    return false;
}
