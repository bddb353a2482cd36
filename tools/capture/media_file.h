// One output file written through FFmpeg's libraries: a container (mp4,
// Matroska or WAV) with an optional video stream (H.264 through libx264 in
// BT.709 limited-range 4:2:0, or lossless FFV1 in 8-bit RGB) and a sound
// stream (AAC, FLAC or 16-bit PCM) fed with interleaved stereo float.
// Every failure, a full disk included, comes back as a message.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture_options.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;

struct VideoSettings {
    VideoCodec codec = VideoCodec::H264;
    int width = 0, height = 0, fps = 60, crf = 18;
    std::string preset = "medium";
};

// The pixel format a video codec is fed (RGB24 for PNG frames).
AVPixelFormat pixelFormatFor(VideoCodec codec);

class MediaFile {
public:
    MediaFile();
    ~MediaFile();

    // `video` null: sound only; `sampleRate` 0: no sound. `containerName` is
    // FFmpeg's ("mp4", "matroska", "wav").
    bool open(const std::string& path, const char* containerName, const VideoSettings* video, AudioCodec audio,
              int sampleRate, std::string* error);
    // `picture` in pixelFormatFor(codec), its pts the frame's index.
    bool writePicture(AVFrame* picture, std::string* error);
    // Appends `count` stereo samples.
    bool writeSound(const float* interleaved, int64_t count, std::string* error);
    // Flushes the encoders and closes the file so that it plays.
    bool finish(std::string* error);

private:
    struct State;
    std::unique_ptr<State> state_;
};
