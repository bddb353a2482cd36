// veltrano-capture: the show to a video file with its soundtrack, every
// frame at a fixed frame rate however long it takes to draw; or one segment
// of such a capture, for many machines at once, and the join of segments.
//   veltrano-capture OUT.mp4 [--fps N] [--size WxH] [--from TIME --to TIME] [--crf N] [--preset P]
//   veltrano-capture OUT.mkv [--codec ffv1|h264] ...
//   veltrano-capture FOLDER --png [--overwrite] ...
//   veltrano-capture OUT.mkv --segment K/N [the options of the whole capture]
//   veltrano-capture --join OUT.mkv|OUT.mp4 SEGMENT...
// Exit status: 0 done, 1 failed (nothing left half-written), 2 bad
// arguments, 128 + the signal when SIGINT or SIGTERM stopped it (a
// capture's file is still closed so that it plays; a segment or a join
// leaves no file).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/show_steps.h"
#include "assets/data_files.h"
#include "capture_options.h"
#include "capture_pipeline.h"
#include "capture_session.h"
#include "cli/output_places.h"
#include "program/progress_line.h"
#include "program/stop_request.h"
#include "segment_file.h"
#include "segment_join.h"
#include "soundtrack.h"

namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "veltrano-capture";

CapturePipeline* runningPipeline = nullptr;
std::string runningSegment;  // a segment must be whole: one cut short is removed

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// When the X server goes away mid-capture, the next call into X ends the
// process through Xlib's fatal-error exit; what was captured is still
// closed properly (a segment, which must be whole, is dropped).
void closeCaptureAtExit() {
    if (!runningPipeline) return;
    std::string error;
    const bool written = runningPipeline->finish(&error);
    runningPipeline = nullptr;
    if (!runningSegment.empty()) removeQuietly(runningSegment);
    std::fprintf(stderr, "\n%s: the display went away; %s\n", kProgram,
                 !runningSegment.empty() ? "no segment written"
                 : written               ? "the file holds what was captured"
                                         : error.c_str());
    std::_Exit(1);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 1;
}

// The output's folder must exist; a PNG sequence's own folder is made, and
// an earlier sequence there refused or, with --overwrite, removed.
std::string prepareOutputPlace(const CaptureOptions& options) {
    if (options.video == VideoCodec::Png)
        return cli::prepareFrameFolder(options.out, options.overwrite, {"soundtrack.wav"});
    return cli::fileOutputProblem(options.out);
}

// What the output holds after `drawn` frames: the file, or the frames.
std::string outputHolds(const CaptureOptions& options, int64_t drawn) {
    if (options.segment()) return "no segment written";
    if (options.video != VideoCodec::Png) return options.out + " holds the first " + std::to_string(drawn) + " frames";
    if (drawn == 0) return "no frame was written";
    return options.out + " holds " + cli::frameFileName(0) + " to " + cli::frameFileName(drawn - 1);
}

int interrupted(const std::string& what) {
    std::fprintf(stderr, "%s: interrupted by %s; %s\n", kProgram, stop_request::signalName(), what.c_str());
    return stop_request::exitStatus();
}

// The soundtrack, or null with a warning when there is none; false when it
// is damaged (a film with the wrong sound is worse than none).
bool loadSound(Soundtrack* soundtrack, const Soundtrack** sound, const char* without) {
    std::string error;
    const SoundtrackLoad load = loadSoundtrack("music.mp3", soundtrack, &error);
    if (load == SoundtrackLoad::kDamaged) {
        fail(error + "; nothing was written");
        return false;
    }
    *sound = load == SoundtrackLoad::kLoaded ? soundtrack : nullptr;
    if (!*sound) std::fprintf(stderr, "%s: warning: %s; %s\n", kProgram, error.c_str(), without);
    return true;
}

int join(const CaptureOptions& options) {
    for (const std::string& file : options.segmentFiles)
        if (!fs::is_regular_file(file)) return fail("the segment " + file + " does not exist");
    Soundtrack soundtrack;
    const Soundtrack* sound = nullptr;
    if (!loadSound(&soundtrack, &sound, "the film has no sound")) return 1;
    std::string error;
    const bool joined = joinSegments(options, options.out, sound, &error);
    if (stop_request::requested()) return interrupted("nothing joined");
    if (!joined) return fail(error);
    std::fprintf(stderr, "%s: joined %zu segments into %s\n", kProgram, options.segmentFiles.size(),
                 options.out.c_str());
    return 0;
}

int capture(const CaptureOptions& options) {
    Soundtrack soundtrack;
    const Soundtrack* sound = nullptr;
    if (!options.segment() && !loadSound(&soundtrack, &sound, "the video has no sound")) return 1;
    std::string error;
    data_files::holdDamageReports();
    if (!openCaptureEngine(&error)) return fail(error);
    // A damaged data file would make frames that are not the show's.
    if (!data_files::noDamageHeld(kProgram)) return 1;

    const SectionFrames frames = sectionFrames(options);
    const MediaTags tags = options.segment() ? segmentLabel(options).tags() : MediaTags{};
    CapturePipeline pipeline;
    if (!pipeline.start(options, sound, frames, &error, tags)) return fail(error);
    runningPipeline = &pipeline;
    if (options.segment()) runningSegment = options.out;
    std::atexit(closeCaptureAtExit);
    ProgressLine progress(frames.count(), "frame");
    const int64_t drawn = captureSection(options, &pipeline, &progress, &error);
    runningPipeline = nullptr;
    std::string writeError;
    const bool written = pipeline.finish(&writeError);
    progress.finish(drawn);
    const bool whole = error.empty() && written && !stop_request::requested();
    if (options.segment() && !whole) removeQuietly(options.out);
    if (!error.empty()) return fail(error);
    if (!written) {
        if (options.video == VideoCodec::Png) writeError += "; " + outputHolds(options, pipeline.framesWritten());
        return fail(writeError);
    }
    if (stop_request::requested()) return interrupted(outputHolds(options, drawn));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    stop_request::install(kProgram, stop_request::Mode::kBetweenSteps);
    CaptureOptions options;
    cli::Outcome outcome = parseCaptureCommandLine(cli::arguments(argc, argv), &options);
    if (outcome.run()) {
        if (const std::string problem = prepareOutputPlace(options); !problem.empty())
            outcome = cli::failure("OUT: " + problem);
    }
    if (!outcome.run()) return cli::finish(kProgram, outcome);
    // Paths are the caller's; the program then works in its data folder.
    options.out = fs::absolute(options.out).lexically_normal().string();
    if (options.out.size() > 1 && options.out.back() == '/') options.out.pop_back();
    for (std::string& file : options.segmentFiles) file = fs::absolute(file).string();
    av_log_set_level(AV_LOG_QUIET);  // every failure comes back to us as a message
    if (!enterProgramFolder()) return fail("cannot enter the program's folder");
    return options.join ? join(options) : capture(options);
}
