// veltrano-render's command line: what to render and where, checked in full
// before the show starts (no GL, no files touched by the parse). Depends on
// the command-line shapes of cli/ and the DemoTime notation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/gpu_choice.h"
#include "frame/frame_grid.h"

struct RenderOptions {
    enum Mode { kSingle, kRange, kLoadingScreen } mode = kSingle;
    int64_t time = 0;                // kSingle
    int64_t from = 0, to = 0;        // kRange: [from, to), to not included
    int64_t step = 0;                // kRange: milliseconds between frames, or
    int64_t fps = 0;                 //         frames per second
    std::string out, outDir;
    bool overwrite = false;  // replace the file out, or the frames already in outDir
    bool timings = false;
    int width = 800, height = 600;   // the picture, 4:3 in the largest centred rectangle
    cli::GpuChoice gpu;              // the GL device that draws
    bool verbose = false;            // say which renderer and device draw

    // A range's frames, in order: frame i is at from + i * step (or i / fps
    // s after from), every one before `to`.
    int64_t frameCount() const;
    int64_t frameTime(int64_t index) const;
    // The grid the first frame's carried state is taken from: the range's
    // own frame rate, or the show at 60 frames a second.
    FrameGrid carryGrid() const { return fps > 0 ? FrameGrid{int(fps)} : kSingleFrameGrid; }
};

// Parses args (without the program's name) into options.
cli::Outcome parseRenderCommand(const std::vector<std::string>& args, RenderOptions* options);

// Checks and prepares the outputs (makes the range's folder; refuses a file
// or the frames of an earlier sequence already there or, with --overwrite,
// clears those frames): a failure naming the argument, or a run outcome.
cli::Outcome prepareRenderOutputs(const RenderOptions& options);
