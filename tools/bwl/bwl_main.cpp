// bwl: the codec on the command line.
//   bwl encode [--quality Q] IN.png OUT.bwl   PNG (grey, grey+alpha, RGB, RGBA) to BWL;
//                                             Q scales the quantiser steps, 0.01 to 100, 1 by default
//   bwl decode IN.bwl OUT.png                 BWL to PNG in the stream's channels
//   bwl decode --raw IN.bwl OUT.raw           exactly the texture bank's bytes (BGR, depth 0)
//   bwl info IN.bwl                           header, channels, bands and sizes
// An OUT that is already there is replaced only with --overwrite.
// Exit code 0 on success, 2 for a wrong command line, 1 for a failure, each
// with one line on stderr.
// Depends on: bwl/ (codec), png_io (veltrano_png).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "bwl/bwl_encoder.h"
#include "bwl/stream_info.h"
#include "cli/command_line.h"
#include "cli/output_places.h"
#include "png_io.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/stop_request.h"

namespace {

// 256 << 20 is 268,435,456 bytes; readFile refuses anything larger with "cannot read".
constexpr long kMaxInputBytes = 256L << 20;

// The bounds cli::realNumber checks --quality against; the value then goes to the encoder
// unchanged.
constexpr float kMinQuality = 0.01f, kMaxQuality = 100.0f;

// The parsed command line. in and out serve every subcommand, raw only decode, and overwrite only
// encode and decode; what is set from whichever subcommand was parsed.
struct BwlCommand {
    enum What { kEncode, kDecode, kInfo } what = kInfo;
    std::string in, out;
    float quality = 1.0f;
    bool raw = false, overwrite = false;
};

// Usage problems, such as a wrong OUT extension, come back as usageError (exit 2). A place where
// OUT cannot be written comes back as a failure (exit 1).
cli::Outcome parseCommand(const std::vector<std::string>& args, BwlCommand* command) {
    CLI::App app("The BWL image codec on the command line.", "bwl");
    // Exactly one of encode, decode and info must be given.
    app.require_subcommand(1);
    CLI::App* encode = app.add_subcommand("encode", "PNG (grey, grey+alpha, RGB, RGBA) to BWL");
    encode->add_option("--quality", command->quality,
                       "scales the quantiser steps: smaller is finer and larger, larger coarser and smaller")
        ->type_name("Q")
        ->check(cli::realNumber(kMinQuality, kMaxQuality))
        ->capture_default_str();
    encode->add_option("IN.png", command->in)->required();
    encode->add_option("OUT.bwl", command->out)->required();
    encode->add_flag("--overwrite", command->overwrite, "replace OUT.bwl if it is already there");
    CLI::App* decode = app.add_subcommand("decode", "BWL to PNG in the stream's channels");
    decode->add_flag("--raw", command->raw, "write exactly the texture bank's bytes (BGR, depth 0)");
    decode->add_option("IN.bwl", command->in)->required();
    decode->add_option("OUT", command->out)->required();
    decode->add_flag("--overwrite", command->overwrite, "replace OUT if it is already there");
    CLI::App* info = app.add_subcommand("info", "header, channels, bands and sizes");
    info->add_option("IN.bwl", command->in)->required();
    const cli::Outcome outcome = cli::parse(app, args);
    // Set even when parsing fails; if no subcommand was parsed, what stays at kInfo.
    command->what = encode->parsed() ? BwlCommand::kEncode : decode->parsed() ? BwlCommand::kDecode : BwlCommand::kInfo;
    if (!outcome.run()) return outcome;
    // An output holds the format its name says; raw bytes take any name.
    std::string problem;
    // encode must write .bwl and decode .png; with --raw any name is allowed.
    if (command->what == BwlCommand::kEncode) problem = cli::extensionProblem("OUT.bwl", command->out, {".bwl"});
    if (command->what == BwlCommand::kDecode && !command->raw)
        problem = cli::extensionProblem("OUT", command->out, {".png"});
    if (!problem.empty()) return cli::usageError(problem);
    // info writes nothing, so there is no output place to check.
    if (command->what == BwlCommand::kInfo) return outcome;
    // The --overwrite flag decides whether an existing OUT counts as a problem.
    problem = cli::fileOutputProblem(command->out, command->overwrite);
    return problem.empty() ? outcome : cli::failure("OUT: " + problem);
}

// Prints the message through diagnostics and gives the failure exit code 1.
int fail(const std::string& message) {
    diagnostics::print("%s", message.c_str());
    return 1;
}

// Finds the size by seeking to the end and reads the whole file in one fread; a short read, a
// negative ftell or an oversize file all fail. The file is closed on every path once it has
// opened.
bool readFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    bool ok = size >= 0 && size <= kMaxInputBytes;
    if (ok) {
        bytes->resize(size_t(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    if (!ok) *error = "cannot read " + path;
    return ok;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return writeWholeFile(path, bytes.data(), bytes.size(), error);
}

// The PNG's interleaved pixels go to the encoder with their channel count. An empty stream means
// the encoder refused this picture at this quality, so the message names the picture's size.
int encodeCommand(const std::string& in, const std::string& out, float quality) {
    png::Image image;
    std::string error;
    if (!png::read(in, &image, &error)) return fail(in + ": " + error);
    const std::vector<uint8_t> stream =
        bwl::encode(image.pixels.data(), image.width, image.height, image.channels, {quality});
    if (stream.empty()) return fail(in + ": cannot encode a " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " picture at this quality");
    if (!writeFile(out, stream, &error)) return fail(error);
    return 0;
}

// Both functions copy the top bits into the freed low bits so that the full range maps to 0..255:
// expand5(31) = 248 | 7 = 255, expand5(16) = 128 | 4 = 132, and expand6(63) = 252 | 3 = 255.
uint8_t expand5(uint32_t v) { return uint8_t(v << 3 | v >> 2); }
uint8_t expand6(uint32_t v) { return uint8_t(v << 2 | v >> 4); }

// Turns decoded pixels of an RGB-ordered layout into a PNG image.
png::Image toPng(bwl::PixelLayout layout, const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
    using L = bwl::PixelLayout;
    const size_t count = size_t(width) * height;
    // Grey8 gives 1 channel, GreyAlpha16 2, the alpha layouts 4 and all the rest 3, so an Rgbx32
    // pixel loses its fourth byte.
    const bool alpha = layout == L::Rgba32 || layout == L::Argb1555 || layout == L::GreyAlpha16;
    const int channels = layout == L::Grey8 ? 1 : layout == L::GreyAlpha16 ? 2 : alpha ? 4 : 3;
    png::Image image{int(width), int(height), channels, std::vector<uint8_t>(count * channels)};
    // The stride of one pixel in the decoded buffer, which can differ from the PNG's channel
    // count.
    const uint32_t size = bwl::bytesPerPixelOf(uint32_t(layout));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels[i * size];
        uint8_t* q = &image.pixels[i * channels];
        // Builds a little-endian 16-bit word from the first two bytes, with 0 as the high byte for
        // 1-byte layouts; only the packed cases read it.
        const uint32_t word = uint32_t(p[0]) | uint32_t(size > 1 ? p[1] : 0) << 8;
        switch (layout) {
        // Red is bits 10 to 14, green 5 to 9 and blue 0 to 4. Only Argb1555 reads bit 15, as alpha
        // 255 or 0. Example: 0x7C00 gives red 255, green 0, blue 0.
        case L::Rgb555:
        case L::Argb1555:
            q[0] = expand5(word >> 10 & 31), q[1] = expand5(word >> 5 & 31), q[2] = expand5(word & 31);
            if (alpha) q[3] = (word >> 15) ? 255 : 0;
            break;
        // The word has 16 bits, so word >> 11 is already the 5-bit red field; green takes 6 bits.
        case L::Rgb565:
            q[0] = expand5(word >> 11), q[1] = expand6(word >> 5 & 63), q[2] = expand5(word & 31);
            break;
        // decodeCommand asks for RGB output, so byte layouts already have PNG's order and are
        // copied straight.
        default:
            for (int c = 0; c < channels; ++c) q[c] = p[c];
        }
    }
    return image;
}

// The header is read first because the buffer is sized by outputByteCountFor(header). That count
// comes from the same decoder whose output options were just set.
int decodeCommand(const std::string& in, const std::string& out, bool raw) {
    std::vector<uint8_t> stream;
    std::string error;
    if (!readFile(in, &stream, &error)) return fail(error);
    bwl::BwlHeader header;
    bwl::DecodeResult result = bwl::readHeader(stream.data(), stream.size(), &header);
    if (!result.ok()) return fail(in + ": " + result.message);
    bwl::BwlDecoder decoder;
    // --raw keeps the bank's BGR order at output bit depth 0 and writes the bytes untouched,
    // without a PNG.
    if (raw) {
        decoder.setBgrOutput(true);
        decoder.setOutputBitDepth(0);
    } else {
        decoder.setRgbOutput(true);
    }
    std::vector<uint8_t> pixels(decoder.outputByteCountFor(header));
    result = decoder.decode(stream.data(), stream.size(), pixels.data(), pixels.size());
    if (!result.ok()) return fail(in + ": " + result.message);
    if (raw) return writeFile(out, pixels, &error) ? 0 : fail(error);
    // The layout from the same configured decoder tells toPng how to unpack each pixel.
    const png::Image image = toPng(bwl::PixelLayout(decoder.outputLayoutFor(header)), pixels, header.width, header.height);
    return png::write(out, image, &error) ? 0 : fail(error);
}

// Indexed by layout number, so the order of names must follow the numbering of the layouts;
// numbers outside the table give "unknown".
const char* layoutName(uint32_t layout) {
    static const char* const names[] = {"Rgb24",  "Rgbx32", "Rgba32",      "Bgr24",  "Bgrx32",  "Bgra32",
                                        "Grey8", "GreyAlpha16", "Rgb555", "Rgb565", "Argb1555"};
    return layout < bwl::kPixelLayoutCount ? names[layout] : "unknown";
}

// Channel 3 is always alpha. A grey stream calls every other channel grey. Otherwise channels 0 to
// 2 are luma and colour differences when the colour transform flag is set, and red, green and blue
// when it is not.
const char* channelName(uint32_t channel, bool colourTransform, bool grey) {
    if (channel == 3) return "alpha";
    if (grey) return "grey";
    static const char* const transformed[] = {"luma", "red - luma", "blue - luma"};
    static const char* const plain[] = {"red", "green", "blue"};
    return colourTransform ? transformed[channel] : plain[channel];
}

void printInfo(const std::string& path, size_t streamBytes, const bwl::StreamInfo& info) {
    const bwl::BwlHeader& h = info.header;
    const bool transform = (h.flags & bwl::kFlagColourTransform) != 0;
    // Types 6 and 7 are Grey8 and GreyAlpha16 in layoutName's table.
    const bool grey = h.pixelType == 6 || h.pixelType == 7;
    // Set to BGR output only to report the layout and byte count the texture bank would receive.
    bwl::BwlDecoder bank;
    bank.setBgrOutput(true);
    std::printf("%s: BWL %u x %u, pixelType %u (%s), flags %u%s, %zu bytes (%zu used)\n", path.c_str(), h.width,
                h.height, h.pixelType, layoutName(h.pixelType), h.flags, transform ? " (luma + colour differences)" : "",
                streamBytes, info.bytesUsed);
    std::printf("texture bank output: %s, %zu bytes\n", layoutName(bank.outputLayoutFor(h)), bank.outputByteCountFor(h));
    for (const bwl::ChannelInfo& c : info.channels) {
        std::printf("channel %u (%s): %u bytes, %u x %u in %u x %u, %zu tile(s)\n", c.channel,
                    channelName(c.channel, transform, grey), c.recordBytes, c.width, c.height, c.squareWidth,
                    c.squareHeight, c.tiles.size());
        for (const bwl::WaveletInfo& t : c.tiles) {
            std::printf("  wavelet mode %u, side %u, tile side %u, %u bytes\n", t.mode, t.side, t.tileSide, t.recordBytes);
            for (const bwl::BandInfo& b : t.bands)
                std::printf("    band side %5u  scale %-9g %8u coefficients %8u bit bytes %2u planes\n", b.side, b.scale,
                            b.count, b.bitBytes, b.planeCount);
            for (const bwl::LevelInfo& l : t.levels)
                std::printf("    level %5u  scale %-9g %4u tiles %10llu bit bytes %2u planes at most\n", l.side, l.scale,
                            l.tiles, static_cast<unsigned long long>(l.bitBytes), l.maxPlanes);
        }
    }
}

// describeStream can fail partway. If it described at least one channel, that part is printed
// before the error, and the exit code is still 1.
int infoCommand(const std::string& in) {
    std::vector<uint8_t> stream;
    std::string error;
    if (!readFile(in, &stream, &error)) return fail(error);
    bwl::StreamInfo info;
    const bwl::DecodeResult result = bwl::describeStream(stream.data(), stream.size(), &info);
    if (!result.ok() && info.channels.empty()) return fail(in + ": " + result.message);
    printInfo(in, stream.size(), info);
    return result.ok() ? 0 : fail(in + ": " + result.message);
}

}  // namespace

// Exit codes come from cli::finish when parsing stops the run, and from the command otherwise.
int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName("bwl");
    stop_request::install(stop_request::Mode::kAtOnce);
    BwlCommand command;
    const cli::Outcome outcome = parseCommand(cli::arguments(argc, argv), &command);
    if (!outcome.run()) return cli::finish(outcome);
    switch (command.what) {
        case BwlCommand::kEncode: return encodeCommand(command.in, command.out, command.quality);
        case BwlCommand::kDecode: return decodeCommand(command.in, command.out, command.raw);
        default: return infoCommand(command.in);
    }
}
