// The capture's workers: the GL thread hands over each frame's read-back
// pixels (RGBA, bottom row first) and returns to rendering; one worker
// converts the colours (libswscale), another encodes and writes picture and
// soundtrack (MediaFile, or PNG files plus a WAV). Bounded queues between
// them keep memory flat however long the capture runs.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture_options.h"
#include "frame_times.h"
#include "media_file.h"
#include "soundtrack.h"

class CapturePipeline {
public:
    CapturePipeline();
    ~CapturePipeline();

    // Opens the output (with its own `tags`) and starts the workers for the
    // frames of `section` (the sound starts at its first); `soundtrack`
    // null: no sound.
    bool start(const CaptureOptions& options, const Soundtrack* soundtrack, const SectionFrames& section,
               std::string* error, const MediaTags& tags = {});

    // A buffer for the next frame (width * height * 4 bytes); waits while
    // every buffer is still in the workers' hands.
    std::vector<uint8_t>* nextBuffer();
    void submit(std::vector<uint8_t>* frame);
    // True once writing failed; the capture should stop.
    bool failed() const { return failed_.load(); }

    // Waits for the frames handed over, ends the sound at the last of them
    // with a short fade-out and closes the output so that it plays. A file
    // that cannot be finished is removed (a PNG sequence keeps the frames
    // written whole, and loses its soundtrack).
    bool finish(std::string* error);
    // Waits for the workers and drops the output unfinished, never putting
    // it under its name: a segment that is not whole leaves nothing.
    void abandon();
    // Pictures written, once finished.
    int64_t framesWritten() const { return framesWritten_; }

private:
    // Waits for the frames handed over to be written (or dropped).
    void stopWorkers();

    struct Workers;
    std::unique_ptr<Workers> workers_;
    std::atomic<bool> failed_{false};
    int64_t framesWritten_ = 0;
};
