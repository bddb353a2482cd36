// BWL decoder: turns one BWL stream (the texture pack's wavelet image format)
// into pixels in the caller's buffer. Pure: bytes in, bytes out, no I/O.
// Depends on: bwl/channel_layers.h (pad -> square -> wavelet -> bit-plane
// chain), bwl/pixel_layout.h.
//
// ---------------------------------------------------------------------------
// The BWL format
//
// All integers are u32 and all floats IEEE 754 single precision, both
// little-endian. Nothing is aligned or padded.
//
// Stream:
//   "BWLP" (magic) | width | height | pixelType | flags | channel records
//   pixelType is a PixelLayout (bwl_format.h) naming what was encoded:
//     0, 1, 3, 4, 8, 9 colour      -> channels 0, 1, 2
//     2, 5, 10 colour with alpha   -> channels 0, 1, 2, 3
//     6 grey                       -> channel 0
//     7 grey and alpha             -> channels 0, 3
//   flags bit 0: channels 0-2 hold luma Y = 0.299 R + 0.587 G + 0.114 B and
//   the differences R - Y and B - Y; clear: R, G, B. Channel 3 is alpha, and a
//   grey channel is always channel 0. Other flag bits are ignored.
//   Each channel record is u32 length + that many bytes of channel stream.
//
// Channel stream (pad record), for a channel of the image's width x height:
//   width | height | length | square record of
//   nextPowerOfTwo(width) x nextPowerOfTwo(height); decoding crops the
//   top-left width x height.
//
// Square record, for a power-of-two W x H:
//   W | H | tiles, each u32 length + wavelet record of a square of side S.
//   W == H: one tile of side W. Otherwise (S, B) = squareTileSides(short,
//   long): the short side doubles and the long side halves while the short
//   side is below half the long one; B == S is one tile, B == 2S two. A tall
//   image's tile holds, as its vertical strips of width W left to right, the
//   image's bands of S rows top to bottom (the second tile starts at row
//   H / 2); a wide image's tile holds, as its horizontal strips of height H
//   top to bottom, the image's bands of S columns left to right (the second
//   tile starts at column W / 2).
//
// Wavelet record, for a square of side S:
//   mode | S | tileSide | body
//   mode 0: one pyramid stream of side S (tileSide 0).
//   mode 1: a pyramid stream of side T = tileSide (a power of two, 2 <= T < S),
//   then for every level cur = T, 2T, ... below S, for every block row
//   by = 0, T/2, ... below cur and block column bx likewise: one band record
//   of side T that refines the (T/2)^2 block of the level image at (by, bx)
//   into the T x T block of the next level at (2 by, 2 bx).
//
// Pyramid stream, for side N = 2^n:
//   baseScale (float, unused) | N | bandBytes (unused) | bandCount = n + 1 |
//   band records of sides 1, 2, 4, ..., N.
//
// Band record:
//   length | scale (float) | side | coefficient block of `length` bytes.
//   A coefficient c (sign-magnitude u32, bit 31 = negative) stands for
//   c * float(1 / scale). Band side 1 sets the 1 x 1 image. Band side n = 2h
//   moves the h x h image to the even rows and columns of an n x n image and
//   fills the rest, cells of 2 x 2 taken column by column: first the pairs
//   (2i, 2j+1), (2i+1, 2j) of every cell, then (2i+1, 2j+1) of every cell.
//   Then one inverse LeGall 5/3 lifting level (symmetric extension) runs over
//   every column, then every row:
//     x[i] -= (x[i-1] + x[i+1]) / 4   even i, x[-1] = x[1]
//     x[i] += (x[i-1] + x[i+1]) / 2   odd i,  x[n] = x[n-2]
//   each sample formed in double precision and stored as float.
//
// Coefficient block:
//   count (1 for side 1, else 3 side^2 / 4) | bitBytes (multiple of 4) |
//   planeCount (0..31; 0 means all zero, no bits) | bit data.
//   Bits are read from 32-bit little-endian words, bit 31 first. For every
//   plane p = planeCount-1 down to 0:
//   - significance pass: 5 bits k; field width w = k + 1, run L = 2^k. While
//     coefficients not yet significant remain: flag 0 = skip L of them,
//     w += 1, L *= 2; flag 1 = read w bits v, (if w > 2: w -= 1, L /= 2),
//     skip v >> 1 of them, and unless that was the last of them the next one
//     becomes significant: it gets bit p, and the sign v & 1 in bit 31.
//     Skips pass over significant coefficients without counting them.
//   - refinement pass: one bit (bit p) for every coefficient that was
//     significant before this plane, in order.
//
// Pixels: the planes are converted to the output PixelLayout, R = Y + U,
// G = Y - 0.509 U - 0.194 V, B = Y + V (or the plain channels), every
// component truncated toward zero and clamped to 0..255. Row 0 of the stream
// is the top row of the picture and is written first.
// ---------------------------------------------------------------------------
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bwl/bwl_format.h"
#include "bwl/channel_layers.h"
#include "bwl/pixel_layout.h"

namespace bwl {

struct BwlHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelType = 0;
    uint32_t flags = 0;
};

// Reads the 20-byte header and checks what decoding relies on: the magic,
// sides of 1..kMaxSide and a known pixelType.
DecodeResult readHeader(const uint8_t* stream, size_t streamSize, BwlHeader* header);

// True when the stream starts with the magic.
bool isBwl(const uint8_t* stream, size_t streamSize);

class BwlDecoder {
public:
    BwlDecoder();
    ~BwlDecoder();
    BwlDecoder(const BwlDecoder&) = delete;
    BwlDecoder& operator=(const BwlDecoder&) = delete;

    // Byte order of colour output; turning one on turns the other off.
    void setBgrOutput(bool on);
    void setRgbOutput(bool on);
    bool bgrOutput() const { return settings_.bgrOutput; }
    bool rgbOutput() const { return settings_.rgbOutput; }
    // 0 keeps the stored depth; 15, 16, 24 and 32 force one.
    void setOutputBitDepth(uint32_t bits) { settings_.outputBitDepth = bits; }
    uint32_t outputBitDepth() const { return settings_.outputBitDepth; }

    // The PixelLayout decode writes for this header under the current settings.
    uint32_t outputLayoutFor(const BwlHeader& header) const;
    size_t outputByteCount(uint32_t width, uint32_t height, uint32_t pixelType) const;
    size_t outputByteCountFor(const BwlHeader& header) const;

    // Decodes the streamSize bytes at stream into dst, which must hold
    // outputByteCountFor(header) bytes. Reads stay inside the stream and
    // writes inside dst; on any error dst is left untouched. Bytes after the
    // last channel record that is needed are ignored.
    DecodeResult decode(const uint8_t* stream, size_t streamSize, uint8_t* dst, size_t dstSize);

private:
    // The channel chain and the planes, which hold every large buffer. A
    // decoder takes the thread's spare workspace when it is made and leaves
    // its own as the spare when destroyed, so a loader that makes a decoder
    // per picture (the texture bank does) reuses the memory instead of
    // faulting in megabytes of fresh pages for every picture. The spare
    // lives until its thread ends.
    struct Workspace {
        PadLayer channelCoder;
        std::vector<float> planes[kChannelCount];
    };
    static thread_local std::unique_ptr<Workspace> spareWorkspace_;

    OutputSettings settings_;
    std::unique_ptr<Workspace> workspace_;
};

}  // namespace bwl
