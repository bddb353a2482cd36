// BWL stream frame: header, channel records, then the pixel writer.
#include "bwl/bwl_decoder.h"

#include "bwl/byte_reader.h"

namespace bwl {

// All five fields are read before any check, so a stream under 20 bytes reports Truncated even
// when its magic is wrong. *header is written only once every check passes.
DecodeResult readHeader(const uint8_t* stream, size_t streamSize, BwlHeader* header) {
    ByteReader reader(stream, streamSize);
    uint32_t magic = 0;
    BwlHeader h;
    if (!reader.readU32(&magic) || !reader.readU32(&h.width) || !reader.readU32(&h.height) ||
        !reader.readU32(&h.pixelType) || !reader.readU32(&h.flags))
        return decodeError(DecodeStatus::Truncated, "stream is shorter than its 20-byte header");
    if (magic != kMagic) return decodeError(DecodeStatus::NotBwl, "stream does not start with \"BWLP\"");
    if (h.width == 0 || h.height == 0) return decodeError(DecodeStatus::Malformed, "image has no pixels");
    if (h.width > kMaxSide || h.height > kMaxSide)
        return decodeError(DecodeStatus::TooLarge, "image side is larger than 16384");
    if (h.pixelType >= kPixelLayoutCount) return decodeError(DecodeStatus::Unsupported, "unknown pixel type");
    *header = h;
    return decodeOk();
}

// Looks only at the first four bytes; a shorter stream gives false.
bool isBwl(const uint8_t* stream, size_t streamSize) {
    uint32_t magic = 0;
    ByteReader reader(stream, streamSize);
    return reader.readU32(&magic) && magic == kMagic;
}

thread_local std::unique_ptr<BwlDecoder::Workspace> BwlDecoder::spareWorkspace_;

// Taking the spare leaves the thread's slot empty, so a second decoder alive at the same time
// allocates its own workspace.
BwlDecoder::BwlDecoder()
    : workspace_(spareWorkspace_ ? std::move(spareWorkspace_) : std::make_unique<Workspace>()) {}

// Only one spare is kept per thread. If another destroyed decoder already left one, this workspace
// is freed with the decoder.
BwlDecoder::~BwlDecoder() {
    if (!spareWorkspace_) spareWorkspace_ = std::move(workspace_);
}

// Turning one order on clears the other; turning one off leaves the other unchanged.
void BwlDecoder::setBgrOutput(bool on) {
    settings_.bgrOutput = on;
    if (on) settings_.rgbOutput = false;
}

void BwlDecoder::setRgbOutput(bool on) {
    settings_.rgbOutput = on;
    if (on) settings_.bgrOutput = false;
}

uint32_t BwlDecoder::outputLayoutFor(const BwlHeader& header) const {
    return bwl::outputLayoutFor(header.pixelType, settings_);
}

size_t BwlDecoder::outputByteCount(uint32_t width, uint32_t height, uint32_t pixelType) const {
    return size_t(width) * height * bytesPerPixel(bwl::outputLayoutFor(pixelType, settings_));
}

size_t BwlDecoder::outputByteCountFor(const BwlHeader& header) const {
    return outputByteCount(header.width, header.height, header.pixelType);
}

// The destination size is checked and every channel is decoded into the workspace before
// writePixels runs, which is why an error leaves dst untouched.
DecodeResult BwlDecoder::decode(const uint8_t* stream, size_t streamSize, uint8_t* dst, size_t dstSize) {
    BwlHeader header;
    DecodeResult result = readHeader(stream, streamSize, &header);
    if (!result.ok()) return result;
    if (dstSize < outputByteCountFor(header))
        return decodeError(DecodeStatus::DestinationTooSmall, "destination is smaller than the decoded image");

    const PixelLayout layout = PixelLayout(outputLayoutFor(header));
    const size_t count = size_t(header.width) * header.height;
    const ChannelList channels = channelsOf(layout);
    // readHeader succeeded, so the stream is at least header-sized and this subtraction cannot
    // wrap.
    ByteReader reader(stream + kHeaderBytes, streamSize - kHeaderBytes);
    // Entries stay null for channels the layout does not use; writePixels receives the array
    // indexed by channel number.
    const float* planes[kChannelCount] = {};
    for (uint32_t n = 0; n < channels.count; ++n) {
        // Records come in channels.index order. resize on a reused workspace keeps the capacity
        // from earlier pictures.
        std::vector<float>& plane = workspace_->planes[channels.index[n]];
        plane.resize(count);
        ByteReader record;
        if (!reader.takeRecord(&record))
            return decodeError(DecodeStatus::Truncated, "channel record runs past the stream");
        result = workspace_->channelCoder.decode(record, header.width, header.height, plane.data());
        if (!result.ok()) return result;
        planes[channels.index[n]] = plane.data();
    }
    writePixels(layout, (header.flags & kFlagColourTransform) != 0, planes, count, dst);
    return decodeOk();
}

}  // namespace bwl
