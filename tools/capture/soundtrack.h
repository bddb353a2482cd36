// The soundtrack as the capture writes it: "music.mp3" decoded whole (through
// libavformat and libavcodec, which drop the encoder's delay and padding so
// sample 0 is DemoTime 0) into interleaved stereo float at 44.1 or 48 kHz,
// after its frames are checked as the show checks them. Depends on FFmpeg
// and the engine's MP3 frame check.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Soundtrack {
    int rate = 0;
    std::vector<float> samples;  // interleaved left, right

    int64_t frames() const { return int64_t(samples.size() / 2); }
};

enum class SoundtrackLoad {
    kLoaded,
    kAbsent,   // no such file: a capture is silent
    kDamaged,  // there but not a whole MP3 (its frames are checked first): a capture stops
};
// Decodes the file; anything but kLoaded comes with the reason in one line
// naming the file. FFmpeg's own messages are the caller's to silence.
SoundtrackLoad loadSoundtrack(const std::string& path, Soundtrack* soundtrack, std::string* error);

// The stereo samples [first, first + count) of the soundtrack, silence past
// its end, with a fade to silence over the last `fadeSamples`: a cut that
// does not click.
std::vector<float> soundtrackSection(const Soundtrack& soundtrack, int64_t first, int64_t count, int64_t fadeSamples);
