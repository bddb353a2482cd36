// The soundtrack as the capture writes it: "music.mp3" decoded whole (through
// libavformat and libavcodec, which drop the encoder's delay and padding so
// sample 0 is DemoTime 0) into interleaved stereo float at 44.1 or 48 kHz;
// and a section's share of it, written into a file picture by picture, the
// same whether the pictures are drawn or joined from segments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame_times.h"

class MediaFile;

struct Soundtrack {
    int rate = 0;
    std::vector<float> samples;  // interleaved left, right

    int64_t frames() const { return int64_t(samples.size() / 2); }
};

// False with a reason when the file is missing or cannot be decoded.
bool loadSoundtrack(const std::string& path, Soundtrack* soundtrack, std::string* error);

// The stereo samples [first, first + count) of the soundtrack, silence past
// its end, with a fade to silence over the last `fadeSamples`: a cut that
// does not click.
std::vector<float> soundtrackSection(const Soundtrack& soundtrack, int64_t first, int64_t count, int64_t fadeSamples);

// The sound of a section's frames: sample 0 at the start of its first frame,
// the last at the end of its last, with a 30 ms fade-out there.
class SectionSound {
public:
    // `soundtrack` null: no sound (rate 0, nothing written).
    SectionSound(const Soundtrack* soundtrack, const FrameGrid& grid, const SectionFrames& section)
        : soundtrack_(soundtrack), grid_(grid), section_(section) {}

    int rate() const { return soundtrack_ ? soundtrack_->rate : 0; }
    // Samples from the first frame's start to the start of its frame n.
    int64_t until(int64_t n) const { return grid_.sampleAt(section_.first + n, rate()) - grid_.sampleAt(section_.first, rate()); }
    // After `pictures` pictures: the sound up to their end but the fade's
    // length, so the cut can still fade wherever the file ends.
    bool follow(int64_t pictures, MediaFile* media, std::string* error);
    // The sound to the end of the last of `pictures`, fading out.
    bool end(int64_t pictures, MediaFile* media, std::string* error);

private:
    bool writeUntil(int64_t end, int64_t fade, MediaFile* media, std::string* error);
    int64_t fadeSamples() const;

    const Soundtrack* soundtrack_;
    FrameGrid grid_;
    SectionFrames section_;
    int64_t written_ = 0;  // stereo samples
};
