/*
 * Labels each segment of a split capture with tags giving its part, section, frame rate, size,
 * codec, build, data files and frame range, and reads a segment back to check it.
 * SegmentReader::open requires that every tag parses, that there is exactly one stream, that a
 * chapter carries the picture checksum, and that the tags agree with the stream and with the
 * frames this part should hold. next then hands out packets with frame-numbered times while
 * hashing them. At end of file it compares that hash with the chapter's checksum, so open must
 * succeed before next is called.
 */
#include "segment_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdio>

#include "assets/data_files.h"
#include "capture_session.h"
#include "cli/command_line.h"

namespace {

// tags() writes these names and SegmentReader::open reads them back, so the two must stay the
// same.
constexpr char kPartTag[] = "VELTRANO_SEGMENT", kSectionTag[] = "VELTRANO_SECTION", kFpsTag[] = "VELTRANO_FPS",
               kSizeTag[] = "VELTRANO_SIZE", kCodecTag[] = "VELTRANO_CODEC", kBuildTag[] = "VELTRANO_BUILD",
               kDataTag[] = "VELTRANO_DATA", kFramesTag[] = "VELTRANO_FRAMES";

std::string codecDescription(const CaptureOptions& options) {
    if (options.video != VideoCodec::H264) return "ffv1";
    return "h264 crf " + std::to_string(options.crf) + " preset " + options.preset;
}

// Only the prefix decides: "h264 crf 18 preset medium" maps to H.264, and every other description,
// "ffv1" included, maps to FFV1.
AVCodecID codecId(const std::string& description) {
    return description.rfind("h264", 0) == 0 ? AV_CODEC_ID_H264 : AV_CODEC_ID_FFV1;
}

std::string pair(int64_t a, const char* separator, int64_t b) {
    return std::to_string(a) + separator + std::to_string(b);
}

// Two whole numbers joined by `separator`, and nothing else.
bool readPair(const char* text, char separator, int64_t* a, int64_t* b) {
    long long x = 0, y = 0;
    char between = 0, tail = 0;
    // Exactly three conversions must match. A fourth %c that matches means trailing text, so
    // "3/8x" fails, while "3/8" gives 3 and 8. A missing tag (null text) fails too.
    if (!text || std::sscanf(text, "%lld%c%lld%c", &x, &between, &y, &tail) != 3 || between != separator) return false;
    *a = x, *b = y;
    return true;
}

}  // namespace

std::string buildIdentity() { return cli::versionLine("veltrano") + ", assets " VELTRANO_ASSETS_ID; }

SegmentLabel segmentLabel(const CaptureOptions& options) {
    return {options.part,          options.parts,
            options.from,          options.to,
            options.fps,           options.width,
            options.height,        codecDescription(options),
            buildIdentity(),       data_files::loadedDataIdentity(),
            sectionFrames(options)};
}

MediaTags SegmentLabel::tags() const {
    // Each value is written with the separator that readPair expects back, "/" for part, "-" for
    // section and frames, "x" for size.
    return {{kPartTag, pair(part, "/", parts)},
            {kSectionTag, pair(from, "-", to)},
            {kFpsTag, std::to_string(fps)},
            {kSizeTag, pair(width, "x", height)},
            {kCodecTag, codec},
            {kBuildTag, build},
            {kDataTag, data},
            {kFramesTag, pair(frames.first, "-", frames.end)}};
}

// Fields are compared in a fixed order and only the first difference is described; the empty
// string means no difference. part and frames are not compared.
std::string SegmentLabel::differenceFrom(const SegmentLabel& other) const {
    if (parts != other.parts) return pair(parts, " parts, not ", other.parts);
    if (from != other.from || to != other.to)
        return "the section " + pair(from, "-", to) + " ms, not " + pair(other.from, "-", other.to);
    if (fps != other.fps) return "--fps " + pair(fps, ", not ", other.fps);
    if (width != other.width || height != other.height)
        return "--size " + pair(width, "x", height) + ", not " + pair(other.width, "x", other.height);
    if (codec != other.codec) return "the codec " + codec + ", not " + other.codec;
    if (build != other.build) return "another build (" + build + ", not " + other.build + ")";
    if (data != other.data)
        return "drawn from other data files (shaders, noise volume or packs: " + data + ", not " + other.data + ")";
    return "";
}

struct SegmentReader::Input {
    AVFormatContext* container = nullptr;
    ~Input() { avformat_close_input(&container); }
};

SegmentReader::SegmentReader() : input_(std::make_unique<Input>()) {}
SegmentReader::~SegmentReader() = default;

bool SegmentReader::open(const std::string& path, std::string* error) {
    path_ = path;
    const std::string notOne = path + " is not a segment of a capture (veltrano-capture --segment K/N OUT.mkv)";
    // A reference, so the context that avformat_open_input sets is owned by Input, whose
    // destructor closes it on every later failure.
    AVFormatContext*& container = input_->container;
    if (avformat_open_input(&container, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(container, nullptr) < 0) {
        *error = notOne;
        return false;
    }
    const auto tag = [&](const char* name) {
        const AVDictionaryEntry* entry = av_dict_get(container->metadata, name, nullptr, 0);
        return entry ? entry->value : nullptr;
    };
    // Written last, with the chapter that spans the pictures.
    const AVDictionaryEntry* checksum = nullptr;
    // The first chapter that carries the checksum tag is used.
    for (unsigned i = 0; i < container->nb_chapters && !checksum; ++i)
        checksum = av_dict_get(container->chapters[i]->metadata, kPicturesChecksumTag, nullptr, 0);
    int64_t part = 0, parts = 0, fps = 0, width = 0, height = 0;
    SegmentLabel& l = label_;
    // Evaluation short-circuits: each check runs only if the earlier ones passed, and the fps tag
    // is tested for null before sscanf reads it.
    const bool tagged = readPair(tag(kPartTag), '/', &part, &parts) &&
                        readPair(tag(kSectionTag), '-', &l.from, &l.to) &&
                        readPair(tag(kSizeTag), 'x', &width, &height) &&
                        readPair(tag(kFramesTag), '-', &l.frames.first, &l.frames.end) && tag(kFpsTag) &&
                        std::sscanf(tag(kFpsTag), "%lld", reinterpret_cast<long long*>(&fps)) == 1 && tag(kCodecTag) &&
                        tag(kBuildTag) && tag(kDataTag);
    // parameters() and next read only streams[0], which must be the only stream.
    if (!tagged || container->nb_streams != 1) {
        *error = notOne;
        return false;
    }
    if (!checksum) {
        *error = path + " has no checksum of its pictures, which a segment carries at its end: it is cut short";
        return false;
    }
    checksum_ = checksum->value;
    l.part = int(part), l.parts = int(parts), l.fps = int(fps), l.width = int(width), l.height = int(height);
    l.codec = tag(kCodecTag);
    l.build = tag(kBuildTag);
    l.data = tag(kDataTag);
    const AVCodecParameters* stream = parameters();
    // Besides the ranges, the stream must match the tagged codec and size. The tagged frames must
    // also equal what partOf gives for this part of the section's frames at this fps.
    const bool consistent = l.parts >= 1 && l.part >= 1 && l.part <= l.parts && l.fps >= 1 &&
                            stream->codec_type == AVMEDIA_TYPE_VIDEO && stream->codec_id == codecId(l.codec) &&
                            stream->width == l.width && stream->height == l.height && l.frames.count() >= 1 &&
                            l.frames == partOf(framesBetween(FrameGrid{l.fps}, l.from, l.to), l.part, l.parts);
    if (!consistent) {
        *error = path + ": its tags do not describe its pictures; it is not a segment as veltrano-capture writes them";
        return false;
    }
    return true;
}

const AVCodecParameters* SegmentReader::parameters() const { return input_->container->streams[0]->codecpar; }

int SegmentReader::reorderDelay() const { return parameters()->video_delay; }

bool SegmentReader::next(AVPacket* packet, std::string* error) {
    const int code = av_read_frame(input_->container, packet);
    if (code == AVERROR_EOF) {
        // intact_ is set only here, once every packet has been hashed; finish also starts the hash
        // again.
        intact_ = read_.finish() == checksum_;
        return false;
    }
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        *error = path_ + ": " + text;
        return false;
    }
    // The hash covers the packet as the file gives it, the same view the writer hashed when it
    // read the file back.
    read_.add(*packet);
    // Times become frame numbers: with a stream time base of 1/1000 at 60 fps, a pts of 500
    // becomes 30.
    av_packet_rescale_ts(packet, input_->container->streams[0]->time_base, AVRational{1, label_.fps});
    // Every packet is one frame long in the 1/fps time base.
    packet->duration = 1;
    return true;
}
