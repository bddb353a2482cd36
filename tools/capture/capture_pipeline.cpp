/*
 * Runs the capture's two worker threads behind CapturePipeline. The GL thread takes a raw buffer
 * from `free` through nextBuffer, fills it and puts it on `filled` through submit. The convert
 * thread turns each buffer into an AVFrame, returns the buffer to `free` and queues the frame on
 * `converted`. The encode thread writes that frame and recycles it through `spare`. Every queue is
 * bounded, so a slow encoder first stalls conversion and then the GL thread. start must succeed
 * before nextBuffer or submit are called; finish or abandon closes `filled`, joins both threads
 * and then closes or lets go of the output.
 */
#include "capture_pipeline.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <thread>

#include "bounded_queue.h"
#include "cli/output_places.h"
#include "frame_times.h"
#include "media_file.h"
#include "png_io.h"

namespace {

// Only four raw buffers ever exist, so once all four are queued, converting or being filled,
// nextBuffer blocks the GL thread.
constexpr int kRawFrames = 4;        // read-back frames between the GL thread and the converter
constexpr int kConvertedFrames = 3;  // converted frames waiting for the encoder

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// RGBA rows bottom up in, the codec's pixel format rows top down out.
class ColourConverter {
public:
    // Keeps the size and format for convert; the scaler only changes pixel format, never size, and
    // open returns false when libswscale cannot make a context for them.
    bool open(int width, int height, AVPixelFormat format) {
        width_ = width, height_ = height, format_ = format;
        context_ = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, format,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!context_) return false;
        const bool yuv = format == AV_PIX_FMT_YUV420P;
        // Limited-range BT.709 for video players; RGB formats keep the full range.
        sws_setColorspaceDetails(context_, sws_getCoefficients(SWS_CS_ITU709), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), yuv ? 0 : 1, 0, 1 << 16, 1 << 16);
        return true;
    }
    ~ColourConverter() { sws_freeContext(context_); }

    // Into `frame` when given (a used one, back from the encoder), else a new one.
    FramePtr convert(const std::vector<uint8_t>& rgba, FramePtr frame) const {
        // A recycled frame that cannot be made writable is replaced, as is a missing one, by a
        // fresh frame with its own buffer; a null result reaches writeNext, which reports it as
        // out of memory.
        if (!frame || av_frame_make_writable(frame.get()) < 0) {
            frame.reset(av_frame_alloc());
            frame->width = width_;
            frame->height = height_;
            frame->format = format_;
            if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
        }
        // Scaling starts at the last row of the bottom-up RGBA and steps back by a negative
        // stride, so the top row comes out first: at 1920 wide the stride is 7680 and the start
        // offset is 7680 × 1079.
        const int stride = width_ * 4;
        const uint8_t* top = rgba.data() + size_t(stride) * (height_ - 1);
        const int upward = -stride;
        sws_scale(context_, &top, &upward, 0, height_, frame->data, frame->linesize);
        return frame;
    }

private:
    SwsContext* context_ = nullptr;
    int width_ = 0, height_ = 0;
    AVPixelFormat format_ = AV_PIX_FMT_NONE;
};

std::string pngPath(const std::string& folder, int64_t index) { return folder + "/" + cli::frameFileName(index); }

// Only plane 0 is read, three bytes a pixel, copied row by row so that any linesize padding beyond
// width × 3 is left out of the PNG.
bool writePng(const AVFrame& frame, const std::string& path, std::string* error) {
    png::Image image{frame.width, frame.height, 3, std::vector<uint8_t>(size_t(frame.width) * frame.height * 3)};
    const size_t row = size_t(frame.width) * 3;
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(frame.data[0] + size_t(frame.linesize[0]) * y, row, image.pixels.begin() + row * y);
    return png::write(path, image, error);
}

}  // namespace

// Everything both threads share, held on the heap by CapturePipeline so that its address stays
// fixed while the threads hold references to it.
struct CapturePipeline::Workers {
    CaptureOptions options;
    SectionSound sound;
    MediaTags tags;
    MediaFile media;
    ColourConverter converter;
    // The queues pass pointers into this vector, so it is filled once in start and never resized
    // while the threads run.
    std::vector<std::vector<uint8_t>> buffers;
    BoundedQueue<std::vector<uint8_t>*> free{kRawFrames}, filled{kRawFrames};
    BoundedQueue<FramePtr> converted{kConvertedFrames};
    // Frames back from the encoder, reused: fresh multi-megabyte buffers
    // each frame cost page faults. No more than this are ever in use.
    BoundedQueue<FramePtr> spare{kConvertedFrames + 2};
    std::thread convertThread, encodeThread;
    // Written only by the encode thread and read by stopWorkers after both joins.
    int64_t frames = 0;        // pictures written
    std::string error;         // the first failure

    Workers(const CaptureOptions& options, const Soundtrack* soundtrack, const SectionFrames& section,
            const MediaTags& tags)
        : options(options), sound(soundtrack, FrameGrid{options.fps}, section), tags(tags) {}

    bool png() const { return options.video == VideoCodec::Png; }

    // A PNG sequence opens a media file only for soundtrack.wav and only when there is sound (a
    // non-zero rate); its pictures go to separate files. Other codecs open one file whose
    // container follows options.mp4.
    bool open(const SectionFrames& section, std::string* why) {
        if (png()) {
            return !sound.rate() ||
                   media.open(options.out + "/soundtrack.wav", "wav", nullptr, {AudioCodec::Wav, sound.rate()}, why);
        }
        VideoSettings video{options.video, options.width, options.height, options.fps, options.crf, options.preset};
        video.checksum = options.segment();  // which the join checks
        const SoundSettings settings{options.audio, sound.rate(), sound.until(section.count())};
        return media.open(options.out, options.mp4 ? "mp4" : "matroska", &video, settings, why, tags);
    }

    // Loops until pop on `filled` returns false, which stopWorkers brings about by closing it. The
    // raw buffer goes back to `free` before the push onto `converted`, which may block, so the GL
    // thread can reuse it while the encoder is behind.
    void convertLoop() {
        std::vector<uint8_t>* raw = nullptr;
        while (filled.pop(&raw)) {
            FramePtr used;
            // Leaves `used` null when no spare frame is waiting, and convert then allocates one.
            spare.tryPop(&used);
            FramePtr frame = converter.convert(*raw, std::move(used));
            free.push(raw);
            converted.push(std::move(frame));
        }
        converted.close();
    }

    // Writes each picture, then the sound up to it, held back by the fade's
    // length so the cut can still fade wherever the capture ends.
    bool writeNext(AVFrame* frame) {
        if (!frame) {
            error = "out of memory";
            return false;
        }
        // The timestamp is the count of pictures already written, not the grid index, so the
        // output's first picture is at zero.
        frame->pts = frames;
        const bool written = png() ? writePng(*frame, pngPath(options.out, frames), &error)
                                   : media.writePicture(frame, &error);
        if (!written) return false;
        // The count includes this picture before sound.follow, so the sound is written up to its
        // end.
        ++frames;
        return sound.follow(frames, &media, &error);
    }

    // After the first failure, writing stops but popping goes on, so neither the convert thread
    // nor the GL thread blocks on a full queue; `error` therefore keeps the first failure's
    // message.
    void encodeLoop(std::atomic<bool>* failed) {
        FramePtr frame;
        while (converted.pop(&frame)) {
            if (!failed->load() && !writeNext(frame.get())) failed->store(true);  // keep draining
            if (frame) spare.push(std::move(frame));
        }
    }

    // Short-circuits: after a write error the sound is not ended. A PNG sequence without sound has
    // no media file to finish.
    bool close(std::string* why) {
        const bool ok = error.empty() && sound.end(frames, &media, &error) &&
                        (png() && !sound.rate() ? true : media.finish(&error));
        if (!ok) *why = error;
        return ok;
    }
};

CapturePipeline::CapturePipeline() = default;

// Finishing here, with its result ignored, still joins both threads before Workers is freed.
CapturePipeline::~CapturePipeline() {
    std::string ignored;
    if (workers_) finish(&ignored);
}

bool CapturePipeline::start(const CaptureOptions& options, const Soundtrack* soundtrack, const SectionFrames& section,
                            std::string* error, const MediaTags& tags) {
    // Workers exists from here on; a failed start resets it, so a later finish finds nothing and
    // returns true.
    workers_ = std::make_unique<Workers>(options, soundtrack, section, tags);
    Workers& w = *workers_;
    if (!w.converter.open(options.width, options.height, pixelFormatFor(options.video))) {
        *error = "cannot convert colours at this size";
        workers_.reset();
        return false;
    }
    if (!w.open(section, error)) {
        workers_.reset();
        return false;
    }
    // Each buffer holds width × height × 4 bytes: at 1920 × 1080 that is 8,294,400 bytes, four
    // times over.
    w.buffers.resize(kRawFrames, std::vector<uint8_t>(size_t(options.width) * options.height * 4));
    for (std::vector<uint8_t>& buffer : w.buffers) w.free.push(&buffer);
    w.convertThread = std::thread([&w] { w.convertLoop(); });
    w.encodeThread = std::thread([&w, this] { w.encodeLoop(&failed_); });
    return true;
}

// Blocks while `free` is empty; workers_ must exist, so this comes between a successful start and
// finish or abandon.
std::vector<uint8_t>* CapturePipeline::nextBuffer() {
    std::vector<uint8_t>* buffer = nullptr;
    workers_->free.pop(&buffer);
    return buffer;
}

void CapturePipeline::submit(std::vector<uint8_t>* frame) { workers_->filled.push(frame); }

// Closing `filled` ends convertLoop, whose closing of `converted` then ends encodeLoop, so the
// joins come in that order.
void CapturePipeline::stopWorkers() {
    Workers& w = *workers_;
    w.filled.close();
    w.convertThread.join();
    w.encodeThread.join();
    framesWritten_ = w.frames;
}

// Also returns true after an earlier finish, abandon or failed start, since each of those leaves
// workers_ null.
bool CapturePipeline::finish(std::string* error) {
    if (!workers_) return true;
    stopWorkers();
    const bool ok = workers_->close(error);
    workers_.reset();
    return ok;
}

void CapturePipeline::abandon() {
    if (!workers_) return;
    failed_.store(true);  // the frames still queued are dropped, not coded
    stopWorkers();
    workers_.reset();  // the file, never finished, is removed with it
}
