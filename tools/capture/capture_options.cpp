/*
 * Turns the capture tool's command line into CaptureOptions. parseCaptureCommandLine fills a local
 * copy and writes `*parsed` only once every check has passed, so a caller never sees half-checked
 * options. With --join, or with stray SEGMENT files, only checkJoin runs. Otherwise chooseFormat,
 * checkPicture, checkSection and checkSegment run in that order, each returning an empty string or
 * a usage message. The order matters: checkPicture reads the video codec chosen by chooseFormat,
 * and checkSegment reads the codec and the section that checkSection completes.
 */
#include "capture_options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "cli/gpu_choice.h"
#include "frame_times.h"
#include "platform/program_folders.h"
#include "timeline/time_notation.h"
#include "timeline/timeline.h"

namespace {

// Names of files, never of a folder of frames.
const std::vector<std::string> kFileExtensions = {".mp4", ".mkv", ".webm", ".mov", ".avi", ".png", ".wav"};
// Set before parsing so that capture_default_str shows it in the help.
constexpr const char* kDefaultPreset = "ultrafast";
// --preset is checked against this list with CLI::IsMember.
const std::vector<std::string> kPresets = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                           "medium",    "slow",      "slower",   "veryslow"};

// Returns the extension with its dot, lowercased so that "OUT.MP4" matches ".mp4"; a name without
// an extension gives an empty string.
std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// The container and codecs follow the extension (or --png) and --codec.
std::string chooseFormat(bool png, const std::string& codec, CaptureOptions* options) {
    // With --png, OUT names the folder, so a name ending in one of the file extensions is refused;
    // the frames become PNG and the sound WAV.
    if (png) {
        if (!codec.empty() && codec != "png") return "--codec " + codec + " does not apply to --png";
        const std::string extension = lowerExtension(options->out);
        if (std::find(kFileExtensions.begin(), kFileExtensions.end(), extension) != kFileExtensions.end())
            return "with --png OUT is the folder of the frames, not a " + extension + " file like '" + options->out +
                   "'";
        options->video = VideoCodec::Png;
        options->audio = AudioCodec::Wav;
        return "";
    }
    const std::string extension = lowerExtension(options->out);
    // .mp4 allows only H.264 video with AAC sound; any other --codec is refused.
    if (extension == ".mp4") {
        if (!codec.empty() && codec != "h264") return "--codec " + codec + " cannot go into .mp4 (use h264, or .mkv)";
        options->mp4 = true;
        options->video = VideoCodec::H264;
        options->audio = AudioCodec::Aac;
        return "";
    }
    // .mkv takes FFV1 unless --codec h264 is given, always with FLAC sound.
    if (extension == ".mkv") {
        if (!codec.empty() && codec != "ffv1" && codec != "h264")
            return "--codec " + codec + " is not known (.mkv takes ffv1 or h264)";
        options->mp4 = false;
        options->video = codec == "h264" ? VideoCodec::H264 : VideoCodec::Ffv1;
        options->audio = AudioCodec::Flac;
        return "";
    }
    // Without --png, any other extension, including none, is refused.
    return "OUT " + options->out + ": unknown extension \"" + extension +
           "\" (use .mp4, .mkv, or a folder with --png)";
}

std::string checkPicture(const std::string& size, CaptureOptions* options) {
    if (std::string reason; !cli::parseSize(size, cli::kPictureSizes, &options->width, &options->height, &reason))
        return "--size: " + reason;
    // The evenness check applies only to H.264, so 1921x1080 is refused in an .mp4 but accepted as
    // FFV1 in an .mkv.
    if (options->video == VideoCodec::H264 && (options->width % 2 || options->height % 2))
        return "--size " + size + ": H.264 with 4:2:0 colour needs an even width and height";
    return "";
}

std::string checkSection(bool toGiven, CaptureOptions* options) {
    // Without --to the section runs to the show's end.
    if (!toGiven) options->to = kShowEndMs;
    // The section is half-open, so a --from equal to --to would hold no frames and is refused as
    // well.
    if (options->from >= options->to)
        return "--from " + std::to_string(options->from) + " must lie before --to " + std::to_string(options->to) +
               " (a section does not include --to)";
    return "";
}

// K/N with 1 <= K <= N, N at most the section's frames.
std::string checkSegment(const std::string& text, CaptureOptions* options) {
    if (text.empty()) return "";
    const std::string named = "--segment " + text;
    char tail = 0;
    // Exactly two numbers must convert: "2/4x" makes sscanf return 3 and is refused. A leading '+'
    // or any space is refused as well, although sscanf would skip or accept them.
    if (std::sscanf(text.c_str(), "%d/%d%c", &options->part, &options->parts, &tail) != 2 || text[0] == '+' ||
        text.find(' ') != std::string::npos)
        return named + ": expected K/N, the part K of N, e.g. 2/4";
    if (options->parts < 1 || options->part < 1 || options->part > options->parts)
        return named + ": K must lie between 1 and N";
    // Segments are picture-only Matroska files, so PNG folders and .mp4 outputs cannot be
    // segments.
    if (options->video == VideoCodec::Png || options->mp4)
        return named + ": a segment is a Matroska file (OUT.mkv), for --join";
    // Counts the frames of [from, to) at --fps. N may not exceed this count, so each part gets at
    // least one frame: a 3-frame section refuses "--segment 1/4".
    const int64_t frames = framesBetween(FrameGrid{options->fps}, options->from, options->to).count();
    if (options->parts > frames)
        return named + ": the section has only " + std::to_string(frames) + " frame" + (frames == 1 ? "" : "s");
    return "";
}

// A join takes every setting from its segments; only OUT says what to write.
std::string checkJoin(const CLI::App& app, CaptureOptions* options) {
    // Outside --join, extra positional names mean that more than one OUT was given.
    if (!options->join) return options->segmentFiles.empty() ? "" : "more than one OUT: did you mean --join?";
    if (options->check) return "--check applies to a capture or a segment, not to --join";
    // app.count shows whether a setting was given on the command line; a join must read every one
    // of these from its segments.
    for (const char* setting :
         {"--fps", "--size", "--from", "--to", "--codec", "--crf", "--preset", "--png", "--segment", "--gpu"})
        if (app.count(setting)) return std::string(setting) + " does not go with --join (the segments hold it)";
    if (options->segmentFiles.empty()) return "--join needs the segment files after OUT";
    const std::string extension = lowerExtension(options->out);
    if (extension != ".mkv" && extension != ".mp4")
        return "OUT " + options->out + ": unknown extension \"" + extension + "\" (join into .mkv or .mp4)";
    // The join's sound follows OUT's container: AAC for .mp4, FLAC for .mkv. The video codec is
    // left unset here.
    options->mp4 = extension == ".mp4";
    options->audio = options->mp4 ? AudioCodec::Aac : AudioCodec::Flac;
    return "";
}

}  // namespace

cli::Outcome parseCaptureCommandLine(const std::vector<std::string>& arguments, CaptureOptions* parsed) {
    CaptureOptions options;
    CLI::App app{"Captures the show to a video file with its soundtrack, frame by frame at a fixed frame rate.\n"
                 "A section [--from, --to) holds the frames at or after --from and before --to.\n"
                 "SIGINT or SIGTERM stops it early and still closes the file so that it plays\n"
                 "(exit status 130 or 143); a file that cannot be finished is removed.",
                 "veltrano-capture"};
    // "1920x1080" is only the default text; checkPicture parses it. An empty codec or segment
    // means the option was not given.
    std::string size = "1920x1080", codec, segment;
    bool png = false;
    options.preset = kDefaultPreset;
    app.add_option("OUT", options.out, "output file (.mp4 or .mkv), or a folder with --png")->required();
    app.add_option("--fps", options.fps, "frames per second")->check(cli::wholeNumber(1, 240))->capture_default_str();
    app.add_option("--size", size, "picture size WIDTHxHEIGHT, from 320x240 to 3840x2160")
        ->type_name("WxH")
        ->capture_default_str();
    // Lets --from and --to take milliseconds, m:ss.mmm, a scene name or NAME+TIME and turns each
    // into milliseconds.
    const CLI::Validator showTime = cli::parsedNumber(parseDemoTime);
    app.add_option("--from", options.from,
                   "first DemoTime (included): milliseconds, m:ss.mmm, a scene name or NAME+TIME")
        ->type_name("TIME")
        ->transform(showTime);
    CLI::Option* to = app.add_option("--to", options.to, "DemoTime the section ends at, not included (default: the "
                                                         "show's end)")
                          ->type_name("TIME")
                          ->transform(showTime);
    app.add_option("--codec", codec, "video codec: h264 (.mp4, .mkv) or ffv1 (.mkv, lossless, the default there)");
    app.add_option("--crf", options.crf, "H.264 quality, 0 (lossless) to 51")
        ->check(cli::wholeNumber(0, 51))
        ->capture_default_str();
    app.add_option("--preset", options.preset, "H.264 speed preset")->check(CLI::IsMember(kPresets))->capture_default_str();
    app.add_flag("--png", png, "write frame-000000.png, frame-000001.png, ... and soundtrack.wav into the folder OUT");
    app.add_flag("--overwrite", options.overwrite,
                 "replace an OUT file already there, or with --png the frames an earlier capture left in OUT");
    app.add_option("--segment", segment,
                   "draw only part K of N near-equal parts of the section into a picture-only OUT.mkv, for --join")
        ->type_name("K/N");
    cli::addGpuOption(app, &options.gpu);
    app.add_flag("--verbose", options.verbose, "say which GL renderer and device draw the frames");
    app.add_flag("--join", options.join, "join OUT from the SEGMENT files, in any order, adding the soundtrack");
    app.add_option("SEGMENT", options.segmentFiles, "with --join: every segment of one capture");
    app.add_flag("--check", options.check,
                 "check every argument and OUT's place as a capture would, then exit 0 (or as it would fail) "
                 "without drawing or writing anything");
    app.footer(program_folders::kHelpText);
    const cli::Outcome outcome = cli::parse(app, arguments);
    if (!outcome.run()) return outcome;
    // A join skips the format, size, section and segment checks entirely.
    if (options.join || !options.segmentFiles.empty()) {
        if (const std::string problem = checkJoin(app, &options); !problem.empty()) return cli::usageError(problem);
        *parsed = options;
        return {};
    }
    // All four checks run from left to right before the loop looks at their messages, so each sees
    // what the earlier ones set; only the first message that is not empty is reported.
    for (const std::string& problem : {chooseFormat(png, codec, &options), checkPicture(size, &options),
                                       checkSection(to->count() > 0, &options), checkSegment(segment, &options)})
        if (!problem.empty()) return cli::usageError(problem);
    // Only a --crf given explicitly is refused outside H.264; the default value sits unused for
    // FFV1 and PNG.
    if (app.count("--crf") && options.video != VideoCodec::H264) return cli::usageError("--crf applies only to H.264");
    *parsed = options;
    return {};
}
