#include "media_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hash.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

#include "program/output_file.h"

namespace {

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

const char* encoderName(VideoCodec codec) { return codec == VideoCodec::H264 ? "libx264" : "ffv1"; }

const char* encoderName(AudioCodec codec) {
    switch (codec) {
        case AudioCodec::Aac: return "aac";
        case AudioCodec::Flac: return "flac";
        default: return "pcm_s16le";
    }
}

AVSampleFormat sampleFormatFor(AudioCodec codec) {
    switch (codec) {
        case AudioCodec::Aac: return AV_SAMPLE_FMT_FLTP;
        default: return AV_SAMPLE_FMT_S16;
    }
}

void describeColour(VideoCodec codec, AVCodecContext* context) {
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    const bool rgb = codec == VideoCodec::Ffv1;
    context->colorspace = rgb ? AVCOL_SPC_RGB : AVCOL_SPC_BT709;
    context->color_range = rgb ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
}

}  // namespace

AVPixelFormat pixelFormatFor(VideoCodec codec) {
    switch (codec) {
        case VideoCodec::H264: return AV_PIX_FMT_YUV420P;
        case VideoCodec::Ffv1: return AV_PIX_FMT_0RGB32;  // FFV1's 8-bit RGB, bit-exact
        default: return AV_PIX_FMT_RGB24;
    }
}

PictureChecksum::PictureChecksum() {
    av_hash_alloc(&context_, "murmur3");
    av_hash_init(context_);
}

PictureChecksum::~PictureChecksum() { av_hash_freep(&context_); }

void PictureChecksum::add(const AVPacket& picture) {
    uint8_t size[8];
    AV_WB64(size, uint64_t(picture.size));  // so bytes cannot move from one picture to the next unseen
    av_hash_update(context_, size, sizeof size);
    av_hash_update(context_, picture.data, size_t(picture.size));
}

std::string PictureChecksum::finish() {
    uint8_t hex[2 * AV_HASH_MAX_SIZE + 1] = {};
    av_hash_final_hex(context_, hex, sizeof hex);
    av_hash_init(context_);
    return reinterpret_cast<const char*>(hex);
}

bool picturesChecksum(const std::string& path, std::string* sum, std::string* error) {
    AVFormatContext* input = nullptr;
    if (int code = avformat_open_input(&input, path.c_str(), nullptr, nullptr); code < 0) {
        *error = "cannot read back " + path + ": " + describe(code);
        return false;
    }
    PictureChecksum checksum;
    AVPacket* packet = av_packet_alloc();
    int code;
    while ((code = av_read_frame(input, packet)) == 0) {
        if (input->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) checksum.add(*packet);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    if (code != AVERROR_EOF) {
        *error = "cannot read back " + path + ": " + describe(code);
        return false;
    }
    *sum = checksum.finish();
    return true;
}

struct MediaFile::State {
    std::string path;
    std::unique_ptr<OutputFile> output;  // the file is renamed into place once finished
    AVFormatContext* container = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    SwrContext* toEncoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* soundFrame = av_frame_alloc();
    AVRational copiedTimeBase{0, 1};  // of coded pictures copied in: one frame
    AVRational frameTime{0, 1};       // one frame of the video
    std::string written;              // the file the muxer writes
    bool checksum = false;            // the file ends with its pictures' checksum
    int64_t pictures = 0;
    std::vector<float> pending;  // stereo samples not yet a whole encoder frame
    int64_t soundPts = 0;

    // An abandoned file (a failure before finish) is closed and removed.
    ~State() {
        if (container && container->pb) avio_closep(&container->pb);
        avformat_free_context(container);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        swr_free(&toEncoder);
        av_packet_free(&packet);
        av_frame_free(&soundFrame);
    }

    bool fail(std::string* error, const std::string& what, int code) {
        *error = path + ": " + what + (code < 0 ? ": " + describe(code) : "");
        return false;
    }
    // A failure once the file exists: it is removed (the muxer may still
    // hold it open; nothing more is written), and the message says so.
    bool failWriting(std::string* error, int code) {
        output.reset();
        *error = "cannot write " + path + ": " + describe(code) + "; nothing was written";
        return false;
    }

    // The stream of coded pictures copied in, as their parameters describe them.
    bool openCopiedVideo(const VideoSettings& settings, std::string* error) {
        videoStream = avformat_new_stream(container, nullptr);
        if (!videoStream || avcodec_parameters_copy(videoStream->codecpar, settings.copiedFrom) < 0)
            return fail(error, "out of memory", 0);
        videoStream->codecpar->codec_tag = 0;  // the new container's own
        videoStream->time_base = copiedTimeBase = {1, settings.fps};
        videoStream->avg_frame_rate = {settings.fps, 1};
        return true;
    }

    bool openVideo(const VideoSettings& settings, std::string* error) {
        if (settings.copiedFrom) return openCopiedVideo(settings, error);
        const AVCodec* codec = avcodec_find_encoder_by_name(encoderName(settings.codec));
        if (!codec) return fail(error, std::string("this FFmpeg has no ") + encoderName(settings.codec) + " encoder", 0);
        video = avcodec_alloc_context3(codec);
        video->width = settings.width;
        video->height = settings.height;
        video->pix_fmt = pixelFormatFor(settings.codec);
        video->time_base = {1, settings.fps};
        video->framerate = {settings.fps, 1};
        video->thread_count = 0;
        describeColour(settings.codec, video);
        if (settings.codec == VideoCodec::H264) {
            video->gop_size = std::max(1, settings.fps / 2);  // a key frame every half second, for seeking
            av_opt_set(video->priv_data, "preset", settings.preset.c_str(), 0);
            av_opt_set_int(video->priv_data, "crf", settings.crf, 0);
            av_opt_set(video->priv_data, "profile", settings.crf == 0 ? "high444" : "high", 0);
        } else {
            video->gop_size = 1;
            video->level = 3;
            av_opt_set_int(video->priv_data, "slicecrc", 1, 0);
        }
        if (container->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int code = avcodec_open2(video, codec, nullptr); code < 0) return fail(error, "cannot open the video encoder", code);
        videoStream = avformat_new_stream(container, nullptr);
        avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = video->framerate;
        return true;
    }

    // The chapter that spans the pictures, with their checksum as its tag;
    // the muxer writes a chapter added after the header with the trailer.
    // The checksum is taken from the pictures as the file gives them back
    // to a reader (the muxer may reframe them: H.264 goes in with start
    // codes and comes out with lengths), so what a join reads is what is
    // checked: every picture is in the file, the muxer's last cluster closed.
    bool addChecksumChapter(std::string* error) {
        if (int code = av_interleaved_write_frame(container, nullptr); code < 0) return failWriting(error, code);
        if (int code = av_write_frame(container, nullptr); code < 0) return failWriting(error, code);
        avio_flush(container->pb);
        std::string sum;
        if (!picturesChecksum(written, &sum, error)) return false;
        AVChapter** chapters = static_cast<AVChapter**>(
            av_realloc_array(container->chapters, container->nb_chapters + 1, sizeof *container->chapters));
        if (!chapters) return fail(error, "out of memory", 0);
        container->chapters = chapters;
        AVChapter* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter) return fail(error, "out of memory", 0);
        chapter->id = container->nb_chapters + 1;
        chapter->time_base = frameTime;
        chapter->end = pictures;
        av_dict_set(&chapter->metadata, "title", "pictures", 0);
        av_dict_set(&chapter->metadata, kPicturesChecksumTag, sum.c_str(), 0);
        chapters[container->nb_chapters++] = chapter;
        return true;
    }

    bool openSound(const SoundSettings& settings, std::string* error) {
        const AudioCodec codec = settings.codec;
        const int rate = settings.sampleRate;
        const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName(codec));
        if (!encoder) return fail(error, std::string("this FFmpeg has no ") + encoderName(codec) + " encoder", 0);
        sound = avcodec_alloc_context3(encoder);
        sound->sample_fmt = sampleFormatFor(codec);
        sound->sample_rate = rate;
        sound->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        sound->time_base = {1, rate};
        if (codec == AudioCodec::Aac) sound->bit_rate = 320000;
        if (container->oformat->flags & AVFMT_GLOBALHEADER) sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int code = avcodec_open2(sound, encoder, nullptr); code < 0) return fail(error, "cannot open the sound encoder", code);
        soundStream = avformat_new_stream(container, nullptr);
        avcodec_parameters_from_context(soundStream->codecpar, sound);
        soundStream->time_base = sound->time_base;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&toEncoder, &stereo, sound->sample_fmt, rate, &stereo, AV_SAMPLE_FMT_FLT, rate, 0,
                                nullptr) < 0 ||
            swr_init(toEncoder) < 0)
            return fail(error, "cannot convert sound for the encoder", 0);
        leadInSilence(settings.plannedSamples);
        return true;
    }

    // An encoder with priming (AAC) codes whole frames, and the container's
    // edit list trims the priming at the start and the last frame's padding
    // at the end; but some readers (FFmpeg's mp4 reader among them) keep
    // that padding, up to a frame of sound longer than the picture. Silence
    // before sample 0 that brings the planned length to whole frames leaves
    // no padding at the end; it is trimmed with the priming, by every reader.
    void leadInSilence(int64_t plannedSamples) {
        if (sound->initial_padding <= 0 || plannedSamples <= 0) return;
        const int frameSize = soundFrameSize();
        const int64_t silence = (frameSize - plannedSamples % frameSize) % frameSize;
        pending.assign(size_t(silence) * 2, 0.0f);
        soundPts = -silence;
    }

    int soundFrameSize() const {
        return sound->frame_size > 0 && !(sound->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
                   ? sound->frame_size
                   : 4096;
    }

    // Sends `count` pending samples as one frame.
    bool encodeSound(int count, std::string* error) {
        av_frame_unref(soundFrame);
        soundFrame->nb_samples = count;
        soundFrame->format = sound->sample_fmt;
        soundFrame->sample_rate = sound->sample_rate;
        av_channel_layout_copy(&soundFrame->ch_layout, &sound->ch_layout);
        if (int code = av_frame_get_buffer(soundFrame, 0); code < 0) return fail(error, "out of memory", code);
        const uint8_t* in = reinterpret_cast<const uint8_t*>(pending.data());
        swr_convert(toEncoder, soundFrame->data, count, &in, count);
        soundFrame->pts = soundPts;
        soundPts += count;
        pending.erase(pending.begin(), pending.begin() + size_t(count) * 2);
        return send(sound, soundStream, soundFrame, error);
    }

    // Encodes `frame` (null: flush) and writes whatever packets come out.
    bool send(AVCodecContext* encoder, AVStream* stream, AVFrame* frame, std::string* error) {
        if (int code = avcodec_send_frame(encoder, frame); code < 0) return fail(error, "encoding failed", code);
        int code;
        while ((code = avcodec_receive_packet(encoder, packet)) == 0)
            if (!write(packet, encoder->time_base, stream, error)) return false;
        return code == AVERROR(EAGAIN) || code == AVERROR_EOF ? true : fail(error, "encoding failed", code);
    }

    // Writes a coded packet whose times count in `timeBase` into `stream`.
    bool write(AVPacket* coded, AVRational timeBase, AVStream* stream, std::string* error) {
        if (stream == videoStream) ++pictures;
        av_packet_rescale_ts(coded, timeBase, stream->time_base);
        coded->stream_index = stream->index;
        if (int written = av_interleaved_write_frame(container, coded); written < 0)
            return failWriting(error, written);
        return true;
    }
};

MediaFile::MediaFile() : state_(std::make_unique<State>()) {}
MediaFile::~MediaFile() = default;

bool MediaFile::open(const std::string& path, const char* containerName, const VideoSettings* video,
                     const SoundSettings& sound, std::string* error, const MediaTags& tags) {
    State& s = *state_;
    s.path = path;
    s.output = std::make_unique<OutputFile>(path);
    if (!s.output->create(error)) return false;
    // The muxer knows only the temporary name: the mp4 muxer reopens its
    // file by name to move the index to the front.
    const std::string& temporary = s.written = s.output->handOverName();
    if (int code = avformat_alloc_output_context2(&s.container, nullptr, containerName, temporary.c_str()); code < 0)
        return s.fail(error, "cannot make the container", code);
    for (const auto& [name, value] : tags) av_dict_set(&s.container->metadata, name.c_str(), value.c_str(), 0);
    if (video && !s.openVideo(*video, error)) return false;
    if (video) s.frameTime = {1, video->fps};
    s.checksum = video && video->checksum;
    if (sound.sampleRate > 0 && !s.openSound(sound, error)) return false;
    if (int code = avio_open(&s.container->pb, temporary.c_str(), AVIO_FLAG_WRITE); code < 0)
        return s.failWriting(error, code);
    AVDictionary* muxerOptions = nullptr;
    // The index goes first, so the file starts playing before it is all downloaded.
    if (std::string(containerName) == "mp4") av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    const int code = avformat_write_header(s.container, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (code < 0) return s.failWriting(error, code);
    return true;
}

bool MediaFile::writePicture(AVFrame* picture, std::string* error) {
    return state_->send(state_->video, state_->videoStream, picture, error);
}

bool MediaFile::writeCodedPicture(AVPacket* packet, std::string* error) {
    return state_->write(packet, state_->copiedTimeBase, state_->videoStream, error);
}

bool MediaFile::writeSound(const float* interleaved, int64_t count, std::string* error) {
    State& s = *state_;
    s.pending.insert(s.pending.end(), interleaved, interleaved + count * 2);
    const int frameSize = s.soundFrameSize();
    while (int64_t(s.pending.size() / 2) >= frameSize)
        if (!s.encodeSound(frameSize, error)) return false;
    return true;
}

bool MediaFile::finish(std::string* error) {
    State& s = *state_;
    if (!s.output) return s.fail(error, "the file was not opened", 0);
    if (!s.pending.empty() && !s.encodeSound(int(s.pending.size() / 2), error)) return false;
    if (s.sound && !s.send(s.sound, s.soundStream, nullptr, error)) return false;
    if (s.video && !s.send(s.video, s.videoStream, nullptr, error)) return false;
    if (s.checksum && !s.addChecksumChapter(error)) return false;
    if (int code = av_write_trailer(s.container); code < 0) return s.failWriting(error, code);
    avio_flush(s.container->pb);  // closing reports no write error, so look before
    if (s.container->pb->error < 0) return s.failWriting(error, s.container->pb->error);
    if (int code = avio_closep(&s.container->pb); code < 0) return s.failWriting(error, code);
    return s.output->commit(error);
}
