// veltrano-capture's command line: arguments in, the capture's options or a
// cli::Outcome (help to print, or the message naming what is wrong) out.
// Pure (no files touched), so a table of cases tests it. Three kinds of run:
// a capture (a whole file), a segment of one (--segment K/N, for capturing
// on many machines at once) and a join of segments (--join). Depends on
// CLI11, the command-line shapes of cli/ and the DemoTime notation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/gpu_choice.h"

enum class VideoCodec { H264, Ffv1, Png };
enum class AudioCodec { Aac, Flac, Wav };

struct CaptureOptions {
    std::string out;              // the file, or the folder of a PNG sequence
    int fps = 60;
    int width = 1920, height = 1080;
    int64_t from = 0, to = 0;     // DemoTime section [from, to), milliseconds
    VideoCodec video = VideoCodec::H264;
    AudioCodec audio = AudioCodec::Aac;
    bool mp4 = true;              // the container when not a PNG sequence: mp4 or Matroska
    int crf = 18;
    std::string preset;           // libx264's speed preset
    bool overwrite = false;       // OUT may replace a file, or the frames of a PNG sequence, already there
    int part = 0, parts = 0;      // --segment K/N: part K of N (parts 0: the whole section)
    bool join = false;            // --join: OUT joined from segmentFiles
    bool check = false;           // --check: the arguments and OUT's place checked, nothing drawn or written
    std::vector<std::string> segmentFiles;
    cli::GpuChoice gpu;           // the GL device that draws
    bool verbose = false;         // say which renderer and device draw

    bool segment() const { return parts > 0; }
};

// Fills *options from the arguments (without the program's name).
cli::Outcome parseCaptureCommandLine(const std::vector<std::string>& arguments, CaptureOptions* options);
