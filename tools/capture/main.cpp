// veltrano-capture: the show to a video file with its soundtrack, every
// frame at a fixed frame rate however long it takes to draw; or one segment
// of such a capture, for many machines at once, and the join of segments.
//   veltrano-capture OUT.mp4 [--fps N] [--size WxH] [--from TIME --to TIME] [--crf N] [--preset P]
//   veltrano-capture OUT.mkv [--codec ffv1|h264] ...
//   veltrano-capture FOLDER --png ...
//   veltrano-capture OUT.mkv --segment K/N [the options of the whole capture]
//   veltrano-capture --join OUT.mkv|OUT.mp4 SEGMENT...
// Exit status: 0 done, 1 failed, 2 bad arguments, 128 + the signal when
// interrupted (a capture's file is still closed so that it plays; a segment
// or a join leaves no file).
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/main_loop.h"
#include "capture_options.h"
#include "capture_pipeline.h"
#include "capture_session.h"
#include "progress_line.h"
#include "segment_file.h"
#include "segment_join.h"
#include "soundtrack.h"

namespace fs = std::filesystem;

namespace {

std::atomic<int> interruption{0};
CapturePipeline* runningPipeline = nullptr;
std::string unfinishedFile;  // a segment being written, removed if it cannot be completed

void onSignal(int signal) { interruption.store(signal); }

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Ctrl-C on a terminal also stops the private X server the engine may have
// started for itself; the next call into X then ends the process through
// Xlib's fatal-error exit. What was captured is still closed properly (a
// segment, which must be whole, is dropped).
void closeCaptureAtExit() {
    if (!runningPipeline) return;
    std::string error;
    const bool written = runningPipeline->finish(&error);
    runningPipeline = nullptr;
    if (!written) std::fprintf(stderr, "\nveltrano-capture: %s\n", error.c_str());
    if (!unfinishedFile.empty()) removeQuietly(unfinishedFile);
    const int signal = interruption.load();
    std::fprintf(stderr, "\nveltrano-capture: %s; %s\n", signal ? "interrupted" : "the display went away",
                 unfinishedFile.empty() ? "the file holds what was captured" : "no segment written");
    std::_Exit(signal ? 128 + signal : 1);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "veltrano-capture: %s\n", message.c_str());
    return 1;
}

// The output's folder must exist; a PNG sequence's own folder is made.
std::string prepareOutputPlace(const CaptureOptions& options) {
    const fs::path out = fs::absolute(options.out);
    const fs::path folder = out.parent_path();
    if (!fs::is_directory(folder)) return "the folder " + folder.string() + " does not exist";
    if (options.video != VideoCodec::Png) return fs::is_directory(out) ? out.string() + " is a folder" : "";
    std::error_code error;
    fs::create_directory(out, error);
    return fs::is_directory(out) ? "" : "cannot make the folder " + out.string();
}

// A segment and a joined film are written under this name beside their own
// and renamed once complete, so a task killed mid-way (a node lost, a job
// cancelled) leaves nothing that passes for the finished file.
std::string unfinishedName(const std::string& path) { return path + ".partial"; }

// Renames the completed file to its own name; false with a reason.
bool complete(const std::string& path, std::string* error) {
    std::error_code code;
    fs::rename(unfinishedName(path), path, code);
    if (code) *error = "cannot name " + path + ": " + code.message();
    return !code;
}

int interrupted(int signal, const std::string& what) {
    std::fprintf(stderr, "veltrano-capture: interrupted; %s\n", what.c_str());
    return 128 + signal;
}

const Soundtrack* loadSound(Soundtrack* soundtrack, const char* without) {
    std::string error;
    if (loadSoundtrack("music.mp3", soundtrack, &error)) return soundtrack;
    std::fprintf(stderr, "veltrano-capture: warning: %s; %s\n", error.c_str(), without);
    return nullptr;
}

int join(const CaptureOptions& options) {
    for (const std::string& file : options.segmentFiles)
        if (!fs::is_regular_file(file)) return fail("the segment " + file + " does not exist");
    Soundtrack soundtrack;
    const Soundtrack* sound = loadSound(&soundtrack, "the film has no sound");
    std::string error;
    const std::string unfinished = unfinishedName(options.out);
    const bool joined = joinSegments(options, unfinished, sound, interruption, &error);
    if (!joined) removeQuietly(unfinished);
    if (const int signal = interruption.load()) return interrupted(signal, "nothing joined");
    if (!joined || !complete(options.out, &error)) return fail(error);
    std::fprintf(stderr, "veltrano-capture: joined %zu segments into %s\n", options.segmentFiles.size(),
                 options.out.c_str());
    return 0;
}

int capture(CaptureOptions options) {
    Soundtrack soundtrack;
    const Soundtrack* sound = options.segment() ? nullptr : loadSound(&soundtrack, "the video has no sound");
    std::string error;
    if (!openCaptureEngine(&error)) return fail(error);

    const SectionFrames frames = sectionFrames(options);
    const MediaTags tags = options.segment() ? segmentLabel(options).tags() : MediaTags{};
    const std::string out = options.out;
    if (options.segment()) options.out = unfinishedFile = unfinishedName(out);
    CapturePipeline pipeline;
    if (!pipeline.start(options, sound, frames, &error, tags)) return fail(error);
    runningPipeline = &pipeline;
    std::atexit(closeCaptureAtExit);
    ProgressLine progress(frames.count(), stderr);
    const int64_t drawn = captureSection(options, &pipeline, interruption, &progress, &error);
    runningPipeline = nullptr;
    std::string writeError;
    const bool written = pipeline.finish(&writeError);
    progress.finish(drawn);
    const int signal = interruption.load();
    if (options.segment() && (signal || !error.empty() || !written)) removeQuietly(options.out);
    if (!error.empty()) return fail(error);
    if (!written) return fail(writeError);
    if (signal)
        return interrupted(signal, options.segment() ? "no segment written"
                                                     : out + " holds the first " + std::to_string(drawn) + " frames");
    if (options.segment() && !complete(out, &error)) return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    const cli::Outcome parsed = parseCaptureCommandLine(cli::arguments(argc, argv), &options);
    if (parsed.kind == cli::Outcome::kPrint) {
        std::fputs(parsed.text.c_str(), stdout);
        return 0;
    }
    if (!parsed.run()) {
        std::fprintf(stderr, "veltrano-capture: %s\nRun with --help for more information.\n", parsed.text.c_str());
        return 2;
    }
    if (const std::string problem = prepareOutputPlace(options); !problem.empty()) return fail(problem);
    // Paths are the caller's; the program then works in its data folder.
    options.out = fs::absolute(options.out).string();
    for (std::string& file : options.segmentFiles) file = fs::absolute(file).string();
    catchInterruptions();
    av_log_set_level(AV_LOG_ERROR);
    if (!enterProgramFolder()) return fail("cannot enter the program's folder");
    return options.join ? join(options) : capture(options);
}
