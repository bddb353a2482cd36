// veltrano-capture: the show to a video file with its soundtrack, every
// frame at a fixed frame rate however long it takes to draw.
//   veltrano-capture OUT.mp4 [--fps N] [--size WxH] [--from TIME --to TIME] [--crf N] [--preset P]
//   veltrano-capture OUT.mkv [--codec ffv1|h264] ...
//   veltrano-capture FOLDER --png [--overwrite] ...
// Exit status: 0 done, 1 failed (nothing left half-written), 2 bad
// arguments, 128 + the signal when SIGINT or SIGTERM stopped it (the file is
// still closed so that it plays).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/main_loop.h"
#include "assets/data_files.h"
#include "capture_options.h"
#include "capture_pipeline.h"
#include "capture_session.h"
#include "cli/output_places.h"
#include "program/progress_line.h"
#include "program/stop_request.h"
#include "soundtrack.h"

namespace {

constexpr char kProgram[] = "veltrano-capture";

CapturePipeline* runningPipeline = nullptr;

// When the X server goes away mid-capture, the next call into X ends the
// process through Xlib's fatal-error exit; what was captured is still
// closed properly.
void closeCaptureAtExit() {
    if (!runningPipeline) return;
    std::string error;
    const bool written = runningPipeline->finish(&error);
    runningPipeline = nullptr;
    std::fprintf(stderr, "\n%s: the display went away; %s\n", kProgram,
                 written ? "the file holds what was captured" : error.c_str());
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
    if (options.video != VideoCodec::Png) return options.out + " holds the first " + std::to_string(drawn) + " frames";
    if (drawn == 0) return "no frame was written";
    return options.out + " holds " + cli::frameFileName(0) + " to " + cli::frameFileName(drawn - 1);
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
    options.out = std::filesystem::absolute(options.out).lexically_normal().string();
    if (options.out.size() > 1 && options.out.back() == '/') options.out.pop_back();
    av_log_set_level(AV_LOG_QUIET);  // every failure comes back to us as a message
    if (!enterProgramFolder()) return fail("cannot enter the program's folder");

    Soundtrack soundtrack;
    std::string error;
    const SoundtrackLoad load = loadSoundtrack("music.mp3", &soundtrack, &error);
    if (load == SoundtrackLoad::kDamaged) return fail(error + "; nothing was written");
    const bool sound = load == SoundtrackLoad::kLoaded;
    if (!sound) std::fprintf(stderr, "%s: warning: %s; the video has no sound\n", kProgram, error.c_str());
    error.clear();
    data_files::holdDamageReports();
    if (!openCaptureEngine(&error)) return fail(error);
    // A damaged data file would make frames that are not the show's.
    if (!data_files::noDamageHeld(kProgram)) return 1;

    const SectionFrames frames = sectionFrames(options);
    CapturePipeline pipeline;
    if (!pipeline.start(options, sound ? &soundtrack : nullptr, frames, &error)) return fail(error);
    runningPipeline = &pipeline;
    std::atexit(closeCaptureAtExit);
    ProgressLine progress(frames.count(), "frame");
    const int64_t drawn = captureSection(options, &pipeline, &progress, &error);
    runningPipeline = nullptr;
    std::string writeError;
    const bool written = pipeline.finish(&writeError);
    progress.finish(drawn);
    if (!error.empty()) return fail(error);
    if (!written) {
        if (options.video == VideoCodec::Png) writeError += "; " + outputHolds(options, pipeline.framesWritten());
        return fail(writeError);
    }
    if (stop_request::requested()) {
        std::fprintf(stderr, "%s: interrupted by %s; %s\n", kProgram, stop_request::signalName(),
                     outputHolds(options, drawn).c_str());
        return stop_request::exitStatus();
    }
    return 0;
}
