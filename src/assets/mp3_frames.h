// A soundtrack's MP3 stream checked without decoding: its MPEG audio frames
// are walked header to header (an ID3v2 tag may come first, an ID3v1 tag
// last), so a file that is no MP3, is damaged between its frames or is cut
// short is told in one line before a decoder meets it. A Xing or Info
// header's frame count (what LAME writes) is held against the frames found.
// Pure: bytes in, a verdict out. Depends on the standard library.
//
// Frame header (4 bytes, big-endian bits): 11 sync bits, version (MPEG 1,
// 2 or 2.5), layer (I, II, III), no-CRC bit, bitrate index, sample-rate
// index, padding bit, private bit, channel mode, mode extension, copyright,
// original, emphasis. A frame is 144 * bitrate / rate + padding bytes for
// layer III of MPEG 1 and for layer II, 72 * bitrate / rate + padding for
// layer III of MPEG 2 and 2.5, and (12 * bitrate / rate + padding) * 4 for
// layer I.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace mp3 {

struct StreamCheck {
    std::string problem;     // "" when every frame is where it should be
    int64_t frames = 0;      // frames found before the end or the problem
    int sampleRate = 0;      // of the first frame
    double seconds = 0;      // the sound those frames hold

    bool ok() const { return problem.empty(); }
};

StreamCheck checkStream(const uint8_t* data, size_t length);

}  // namespace mp3
