// veltrano-capture: the show to a video file with its soundtrack, every
// frame at a fixed frame rate however long it takes to draw; or one segment
// of such a capture, for many machines at once, and the join of segments.
//   veltrano-capture OUT.mp4 [--fps N] [--size WxH] [--from TIME --to TIME] [--crf N] [--preset P]
//   veltrano-capture OUT.mkv [--codec ffv1|h264] ...
//   veltrano-capture FOLDER --png [--overwrite] ...
//   veltrano-capture OUT.mkv --segment K/N [the options of the whole capture]
//   veltrano-capture --join OUT.mkv|OUT.mp4 SEGMENT...
//   veltrano-capture --check OUT ... (the arguments checked, nothing drawn: 0 when a capture would start)
// Exit status: 0 done, 1 failed (nothing left half-written), 2 bad
// arguments, 128 + the signal when SIGINT or SIGTERM stopped it (a
// capture's file is still closed so that it plays; a segment or a join
// leaves no file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
#include "program/diagnostics.h"
#include "program/progress_line.h"
#include "program/stop_request.h"
#include "segment_file.h"
#include "segment_join.h"
#include "soundtrack.h"

namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "veltrano-capture";

int fail(const std::string& message) {
    diagnostics::print("%s", message.c_str());
    return 1;
}

// The output's folder must exist and take the file; a PNG sequence's own
// folder is made. What is there already is refused or, with --overwrite,
// replaced (an earlier sequence removed first); --check only looks.
std::string prepareOutputPlace(const CaptureOptions& options) {
    if (options.video == VideoCodec::Png && options.check)
        return cli::frameFolderProblem(options.out, options.overwrite, {"soundtrack.wav"});
    if (options.video == VideoCodec::Png)
        return cli::prepareFrameFolder(options.out, options.overwrite, {"soundtrack.wav"});
    return cli::fileOutputProblem(options.out, options.overwrite);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    return "a socket";
}

// Every segment of a join is a regular file that can be read, and none is
// OUT itself: the file, by its device and inode, whatever names lead to it,
// so a join never writes over a part it reads.
std::string joinInputsProblem(const CaptureOptions& options) {
    struct stat out {};
    const bool outExists = stat(options.out.c_str(), &out) == 0;
    for (const std::string& file : options.segmentFiles) {
        struct stat part {};
        if (stat(file.c_str(), &part) != 0) {
            if (errno == ENOENT) return "the segment " + file + " does not exist";
            return "the segment " + file + " cannot be read: " + std::strerror(errno);
        }
        if (!S_ISREG(part.st_mode)) return "the segment " + file + " is " + kindOf(part.st_mode) + ", not a file";
        if (const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) close(fd);
        else return "the segment " + file + " cannot be read: " + std::strerror(errno);
        if (outExists && part.st_dev == out.st_dev && part.st_ino == out.st_ino)
            return "OUT " + options.out + " is the segment " + file + " itself; the join would write over it";
    }
    return "";
}

// The places a run reads and writes, checked before any work.
cli::Outcome checkPlaces(const CaptureOptions& options) {
    if (options.join)
        if (const std::string problem = joinInputsProblem(options); !problem.empty()) return cli::failure(problem);
    if (const std::string problem = prepareOutputPlace(options); !problem.empty())
        return cli::failure("OUT: " + problem);
    return {};
}

// What the output holds after `drawn` frames: the file, or the frames; a
// segment is there whole or not at all.
std::string outputHolds(const CaptureOptions& options, int64_t drawn, bool dropped) {
    if (options.segment()) return dropped ? "no segment written" : options.out + " holds the whole segment";
    if (options.video != VideoCodec::Png) return options.out + " holds the first " + std::to_string(drawn) + " frames";
    if (drawn == 0) return "no frame was written";
    return options.out + " holds " + cli::frameFileName(0) + " to " + cli::frameFileName(drawn - 1);
}

int interrupted(const std::string& what) {
    diagnostics::print("interrupted by %s; %s", stop_request::signalName(), what.c_str());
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
    if (!*sound) data_files::reportAbsent("music.mp3", "warning: " + error + "; " + without);
    return true;
}

int join(const CaptureOptions& options) {
    Soundtrack soundtrack;
    const Soundtrack* sound = nullptr;
    if (!loadSound(&soundtrack, &sound, "the film has no sound")) return 1;
    std::string error;
    const bool joined = joinSegments(options, options.out, sound, &error);
    if (stop_request::requested()) return interrupted("nothing joined");
    if (!joined) return fail(error);
    diagnostics::print("joined %zu segments into %s", options.segmentFiles.size(), options.out.c_str());
    return 0;
}

int capture(const CaptureOptions& options) {
    Soundtrack soundtrack;
    const Soundtrack* sound = nullptr;
    if (!options.segment() && !loadSound(&soundtrack, &sound, "the video has no sound")) return 1;
    std::string error;
    data_files::holdReports();
    if (const platform::OffscreenResult opened = openCaptureEngine(options.gpu, &error);
        opened != platform::OffscreenResult::Ok) {
        fail(error);
        return platform::exitStatusFor(opened);
    }
    if (options.verbose) diagnostics::print("drawing with %s", platform::contextDescription().c_str());
    // A data file absent, unreadable or damaged would make frames that are not
    // the show's.
    if (!data_files::noReportHeld()) return 1;

    const SectionFrames frames = sectionFrames(options);
    const MediaTags tags = options.segment() ? segmentLabel(options).tags() : MediaTags{};
    CapturePipeline pipeline;
    if (!pipeline.start(options, sound, frames, &error, tags)) return fail(error);
    ProgressLine progress(frames.count(), "frame");
    const int64_t drawn = captureSection(options, &pipeline, &progress, &error);
    // A segment stopped part-way is dropped before it is ever under its name.
    const bool dropped = options.segment() && (!error.empty() || stop_request::requested());
    std::string writeError;
    bool written = false;
    if (dropped) pipeline.abandon();
    else written = pipeline.finish(&writeError);
    progress.finish(drawn);
    if (!error.empty()) return fail(error);
    if (!written && !dropped) {
        if (options.video == VideoCodec::Png)
            writeError += "; " + outputHolds(options, pipeline.framesWritten(), dropped);
        return fail(writeError);
    }
    if (stop_request::requested()) return interrupted(outputHolds(options, drawn, dropped));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kBetweenSteps);
    CaptureOptions options;
    cli::Outcome outcome = parseCaptureCommandLine(cli::arguments(argc, argv), &options);
    if (outcome.run()) outcome = checkPlaces(options);
    if (!outcome.run()) return cli::finish(outcome);
    if (options.check) return 0;
    // Paths are the caller's; the program then works in its data folder.
    options.out = fs::absolute(options.out).lexically_normal().string();
    if (options.out.size() > 1 && options.out.back() == '/') options.out.pop_back();
    for (std::string& file : options.segmentFiles) file = fs::absolute(file).string();
    av_log_set_level(AV_LOG_QUIET);  // every failure comes back to us as a message
    if (!enterProgramFolder()) return fail("cannot enter the program's folder");
    return options.join ? join(options) : capture(options);
}
