#include "media_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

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

struct MediaFile::State {
    std::string path;
    AVFormatContext* container = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    SwrContext* toEncoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* soundFrame = av_frame_alloc();
    AVRational copiedTimeBase{0, 1};  // of coded pictures copied in: one frame
    std::vector<float> pending;  // stereo samples not yet a whole encoder frame
    int64_t soundPts = 0;
    bool headerWritten = false;

    ~State() {
        if (container && headerWritten) av_write_trailer(container);  // an abandoned file still closes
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
        av_packet_rescale_ts(coded, timeBase, stream->time_base);
        coded->stream_index = stream->index;
        if (int written = av_interleaved_write_frame(container, coded); written < 0)
            return fail(error, "cannot write", written);
        return true;
    }
};

MediaFile::MediaFile() : state_(std::make_unique<State>()) {}
MediaFile::~MediaFile() = default;

bool MediaFile::open(const std::string& path, const char* containerName, const VideoSettings* video,
                     const SoundSettings& sound, std::string* error, const MediaTags& tags) {
    State& s = *state_;
    s.path = path;
    if (int code = avformat_alloc_output_context2(&s.container, nullptr, containerName, path.c_str()); code < 0)
        return s.fail(error, "cannot make the container", code);
    for (const auto& [name, value] : tags) av_dict_set(&s.container->metadata, name.c_str(), value.c_str(), 0);
    if (video && !s.openVideo(*video, error)) return false;
    if (sound.sampleRate > 0 && !s.openSound(sound, error)) return false;
    if (int code = avio_open(&s.container->pb, path.c_str(), AVIO_FLAG_WRITE); code < 0)
        return s.fail(error, "cannot create the file", code);
    AVDictionary* muxerOptions = nullptr;
    // The index goes first, so the file starts playing before it is all downloaded.
    if (std::string(containerName) == "mp4") av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    const int code = avformat_write_header(s.container, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (code < 0) return s.fail(error, "cannot write", code);
    s.headerWritten = true;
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
    if (!s.pending.empty() && !s.encodeSound(int(s.pending.size() / 2), error)) return false;
    if (s.sound && !s.send(s.sound, s.soundStream, nullptr, error)) return false;
    if (s.video && !s.send(s.video, s.videoStream, nullptr, error)) return false;
    s.headerWritten = false;
    if (int code = av_write_trailer(s.container); code < 0) return s.fail(error, "cannot write", code);
    avio_flush(s.container->pb);  // closing reports no write error, so look before
    if (s.container->pb->error < 0) return s.fail(error, "cannot write", s.container->pb->error);
    if (int code = avio_closep(&s.container->pb); code < 0) return s.fail(error, "cannot write", code);
    return true;
}
