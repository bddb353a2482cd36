/*
 * Decodes a soundtrack file whole into interleaved stereo float, and writes a section's share of
 * it into a media file. Decoder opens the best audio stream, sends it every packet of that stream,
 * then an empty one to drain. Each decoded frame goes through a resampler made from the first
 * frame's format. soundtrackSection cuts a run of samples, padded with silence and faded at its
 * end. SectionSound counts what it has written: follow stays one fade behind the pictures and end
 * writes the rest with the fade, so the fade falls at the file's real end.
 */
#include "soundtrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>

#include "media_file.h"

namespace {

constexpr int kFadeMilliseconds = 30;

// Deleters for the owning unique_ptrs; each calls the FFmpeg free function that takes a pointer to
// the pointer.
struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerCloser {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// 44.1 and 48 kHz pass as they are; anything else becomes 48 kHz.
int outputRate(int rate) { return rate == 44100 || rate == 48000 ? rate : 48000; }

class Decoder {
public:
    bool open(const std::string& path, std::string* error) {
        AVFormatContext* input = nullptr;
        if (int code = avformat_open_input(&input, path.c_str(), nullptr, nullptr); code < 0)
            return fail(error, path + ": " + describe(code));
        // Owned from here, so every later failure closes the input.
        input_.reset(input);
        if (int code = avformat_find_stream_info(input, nullptr); code < 0) return fail(error, path + ": " + describe(code));
        const AVCodec* codec = nullptr;
        // av_find_best_stream also hands back the decoder for that stream.
        stream_ = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return fail(error, path + ": no sound in it");
        codec_.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(codec_.get(), input->streams[stream_]->codecpar);
        codec_->pkt_timebase = input->streams[stream_]->time_base;
        if (int code = avcodec_open2(codec_.get(), codec, nullptr); code < 0) return fail(error, path + ": " + describe(code));
        return true;
    }

    // The loop ends only when the decoder itself reports its end, which comes after draining.
    bool decode(Soundtrack* out, std::string* error) {
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        bool draining = false;
        while (true) {
            if (!draining) {
                const int read = av_read_frame(input_.get(), packet.get());
                // An empty packet tells the decoder no more input comes, so it gives out the
                // frames it still holds.
                if (read == AVERROR_EOF) {
                    draining = true;
                    avcodec_send_packet(codec_.get(), nullptr);
                } else if (read < 0) {
                    return fail(error, "reading the soundtrack: " + describe(read));
                } else {
                    // Packets of other streams, such as pictures, are dropped.
                    const bool ours = packet->stream_index == stream_;
                    // A damaged packet is skipped, as a player would.
                    if (ours) avcodec_send_packet(codec_.get(), packet.get());
                    av_packet_unref(packet.get());
                }
            }
            int code;
            // Zero means a frame is ready; any other code leaves it to the outer loop to read on
            // or stop.
            while ((code = avcodec_receive_frame(codec_.get(), frame.get())) == 0) {
                if (!convert(frame.get(), out, error)) return false;
                av_frame_unref(frame.get());
            }
            if (code == AVERROR_EOF) break;
        }
        if (out->samples.empty()) return fail(error, "the soundtrack holds no sound");
        return true;
    }

private:
    // The resampler is made on the first frame only, from its rate, channel layout and sample
    // format, and converts every later frame with them.
    bool convert(const AVFrame* frame, Soundtrack* out, std::string* error) {
        if (!resampler_) {
            out->rate = outputRate(frame->sample_rate);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO, layout = frame->ch_layout;
            SwrContext* swr = nullptr;
            if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, out->rate, &layout,
                                    AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr) < 0) {
                swr_free(&swr);
                return fail(error, "cannot convert the soundtrack's samples");
            }
            resampler_.reset(swr);
        }
        // An upper bound on the frames this call may give. The vector grows by two floats per
        // frame, then shrinks to what swr_convert made; a negative result adds nothing.
        const int room = swr_get_out_samples(resampler_.get(), frame->nb_samples);
        const size_t at = out->samples.size();
        out->samples.resize(at + size_t(room) * 2);
        uint8_t* target = reinterpret_cast<uint8_t*>(out->samples.data() + at);
        const int made = swr_convert(resampler_.get(), &target, room, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        out->samples.resize(at + size_t(std::max(made, 0)) * 2);
        return true;
    }

    static bool fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }

    std::unique_ptr<AVFormatContext, InputCloser> input_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<SwrContext, ResamplerCloser> resampler_;
    int stream_ = -1;
};

}  // namespace

bool loadSoundtrack(const std::string& path, Soundtrack* soundtrack, std::string* error) {
    Decoder decoder;
    *soundtrack = {};
    return decoder.open(path, error) && decoder.decode(soundtrack, error);
}

std::vector<float> soundtrackSection(const Soundtrack& soundtrack, int64_t first, int64_t count, int64_t fadeSamples) {
    // Starts silent, so frames past the soundtrack's end stay zero.
    std::vector<float> section(size_t(count) * 2, 0.0f);
    // 0 when first is past the soundtrack's end, at most count.
    const int64_t available = std::clamp<int64_t>(soundtrack.frames() - first, 0, count);
    if (available > 0)
        std::copy_n(soundtrack.samples.begin() + first * 2, available * 2, section.begin());
    // Worked: count 1000, fadeSamples 1440: the fade covers all 1000 frames, gain running from
    // 999/1000 down to 0 on the last.
    const int64_t fade = std::min(fadeSamples, count);
    for (int64_t i = 0; i < fade; ++i) {
        const float gain = float(fade - 1 - i) / float(fade);
        const int64_t at = count - fade + i;
        section[size_t(at) * 2] *= gain;
        section[size_t(at) * 2 + 1] *= gain;
    }
    return section;
}

// 48 kHz: 48000 * 30 / 1000 = 1440 samples; 44.1 kHz: 1323; no soundtrack: rate 0, so 0.
int64_t SectionSound::fadeSamples() const { return int64_t(rate()) * kFadeMilliseconds / 1000; }

bool SectionSound::follow(int64_t pictures, MediaFile* media, std::string* error) {
    return writeUntil(until(pictures) - fadeSamples(), 0, media, error);
}

bool SectionSound::end(int64_t pictures, MediaFile* media, std::string* error) {
    return writeUntil(until(pictures), fadeSamples(), media, error);
}

// Advances written_ to end. An end not past written_ writes nothing, so follow is silent while
// until(pictures) is still below the fade.
bool SectionSound::writeUntil(int64_t end, int64_t fade, MediaFile* media, std::string* error) {
    if (!soundtrack_ || end <= written_) return true;
    // The soundtrack index of the section's first frame, plus what is already written.
    const int64_t first = grid_.sampleAt(section_.first, rate()) + written_;
    const std::vector<float> samples = soundtrackSection(*soundtrack_, first, end - written_, fade);
    written_ = end;
    return media->writeSound(samples.data(), int64_t(samples.size() / 2), error);
}
