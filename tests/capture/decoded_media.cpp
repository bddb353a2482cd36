/*
 * Opens a file with libavformat and gives the best video stream and the best audio stream one
 * Decoder each. Each packet is sent to the decoder of its stream, and receive() then drains every
 * frame that is ready. At the end, a null packet flushes the frames the codecs still hold.
 * Pictures are converted to packed RGB24 and sound is appended as interleaved float, each with a
 * time in seconds: best_effort_timestamp multiplied by the stream's time base. A file with neither
 * stream fails.
 */
#include "decoded_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// When the file has no stream of the type, stream stays negative and context stays null;
// decodeMedia tests for the null context to skip the decoder.
struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&context); }

    bool open(AVFormatContext* input, AVMediaType type) {
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(input, type, -1, -1, &codec, 0);
        if (stream < 0) return false;
        context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, input->streams[stream]->codecpar);
        // Gives the decoder the packets' time base, in which it reports best_effort_timestamp.
        context->pkt_timebase = input->streams[stream]->time_base;
        return avcodec_open2(context, codec, nullptr) == 0;
    }
};

// Converted by the colour description the file carries, with exact
// rounding and chroma interpolated for every pixel, as a player's shader
// would: swscale's fast path reads about a level darker, which the colour
// test would blame on the capture.
void keepPicture(const AVFrame* frame, double time, DecodedMedia* media) {
    constexpr int kExact = SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
    SwsContext* toRgb = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                       frame->height, AV_PIX_FMT_RGB24, kExact, nullptr, nullptr, nullptr);
    // Uses the BT.709 coefficients when the frame is tagged with them, otherwise swscale's
    // default. The input counts as full range only when it is tagged JPEG range, and the output is
    // always full range. Brightness is 0, and contrast and saturation are 1 << 16, which is 1.0 in
    // 16.16 fixed point.
    const int* coefficients = sws_getCoefficients(frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    sws_setColorspaceDetails(toRgb, coefficients, frame->color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0,
                             1 << 16, 1 << 16);
    // One tightly packed buffer with a stride of width × 3 bytes: 320x240 takes 230400 bytes.
    std::vector<uint8_t> rgb(size_t(frame->width) * frame->height * 3);
    uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {frame->width * 3};
    sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(toRgb);
    // Set again for each frame, so the last picture's size is the one kept.
    media->width = frame->width;
    media->height = frame->height;
    media->pictures.push_back(std::move(rgb));
    media->pictureTimes.push_back(time);
}

void keepSound(const AVFrame* frame, double time, DecodedMedia* media) {
    // soundStart is the time of the first sound frame only; later frames only append.
    if (media->sound.empty()) media->soundStart = time;
    media->sampleRate = frame->sample_rate;
    media->channels = frame->ch_layout.nb_channels;
    SwrContext* toFloat = nullptr;
    // The input and output use the same layout and rate, so only the sample format changes: planar
    // or packed input becomes packed float, and the sample count stays as it is.
    AVChannelLayout layout = frame->ch_layout;
    swr_alloc_set_opts2(&toFloat, &layout, AV_SAMPLE_FMT_FLT, frame->sample_rate, &layout,
                        AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    swr_init(toFloat);
    const size_t at = media->sound.size();
    // Grows by nb_samples × channels floats: 1024 stereo samples add 2048.
    media->sound.resize(at + size_t(frame->nb_samples) * media->channels);
    uint8_t* out = reinterpret_cast<uint8_t*>(media->sound.data() + at);
    swr_convert(toFloat, &out, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    swr_free(&toFloat);
}

void receive(Decoder& decoder, AVFrame* frame, double timeBase, DecodedMedia* media) {
    while (avcodec_receive_frame(decoder.context, frame) == 0) {
        const double time = double(frame->best_effort_timestamp) * timeBase;
        if (decoder.context->codec_type == AVMEDIA_TYPE_VIDEO)
            keepPicture(frame, time, media);
        else
            keepSound(frame, time, media);
        // Releases the frame's buffers so the same AVFrame can take the next frame.
        av_frame_unref(frame);
    }
}

}  // namespace

bool decodeMedia(const std::string& path, DecodedMedia* media, std::string* error) {
    *media = {};
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(input, nullptr) < 0) {
        *error = "cannot open " + path;
        avformat_close_input(&input);
        return false;
    }
    Decoder video, sound;
    const bool hasVideo = video.open(input, AVMEDIA_TYPE_VIDEO);
    media->hasSound = sound.open(input, AVMEDIA_TYPE_AUDIO);
    if (hasVideo) media->frameRate = av_q2d(input->streams[video.stream]->avg_frame_rate);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input, packet) >= 0) {
        // Packets of any other stream, and of a stream whose decoder did not open, are dropped.
        for (Decoder* decoder : {&video, &sound}) {
            if (!decoder->context || packet->stream_index != decoder->stream) continue;
            avcodec_send_packet(decoder->context, packet);
            receive(*decoder, frame, av_q2d(input->streams[decoder->stream]->time_base), media);
        }
        av_packet_unref(packet);
    }
    for (Decoder* decoder : {&video, &sound}) {
        if (!decoder->context) continue;
        // The null packet puts the decoder into draining, and receive() then takes the frames it
        // still holds.
        avcodec_send_packet(decoder->context, nullptr);
        receive(*decoder, frame, av_q2d(input->streams[decoder->stream]->time_base), media);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&input);
    // The error is set only when both opens failed; a file with just one of the two still
    // succeeds.
    if (!hasVideo && !media->hasSound) *error = path + " has neither picture nor sound";
    return hasVideo || media->hasSound;
}
