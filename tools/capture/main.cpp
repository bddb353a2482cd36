// veltrano-capture: the show to a video file with its soundtrack, every
// frame at a fixed frame rate however long it takes to draw.
//   veltrano-capture OUT.mp4 [--fps N] [--size WxH] [--from TIME --to TIME] [--crf N] [--preset P]
//   veltrano-capture OUT.mkv [--codec ffv1|h264] ...
//   veltrano-capture FOLDER --png ...
// Exit status: 0 done, 1 failed, 2 bad arguments, 128 + the signal when
// interrupted (the file is still closed so that it plays).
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
#include "soundtrack.h"

namespace {

std::atomic<int> interruption{0};
CapturePipeline* runningPipeline = nullptr;

void onSignal(int signal) { interruption.store(signal); }

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Ctrl-C on a terminal also stops the private X server the engine may have
// started for itself; the next call into X then ends the process through
// Xlib's fatal-error exit. What was captured is still closed properly.
void closeCaptureAtExit() {
    if (!runningPipeline) return;
    std::string error;
    const bool written = runningPipeline->finish(&error);
    runningPipeline = nullptr;
    if (!written) std::fprintf(stderr, "\nveltrano-capture: %s\n", error.c_str());
    const int signal = interruption.load();
    std::fprintf(stderr, "\nveltrano-capture: %s; the file holds what was captured\n",
                 signal ? "interrupted" : "the display went away");
    std::_Exit(signal ? 128 + signal : 1);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "veltrano-capture: %s\n", message.c_str());
    return 1;
}

// The output's folder must exist; a PNG sequence's own folder is made.
std::string prepareOutputPlace(const CaptureOptions& options) {
    namespace fs = std::filesystem;
    const fs::path out = fs::absolute(options.out);
    const fs::path folder = out.parent_path();
    if (!fs::is_directory(folder)) return "the folder " + folder.string() + " does not exist";
    if (options.video != VideoCodec::Png) return fs::is_directory(out) ? out.string() + " is a folder" : "";
    std::error_code error;
    fs::create_directory(out, error);
    return fs::is_directory(out) ? "" : "cannot make the folder " + out.string();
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
    options.out = std::filesystem::absolute(options.out).string();
    catchInterruptions();
    av_log_set_level(AV_LOG_ERROR);
    if (!enterProgramFolder()) return fail("cannot enter the program's folder");

    Soundtrack soundtrack;
    std::string error;
    const bool sound = loadSoundtrack("music.mp3", &soundtrack, &error);
    if (!sound) std::fprintf(stderr, "veltrano-capture: warning: %s; the video has no sound\n", error.c_str());
    error.clear();
    if (!openCaptureEngine(&error)) return fail(error);

    const SectionFrames frames = sectionFrames(options);
    CapturePipeline pipeline;
    if (!pipeline.start(options, sound ? &soundtrack : nullptr, frames, &error)) return fail(error);
    runningPipeline = &pipeline;
    std::atexit(closeCaptureAtExit);
    ProgressLine progress(frames.count(), stderr);
    const int64_t drawn = captureSection(options, &pipeline, interruption, &progress, &error);
    runningPipeline = nullptr;
    std::string writeError;
    const bool written = pipeline.finish(&writeError);
    progress.finish(drawn);
    if (!error.empty()) return fail(error);
    if (!written) return fail(writeError);
    if (const int signal = interruption.load()) {
        std::fprintf(stderr, "veltrano-capture: interrupted; %s holds the first %lld frames\n", options.out.c_str(),
                     static_cast<long long>(drawn));
        return 128 + signal;
    }
    return 0;
}
