// A capture of the show: the engine opened headless by the offline renderer
// (the show's own start-up), then, for a section, the pre-roll and every
// frame of the grid drawn at its DemoTime into an off-screen framebuffer of
// the requested size, each read back and handed to the pipeline. Without a
// pipeline the frames are only drawn (the benchmark's baseline).
#pragma once
#include <cstdint>
#include <string>

#include "capture_options.h"
#include "frame_times.h"
#include "platform/offscreen_context.h"

class CapturePipeline;
class ProgressLine;

// The frames to draw: those of the grid whose DemoTime lies in [from, to),
// or, for a segment, its part of them.
SectionFrames sectionFrames(const CaptureOptions& options);

// Opens the engine headless on the chosen GL device; on failure the reason.
platform::OffscreenResult openCaptureEngine(const cli::GpuChoice& gpu, std::string* error);

// Draws the section's frames (after the pre-roll) until the end, a failed
// pipeline or a stop request (SIGINT, SIGTERM); returns the frames drawn.
int64_t captureSection(const CaptureOptions& options, CapturePipeline* pipeline, ProgressLine* progress,
                       std::string* error);
