/*
 * Joins segment files into one media file by checking them and copying their coded pictures
 * without coding them again. gather opens every file as a SegmentReader, compares each label and
 * codec header with the first file's, and keys the readers by part number, so the map yields them
 * in part order whatever order the files came in. joinSegments opens the output with the lowest
 * part's settings and calls copyPictures on each segment in turn. copyPictures shifts the picture
 * times onto the whole section and lets SectionSound write the soundtrack up to each picture. The
 * held-back fade-out is written last.
 */
#include "segment_join.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "media_file.h"
#include "program/stop_request.h"
#include "segment_file.h"

namespace {

using Segments = std::map<int, std::unique_ptr<SegmentReader>>;  // by part

bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

// Equal when the codec's extradata, the global header bytes FFmpeg keeps beside the stream, is
// byte for byte the same; two empty headers are equal.
bool sameSettings(const AVCodecParameters& a, const AVCodecParameters& b) {
    return a.extradata_size == b.extradata_size && std::equal(a.extradata, a.extradata + a.extradata_size, b.extradata);
}

// Every file a segment of the same capture, each part once, none missing.
bool gather(const std::vector<std::string>& files, Segments* segments, std::string* error) {
    // Each later file is compared with this one, and its label gives N for the check of missing
    // parts.
    const SegmentReader* first = nullptr;
    for (const std::string& file : files) {
        auto reader = std::make_unique<SegmentReader>();
        if (!reader->open(file, error)) return false;
        const SegmentLabel& label = reader->label();
        if (first) {
            const std::string difference = label.differenceFrom(first->label());
            if (!difference.empty())
                return fail(error, file + " is a segment of another capture than " + first->path() + ": " + difference);
            if (!sameSettings(*reader->parameters(), *first->parameters()))
                return fail(error, file + " was coded with other settings than " + first->path());
        }
        // Keyed by part, so a second file with the same K is refused.
        const auto [at, added] = segments->emplace(label.part, std::move(reader));
        if (!added)
            return fail(error, "part " + std::to_string(label.part) + " of " + std::to_string(label.parts) +
                                   " is given twice: " + at->second->path() + " and " + file);
        if (!first) first = at->second.get();
    }
    // E.g. N = 4 with parts 1 and 4 given reads "missing parts 2, 3 of 4"; one absent part reads
    // "missing part 3 of 4".
    std::string missing;
    for (int part = 1; part <= first->label().parts; ++part)
        if (!segments->count(part)) missing += (missing.empty() ? "" : ", ") + std::to_string(part);
    if (!missing.empty())
        return fail(error, "missing part" + std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing +
                               " of " + std::to_string(first->label().parts));
    return true;
}

// Copies one segment's pictures, shifted to its place in the section; the
// decode times run on from the previous segment's.
bool copyPictures(SegmentReader& segment, int64_t offset, MediaFile* media, SectionSound* sound, int64_t* written,
                  std::string* error) {
    const int64_t expected = segment.label().frames.count();
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    int64_t count = 0;
    while (!stop_request::requested() && segment.next(packet.get(), error)) {
        // A copied stream can only be decoded from a key frame, so each segment must open with
        // one.
        if (count == 0 && !(packet->flags & AV_PKT_FLAG_KEY))
            return fail(error, segment.path() + " does not start with a key frame");
        // Worked: frames from grid frame 100 in a section starting at 40 give offset 60. Pts 0
        // becomes 60, and with a reorder delay of 2 the first dts is 60 + 0 - 2 = 58, one more per
        // picture, so decode times run on across segments.
        packet->pts += offset;
        packet->dts = offset + count - segment.reorderDelay();
        ++count;
        // An extra picture stops the copy before it is written; each written picture raises the
        // running total, and the sound follows it.
        if (count > expected || !media->writeCodedPicture(packet.get(), error) ||
            !sound->follow(++*written, media, error))
            break;
        av_packet_unref(packet.get());
    }
    // A failure from next(), writing or sound already holds its reason; a stop adds none.
    if (!error->empty() || stop_request::requested()) return false;
    if (count != expected)
        return fail(error, segment.path() + " holds " + std::to_string(count) + " pictures, not its " +
                               std::to_string(expected) + (count < expected ? ": it is cut short" : ""));
    // Only valid once next() has reached the end.
    if (!segment.picturesIntact())
        return fail(error, segment.path() +
                               ": its pictures are damaged (their checksum is not the one the segment "
                               "was written with)");
    return true;
}

}  // namespace

bool joinSegments(const CaptureOptions& options, const std::string& path, const Soundtrack* soundtrack,
                  std::string* error) {
    Segments segments;
    if (!gather(options.segmentFiles, &segments, error)) return false;
    const SegmentReader& first = *segments.begin()->second;
    const SegmentLabel& label = first.label();
    const bool ffv1 = first.parameters()->codec_id == AV_CODEC_ID_FFV1;
    // FFV1 pictures are only copied into Matroska.
    if (ffv1 && options.mp4) return fail(error, "FFV1 segments join into .mkv (.mp4 takes H.264)");

    const FrameGrid grid{label.fps};
    // The whole section on the labels' shared bounds and frame rate; every segment's offset and
    // the sound are measured from its first frame.
    const SectionFrames whole = framesBetween(grid, label.from, label.to);
    SectionSound sound(soundtrack, grid, whole);
    VideoSettings video{ffv1 ? VideoCodec::Ffv1 : VideoCodec::H264, label.width, label.height, label.fps};
    video.copiedFrom = first.parameters();
    MediaFile media;
    if (!media.open(path, options.mp4 ? "mp4" : "matroska", &video, {options.audio, sound.rate(), sound.until(whole.count())},
                    error))
        return false;
    int64_t written = 0;
    // Map order copies part 1 to N; each offset is how far that part's first frame lies past the
    // section's first.
    for (auto& [part, segment] : segments)
        if (!copyPictures(*segment, segment->label().frames.first - whole.first, &media, &sound, &written, error))
            return false;
    return sound.end(written, &media, error) && media.finish(error);
}
