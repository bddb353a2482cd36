/*
 * Walks an MP3 file frame by frame using only the 4-byte headers. After an ID3v2 tag is skipped,
 * readHeader gives each frame's length and sample count, and checkStream steps over the frame. It
 * stops at an ID3v1 tag, at the end, or at the first header that is cut, unreadable or longer than
 * the bytes left. The first frame's rate turns the counted samples into seconds, and a frame count
 * stated in a Xing or Info tag of the first frame is compared with the frames found.
 */
#include "assets/mp3_frames.h"

#include <cstdio>
#include <cstring>

namespace mp3 {
namespace {

constexpr int kBitrates[2][3][15] = {
    // MPEG 1: layers I, II, III (kbit/s)
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG 2 and 2.5
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

struct Frame {
    size_t bytes = 0;
    int rate = 0;
    int samples = 0;
    bool mpeg1 = false, mono = false;
};

// The frame whose header starts at p (4 bytes there), or false. A free
// bitrate (index 0) has no length of its own and counts as none.
bool readHeader(const uint8_t* p, Frame* frame) {
    // Eleven sync bits: all of the first byte and the top three bits of the second.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;  // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    // A reserved version or layer, a free or invalid bitrate and a reserved rate give no frame
    // length, so they count as no header.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    const int layer = 4 - layerBits;  // 1, 2, 3
    frame->mpeg1 = version == 3;
    frame->mono = (p[3] >> 6) == 3;
    // Version 3 (MPEG 1) picks the first row, 2 (MPEG 2) the second and 0 (MPEG 2.5) the third.
    frame->rate = kRates[version == 3 ? 0 : version == 2 ? 1 : 2][rateIndex];
    const long bitrate = kBitrates[frame->mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000L;
    if (layer == 1) {
        frame->samples = 384;
        frame->bytes = size_t((12 * bitrate / frame->rate + padding) * 4);
    } else {
        const bool half = layer == 3 && !frame->mpeg1;
        frame->samples = half ? 576 : 1152;
        // Integer division truncates: layer III of MPEG 1 at 128 kbit/s and 44100 Hz gives 144 *
        // 128000 / 44100 = 417 bytes, or 418 with padding.
        frame->bytes = size_t((half ? 72 : 144) * bitrate / frame->rate + padding);
    }
    return true;
}

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The frame count a Xing or Info header in this first frame states, or -1.
int64_t statedFrameCount(const uint8_t* frameStart, const Frame& frame) {
    // The tag follows the header and the side information, whose size depends on version and
    // channel mode; MPEG 1 stereo puts the tag at byte 36.
    const size_t sideInfo = frame.mpeg1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
    const size_t at = 4 + sideInfo;
    if (frame.bytes < at + 12) return -1;
    const uint8_t* tag = frameStart + at;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return -1;
    // Bit 0 of the tag's flags says the frame-count field is present; without that bit there is no
    // count.
    return (bigEndian32(tag + 4) & 1) ? int64_t(bigEndian32(tag + 8)) : -1;
}

// Past an ID3v2 tag at the start, if there is one.
size_t afterId3v2(const uint8_t* data, size_t length) {
    if (length < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    // The ID3v2 size is syncsafe, seven bits per byte. Size bytes 0, 0, 2, 1 give 2 << 7 | 1 =
    // 257, so the first frame is looked for at byte 267.
    const size_t size = size_t(data[6] & 0x7F) << 21 | size_t(data[7] & 0x7F) << 14 | size_t(data[8] & 0x7F) << 7 |
                        size_t(data[9] & 0x7F);
    const size_t footer = (data[5] & 0x10) ? 10 : 0;
    return 10 + size + footer;
}

std::string clockTime(double seconds) {
    char text[32];
    // Rounded to whole milliseconds: 83.4567 s gives 83457 ms, printed as 1:23.457.
    const long ms = long(seconds * 1000 + 0.5);
    std::snprintf(text, sizeof text, "%ld:%02ld.%03ld", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

}  // namespace

StreamCheck checkStream(const uint8_t* data, size_t length) {
    StreamCheck check;
    size_t at = afterId3v2(data, length);
    Frame first;
    if (at + 4 > length || !readHeader(data + at, &first)) {
        check.problem = "not an MP3 file (no MPEG audio frame at its start)";
        return check;
    }
    check.sampleRate = first.rate;
    // The tag is read only when the whole first frame lies inside the data.
    const int64_t stated = at + first.bytes <= length ? statedFrameCount(data + at, first) : -1;
    int64_t samples = 0;
    while (at < length) {
        Frame frame;
        // An ID3v1 tag counts only when it is exactly the last 128 bytes.
        if (length - at == 128 && std::memcmp(data + at, "TAG", 3) == 0) break;  // ID3v1
        if (length - at < 4) {
            check.problem = "cut short: its last frame's header is cut";
            break;
        }
        if (!readHeader(data + at, &frame)) {
            char where[96];
            std::snprintf(where, sizeof where, "damaged at %s (byte %zu: no MPEG audio frame where one should start)",
                          clockTime(double(samples) / first.rate).c_str(), at);
            check.problem = where;
            break;
        }
        // Comparing with length - at, which is positive inside the loop, cannot wrap the way at +
        // frame.bytes could.
        if (frame.bytes > length - at) {
            check.problem = "cut short: its last frame lacks " + std::to_string(frame.bytes - (length - at)) + " of its " +
                            std::to_string(frame.bytes) + " bytes";
            break;
        }
        at += frame.bytes;
        samples += frame.samples;
        ++check.frames;
    }
    // The seconds cover only the frames counted, so a damaged file reports how much sound comes
    // before the damage.
    check.seconds = double(samples) / first.rate;
    // The tag's own frame may or may not be among those it counts.
    if (check.ok() && stated >= 0 && check.frames < stated)
        check.problem = "cut short: " + std::to_string(check.frames) + " of the " + std::to_string(stated) +
                        " frames its header promises";
    return check;
}

}  // namespace mp3
