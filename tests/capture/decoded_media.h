// A captured file decoded back through libavformat and libavcodec, as a
// player would: every picture as RGB (rows top first) with its time, the
// frame rate, and the sound as interleaved stereo float with the time of
// its first sample. For the capture tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DecodedMedia {
    int width = 0, height = 0;
    double frameRate = 0;             // the stream's average, frames per second
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<double> pictureTimes;  // seconds
    bool hasSound = false;
    int sampleRate = 0, channels = 0;
    std::vector<float> sound;          // interleaved, `channels` a sample
    double soundStart = 0;             // seconds

    double pictureDuration() const { return frameRate > 0 ? double(pictures.size()) / frameRate : 0; }
    double soundDuration() const { return sampleRate > 0 ? double(sound.size()) / channels / sampleRate : 0; }
};

bool decodeMedia(const std::string& path, DecodedMedia* media, std::string* error);
