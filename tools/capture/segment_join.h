// Joins the segments of a capture into one file: checks that every part is
// there once and that all belong to the same capture (section, frame rate,
// size, codec and its settings, N, build), copies their coded pictures in
// order without coding them again, and adds the soundtrack for the whole
// section exactly as a capture of it in one piece does. A segment that
// ends early is found while copying, and the join fails.
// Depends on the segment files, MediaFile and the soundtrack.
#pragma once
#include <atomic>
#include <string>

#include "capture_options.h"
#include "soundtrack.h"

// Writes `path` (.mkv or .mp4, as options.mp4 says) from
// options.segmentFiles; `soundtrack` null: silent. False with a reason, or
// as soon as `stop` turns non-zero.
bool joinSegments(const CaptureOptions& options, const std::string& path, const Soundtrack* soundtrack,
                  const std::atomic<int>& stop, std::string* error);
