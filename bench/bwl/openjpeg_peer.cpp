// OpenJPEG through in-memory streams. The rate is refined a few times so that
// the codestream lands within a percent or two of the requested size.
#include "openjpeg_peer.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bwl_bench {
namespace {

// Reads from `source` or writes to `sink`, whichever the stream is for.
struct MemoryStream {
    // Holds both directions: `source` is set for decoding and `sink` for encoding, and `position`
    // is the one cursor that the read, write, skip and seek callbacks below all move.
    const std::vector<uint8_t>* source = nullptr;
    std::vector<uint8_t>* sink = nullptr;
    size_t position = 0;
};

OPJ_SIZE_T readBytes(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    // At or past the end of the data, an all-ones count tells the OpenJPEG stream that no bytes
    // remain.
    if (s->position >= s->source->size()) return OPJ_SIZE_T(-1);
    const size_t n = std::min(count, s->source->size() - s->position);
    std::memcpy(buffer, s->source->data() + s->position, n);
    s->position += n;
    return n;
}

OPJ_SIZE_T writeBytes(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    // A write can start beyond the current end after a seek or skip, so the sink grows to cover it
    // and `resize` zero-fills any gap.
    if (s->sink->size() < s->position + count) s->sink->resize(s->position + count);
    std::memcpy(s->sink->data() + s->position, buffer, count);
    s->position += count;
    return count;
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user) {
    // Only the cursor moves, so a later read past the end reports end of data and a later write
    // grows the sink.
    static_cast<MemoryStream*>(user)->position += size_t(count);
    return count;
}

OPJ_BOOL seekTo(OPJ_OFF_T offset, void* user) {
    static_cast<MemoryStream*>(user)->position = size_t(offset);
    return OPJ_TRUE;
}

opj_stream_t* openStream(MemoryStream* memory) {
    const bool input = memory->source != nullptr;
    // The stream buffers 65536 bytes at a time, and the flag marks it as an input stream only when
    // there is a source to read.
    opj_stream_t* stream = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
    opj_stream_set_read_function(stream, readBytes);
    opj_stream_set_write_function(stream, writeBytes);
    opj_stream_set_skip_function(stream, skipBytes);
    opj_stream_set_seek_function(stream, seekTo);
    opj_stream_set_user_data(stream, memory, nullptr);
    // Only a decoding stream is told the total length of its data.
    if (input) opj_stream_set_user_data_length(stream, memory->source->size());
    return stream;
}

opj_image_t* makeImage(const std::vector<uint8_t>& rgb, int width, int height) {
    opj_image_cmptparm_t components[3];
    // Zeroing first leaves every field not set below at zero, so each component is unsigned with
    // no offset.
    std::memset(components, 0, sizeof components);
    for (opj_image_cmptparm_t& c : components) {
        c.dx = c.dy = 1;
        c.w = OPJ_UINT32(width);
        c.h = OPJ_UINT32(height);
        c.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, components, OPJ_CLRSPC_SRGB);
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    // Converts interleaved pixels to planes: channel c of pixel i comes from byte i * 3 + c.
    for (size_t i = 0; i < size_t(width) * height; ++i)
        for (int c = 0; c < 3; ++c) image->comps[c].data[i] = rgb[i * 3 + c];
    return image;
}

// A fresh image each time: for a single tile the encoder takes over the
// component buffers.
std::vector<uint8_t> encodeAtRatio(const std::vector<uint8_t>& rgb, int width, int height, float ratio) {
    opj_image_t* image = makeImage(rgb, width, height);
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // One quality layer at the given compression ratio, with distortion allocation turned on so
    // that the ratio sets the output size, and the colour transform applied.
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = ratio;
    parameters.cp_disto_alloc = 1;
    parameters.irreversible = 0;  // 5/3
    parameters.tcp_mct = 1;
    std::vector<uint8_t> bytes;
    MemoryStream memory{nullptr, &bytes};
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_stream_t* stream = openStream(&memory);
    const bool ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace

std::vector<uint8_t> encodeJ2k(const std::vector<uint8_t>& rgb, int width, int height, size_t targetBytes) {
    // Example: 512 x 512 x 3 = 786432 source bytes and a 50000-byte target give a ratio of about
    // 15.7. If that produces 55000 bytes, the error is 1.1 and the next ratio is about 17.3, which
    // yields a smaller codestream.
    float ratio = float(rgb.size()) / float(targetBytes);
    std::vector<uint8_t> best;
    // Makes up to eight attempts and keeps the one closest to the target. It stops early once an
    // attempt is within 1 % of the target, or on the first failed encode, so a failed first
    // attempt returns empty.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<uint8_t> bytes = encodeAtRatio(rgb, width, height, ratio);
        if (bytes.empty()) break;
        const double error = double(bytes.size()) / double(targetBytes);
        if (best.empty() || std::fabs(error - 1) < std::fabs(double(best.size()) / double(targetBytes) - 1))
            best = std::move(bytes);
        if (std::fabs(error - 1) < 0.01) break;
        ratio = float(ratio * error);
    }
    return best;
}

bool decodeJ2k(const std::vector<uint8_t>& codestream, std::vector<uint8_t>* rgb) {
    MemoryStream memory{&codestream, nullptr};
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_stream_t* stream = openStream(&memory);
    opj_image_t* image = nullptr;
    bool ok = opj_setup_decoder(codec, &parameters) && opj_codec_set_threads(codec, 0) &&
              opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
              opj_end_decompress(codec, stream) && image->numcomps == 3;
    if (ok) {
        // Takes the pixel count from component 0 alone, so all three planes are read as that size.
        const size_t count = size_t(image->comps[0].w) * image->comps[0].h;
        rgb->resize(count * 3);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) (*rgb)[i * 3 + c] = uint8_t(std::clamp(image->comps[c].data[i], 0, 255));
    }
    opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return ok;
}

}  // namespace bwl_bench
