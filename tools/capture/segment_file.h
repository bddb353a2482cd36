// A segment of a capture: the pictures of part K of N consecutive parts of
// a section, drawn on one machine into a picture-only Matroska file whose
// own tags say what a join needs: the section, frame rate, size, codec and
// its settings, K and N, the part's frames on the grid, the identity of the
// program's build and assets, and of the data its frames were drawn from as
// it loaded them, so a part of another capture, from another build or drawn
// from other data is recognised; and, last, the checksum of its coded
// pictures, so a damaged part is found without decoding it. Written through
// MediaFile; read back here. Depends on FFmpeg's libavformat and the
// engine's data files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "capture_options.h"
#include "frame_times.h"
#include "media_file.h"

struct AVCodecParameters;
struct AVPacket;

struct SegmentLabel {
    int part = 0, parts = 0;    // part K of N
    int64_t from = 0, to = 0;   // the section, DemoTime ms
    int fps = 0, width = 0, height = 0;
    std::string codec;          // the video codec and its settings
    std::string build;          // the program's version and its assets' identity
    std::string data;           // the data the frames were drawn from, as loaded
    SectionFrames frames;       // this part's frames on the grid

    MediaTags tags() const;
    // What in the capture they belong to differs from `other` (section,
    // frame rate, size, codec, N, build or data), said as "--fps 30, not
    // 60"; "" when nothing does.
    std::string differenceFrom(const SegmentLabel& other) const;
};

// The label of the segment `options` asks for, once the engine has loaded
// its data.
SegmentLabel segmentLabel(const CaptureOptions& options);

// The identity of this build: the program's version and the hash of the
// manifest of the assets it was built with.
std::string buildIdentity();

// A segment file opened for reading, its label checked against its stream.
class SegmentReader {
public:
    SegmentReader();
    ~SegmentReader();

    bool open(const std::string& path, std::string* error);
    const std::string& path() const { return path_; }
    const SegmentLabel& label() const { return label_; }
    const AVCodecParameters* parameters() const;
    // Frames by which the coder reorders pictures (0 without B-frames).
    int reorderDelay() const;
    // The next coded picture in the order it is decoded, its times counted
    // in frames from the segment's first (a duration of one); false at the
    // end (error empty) or on failure.
    bool next(AVPacket* packet, std::string* error);
    // Once next() has reached the end: the pictures read are the bytes the
    // segment was written with (their checksum is the one it carries).
    bool picturesIntact() const { return intact_; }

private:
    struct Input;
    std::unique_ptr<Input> input_;
    std::string path_;
    SegmentLabel label_;
    std::string checksum_;  // carried
    PictureChecksum read_;  // of the pictures read
    bool intact_ = false;
};
