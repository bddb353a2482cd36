// veltrano-capture's command line: arguments in, the capture's options or a
// message out. Pure (no files touched), so a table of cases tests it.
// Depends on CLI11.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
};

struct ParsedCommandLine {
    enum class Outcome { Run, Help, Error } outcome = Outcome::Error;
    CaptureOptions options;
    std::string message;          // the help text, or what is wrong
};

ParsedCommandLine parseCaptureCommandLine(const std::vector<std::string>& arguments);
