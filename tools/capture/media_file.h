// One output file written through FFmpeg's libraries: a container (mp4,
// Matroska or WAV) with an optional video stream (H.264 through libx264 in
// BT.709 limited-range 4:2:0, or lossless FFV1 in 8-bit RGB; or coded
// pictures copied from another file as they are) and a sound stream (AAC,
// FLAC or 16-bit PCM) fed with interleaved stereo float, and the file's own
// tags (and, on request, the checksum of its coded pictures). Every failure, a full disk included, comes back as a
// message. The file is written whole or not at all (program/output_file.h): it appears under its name once finished,
// and a failed or abandoned one is removed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture_options.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVCodecParameters;
struct AVFrame;
struct AVHashContext;
struct AVPacket;

struct VideoSettings {
    VideoCodec codec = VideoCodec::H264;
    int width = 0, height = 0, fps = 60, crf = 18;
    std::string preset = "medium";
    // Set: no encoder; pictures coded as these parameters say are copied in
    // (writeCodedPicture), at `fps`.
    const AVCodecParameters* copiedFrom = nullptr;
    // Set (Matroska only): the file ends with the checksum of its coded
    // pictures, as a segment carries it for the join to check.
    bool checksum = false;
};

// Where a file's picture checksum stands: this tag of the chapter that
// spans its pictures, written last, once the pictures are known.
inline constexpr char kPicturesChecksumTag[] = "VELTRANO_PICTURES";

// The checksum of coded pictures: a hash over each picture's size and
// bytes, as a reader of the file gets them, in their order in the file
// (Murmur3, fast enough to cost a join nothing), in hex.
class PictureChecksum {
public:
    PictureChecksum();
    ~PictureChecksum();
    PictureChecksum(const PictureChecksum&) = delete;
    PictureChecksum& operator=(const PictureChecksum&) = delete;

    void add(const AVPacket& picture);
    // The checksum of the pictures added; the sum starts again.
    std::string finish();

private:
    AVHashContext* context_ = nullptr;
};

// The checksum of the video pictures of the file at path, read back; false
// with the reason when it cannot be read.
bool picturesChecksum(const std::string& path, std::string* sum, std::string* error);

// Name and value of each of a file's own tags.
using MediaTags = std::vector<std::pair<std::string, std::string>>;

struct SoundSettings {
    AudioCodec codec = AudioCodec::Aac;
    int sampleRate = 0;            // 0: no sound
    int64_t plannedSamples = 0;    // the sound's length when known (0: not known)
};

// The pixel format a video codec is fed (RGB24 for PNG frames).
AVPixelFormat pixelFormatFor(VideoCodec codec);

class MediaFile {
public:
    MediaFile();
    ~MediaFile();

    // `video` null: sound only. `containerName` is FFmpeg's ("mp4",
    // "matroska", "wav"). A file whose sound is as long as planned decodes
    // to exactly that many samples.
    bool open(const std::string& path, const char* containerName, const VideoSettings* video,
              const SoundSettings& sound, std::string* error, const MediaTags& tags = {});
    // `picture` in pixelFormatFor(codec), its pts the frame's index.
    bool writePicture(AVFrame* picture, std::string* error);
    // A coded picture when the video is copied; pts and dts in frames.
    bool writeCodedPicture(AVPacket* packet, std::string* error);
    // Appends `count` stereo samples.
    bool writeSound(const float* interleaved, int64_t count, std::string* error);
    // Flushes the encoders, closes the file so that it plays and puts it in place.
    bool finish(std::string* error);

private:
    struct State;
    std::unique_ptr<State> state_;
};
