// A capture in segments, as a cluster makes it: each part drawn by its own
// process (as on its own machine) and joined by another. Lossless parts
// join into exactly the film one process captures (pictures and sound),
// wherever they are cut: inside a camera-shake second and right after one,
// where the pre-roll must carry the random sequence, and in the ribbon
// glow, where immediate-mode draws once came out a level apart with what
// the process had drawn before;
// H.264 parts with reordered frames join into an .mp4 of the same frames,
// times and sound. A segment killed mid-way leaves nothing behind, and a
// join refuses every set of files that would not make the same film (a part
// drawn from other data, or damaged, among them) and never writes over a
// part.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "capture_run.h"
#include "golden_compare.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSmall[] = " --size 320x240";

std::string segmentName(const std::string& folder, int part) { return folder + "/part-" + std::to_string(part) + ".mkv"; }

// Draws every part of `options` in an order of its own, one process each;
// returns the files, in the order of their parts.
std::vector<std::string> captureSegments(const std::string& folder, const std::string& options, int parts) {
    std::vector<std::string> files(parts);
    for (int step = 0; step < parts; ++step) {
        const int part = (step + 1) % parts + 1;  // not in order: 2, 3, ..., 1
        files[part - 1] = segmentName(folder, part);
        const Outcome run =
            capture(files[part - 1] + options + " --segment " + std::to_string(part) + "/" + std::to_string(parts));
        EXPECT_EQ(run.status, 0) << run.errors;
    }
    return files;
}

Outcome join(const std::string& out, const std::vector<std::string>& segments, const std::string& options = "") {
    std::string arguments = "--join " + out + options;
    for (auto s = segments.rbegin(); s != segments.rend(); ++s) arguments += " " + *s;  // any order
    return capture(arguments);
}

void expectSameTimesAndSound(const DecodedMedia& joined, const DecodedMedia& whole) {
    EXPECT_EQ(joined.pictures.size(), whole.pictures.size());
    EXPECT_EQ(joined.pictureTimes, whole.pictureTimes);
    EXPECT_EQ(joined.frameRate, whole.frameRate);
    ASSERT_TRUE(joined.hasSound);
    EXPECT_EQ(joined.sampleRate, whole.sampleRate);
    EXPECT_EQ(joined.soundStart, whole.soundStart);
    EXPECT_TRUE(joined.sound == whole.sound) << joined.sound.size() << " samples joined, " << whole.sound.size()
                                             << " captured whole";
}

TEST(SegmentJoinTest, LosslessPartsJoinIntoTheWholeCaptureWhereverTheyAreCut) {
    const struct {
        const char* name;
        const char* section;
        int parts;
    } splits[] = {
        // 30 frames from 133366 ms; parts from 133366 and 133700 ms (the
        // rotating mesh shaking) and from 134033 ms (just after).
        {"shake-1", " --fps 30 --from 133350 --to 134350", 3},
        // 20 frames from 143300 ms; parts from 143300, 143550 and 143800 ms
        // (the pool shaking, after the mesh's 59 draws) and 144050 ms.
        {"shake-2", " --fps 20 --from 143300 --to 144300", 4},
        // 30 frames of the ribbon glow from 129000 ms; parts from 129000,
        // 129333 and 129666 ms.
        {"ribbon-glow", " --fps 30 --from 129000 --to 130000", 3},
        // 30 frames from 136000 ms; parts from 136000, 136166 and 136333 ms.
        {"136333", " --fps 60 --from 136000 --to 136500", 3},
    };
    for (const auto& split : splits) {
        const std::string folder = folderFor(split.name), options = std::string(kSmall) + split.section;
        const Outcome whole = capture(folder + "/whole.mkv" + options);
        ASSERT_EQ(whole.status, 0) << whole.errors;
        const Outcome joined = join(folder + "/joined.mkv", captureSegments(folder, options, split.parts));
        ASSERT_EQ(joined.status, 0) << joined.errors;
        const DecodedMedia a = decoded(folder + "/joined.mkv"), b = decoded(folder + "/whole.mkv");
        expectSameTimesAndSound(a, b);
        ASSERT_EQ(a.pictures.size(), b.pictures.size());
        for (size_t i = 0; i < a.pictures.size(); ++i)
            EXPECT_TRUE(a.pictures[i] == b.pictures[i]) << split.name << ": picture " << i << " differs";
    }
}

// Frames by which the file's pictures are stored out of their order.
int reorderDelay(const std::string& path) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return -1;
    const int delay = avformat_find_stream_info(input, nullptr) < 0 ? -1 : input->streams[0]->codecpar->video_delay;
    avformat_close_input(&input);
    return delay;
}

// veryfast codes B-frames, so pictures are stored out of their order. The
// parts are coded apart, each from a key frame of its own, so their
// pictures differ from the whole file's by the coder's noise; at a near-
// lossless quality that noise stays well inside the golden tolerance, while
// a picture out of its place, lost or repeated does not.
TEST(SegmentJoinTest, H264PartsJoinIntoAnMp4WithTheWholeCapturesFramesTimesAndSound) {
    const std::string folder = folderFor("h264");
    const std::string options = std::string(kSmall) + " --fps 30 --from 60000 --to 61500 --preset veryfast --crf 1";
    const Outcome whole = capture(folder + "/whole.mp4" + options);
    ASSERT_EQ(whole.status, 0) << whole.errors;
    const Outcome joined = join(folder + "/joined.mp4", captureSegments(folder, options + " --codec h264", 3));
    ASSERT_EQ(joined.status, 0) << joined.errors;
    EXPECT_GT(reorderDelay(folder + "/part-2.mkv"), 0) << "the parts should hold B-frames";
    const DecodedMedia a = decoded(folder + "/joined.mp4"), b = decoded(folder + "/whole.mp4");
    expectSameTimesAndSound(a, b);
    ASSERT_EQ(a.pictures.size(), b.pictures.size());
    for (size_t i = 0; i < a.pictures.size(); ++i) {
        const golden::Comparison c =
            golden::compare({a.width, a.height, 3, a.pictures[i]}, {b.width, b.height, 3, b.pictures[i]});
        EXPECT_TRUE(c.matches()) << "picture " << i << ": " << c.summary();
    }
}

// SIGTERM, as Slurm sends to a cancelled or preempted task, mid-way: the
// part is dropped unfinished, never for a moment under its own name, where
// a join could take it.
TEST(SegmentJoinTest, AnInterruptedSegmentLeavesNothingBehind) {
    const std::string folder = folderFor("segment-interrupted"), path = segmentName(folder, 1);
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        freopen("/dev/null", "w", stderr);
        execl("./veltrano-capture", "veltrano-capture", path.c_str(), "--segment", "1/2", "--size", "320x240",
              "--from", "60000", static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < deadline &&
           bytesBeingWritten(path) <= 200000)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(fs::is_empty(folder));
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t length; (length = read(watch, events, sizeof events)) > 0;)
        for (const char* at = events; at < events + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            EXPECT_NE(std::string(event->len ? event->name : ""), "part-1.mkv") << "the part appeared under its name";
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
}

// A copy of `in` with some of its own tags set to new values (its chapter,
// with the pictures' checksum, as it was).
void retag(const std::string& in, const std::string& out, const std::vector<std::pair<const char*, const char*>>& tags) {
    AVFormatContext* input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, in.c_str(), nullptr, nullptr), 0);
    AVFormatContext* output = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&output, nullptr, "matroska", out.c_str()), 0);
    av_dict_copy(&output->metadata, input->metadata, 0);
    for (const auto& [tag, value] : tags) av_dict_set(&output->metadata, tag, value, 0);
    output->chapters = static_cast<AVChapter**>(av_calloc(input->nb_chapters, sizeof(AVChapter*)));
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        AVChapter* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        *chapter = *input->chapters[i];
        chapter->metadata = nullptr;
        av_dict_copy(&chapter->metadata, input->chapters[i]->metadata, 0);
        output->chapters[output->nb_chapters++] = chapter;
    }
    AVStream* stream = avformat_new_stream(output, nullptr);
    avcodec_parameters_copy(stream->codecpar, input->streams[0]->codecpar);
    stream->time_base = input->streams[0]->time_base;
    ASSERT_GE(avio_open(&output->pb, out.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        av_packet_rescale_ts(packet, input->streams[0]->time_base, stream->time_base);
        av_interleaved_write_frame(output, packet);
    }
    av_write_trailer(output);
    av_packet_free(&packet);
    avio_closep(&output->pb);
    avformat_free_context(output);
    avformat_close_input(&input);
}

// Three one-frame parts of one capture, and parts of others.
class SegmentFaultTest : public ::testing::Test {
protected:
    static constexpr char kCapture[] = " --size 320x240 --fps 10 --from 62000 --to 62300";

    static void SetUpTestSuite() {
        folder_ = folderFor("segment-faults");
        parts_ = captureSegments(folder_, kCapture, 3);
        const struct {
            const char* name;
            const char* options;
        } others[] = {
            {"size", " --size 322x240 --fps 10 --from 62000 --to 62300 --segment 2/3"},
            {"codec", " --size 320x240 --fps 10 --from 62000 --to 62300 --segment 2/3 --codec h264"},
            {"whole", " --size 320x240 --fps 10 --from 62000 --to 62100"},
        };
        for (const auto& other : others) ASSERT_EQ(capture(file(other.name) + other.options).status, 0) << other.name;
        // Parts of other captures whose pictures could be the same: their
        // labels (with the frames such a part covers) tell them apart.
        retag(parts_[1], file("section"), {{"VELTRANO_SECTION", "62100-62400"}, {"VELTRANO_FRAMES", "622-623"}});
        retag(parts_[1], file("fps"), {{"VELTRANO_FPS", "12"}, {"VELTRANO_FRAMES", "745-746"}});
        retag(parts_[1], file("parts"), {{"VELTRANO_SEGMENT", "2/2"}, {"VELTRANO_FRAMES", "621-623"}});
        retag(parts_[1], file("build"), {{"VELTRANO_BUILD", "veltrano 0.9, assets 0123456789abcdef"}});
        retag(parts_[1], file("tampered"), {{"VELTRANO_SIZE", "640x480"}});
        std::ofstream(folder_ + "/notes.mkv") << "not a film\n";
        const uintmax_t size = fs::file_size(parts_[1]);
        fs::copy_file(parts_[1], folder_ + "/cut.mkv");
        fs::resize_file(folder_ + "/cut.mkv", size * 2 / 3);
        damagePictures(parts_[1], file("damaged"));
        // Part 2 drawn from a noise volume with one voxel changed: a file of
        // the same name and size, another picture.
        const std::string data = folder_ + "/other-data";
        fs::create_directories(data + "/GFX");
        for (const char* name : {"shaders.cfg", "shaders", "music.mp3"})
            fs::create_symlink(fs::absolute(name), data + "/" + name);
        fs::copy_file("GFX/GFX.DAT", data + "/GFX/GFX.DAT");
        std::fstream volume(data + "/GFX/GFX.DAT", std::ios::in | std::ios::out | std::ios::binary);
        volume.seekp(4096);
        volume.put('\x55');
        volume.close();
        const Outcome other =
            capture(file("data") + kCapture + " --segment 2/3", "VELTRANO_DATA_DIR=" + data + " ./veltrano-capture");
        ASSERT_EQ(other.status, 0) << other.errors;
        fs::create_hard_link(parts_[2], folder_ + "/also-part-3.mkv");
        fs::create_directories(folder_ + "/a-folder.mkv");
    }

    // A copy of `in` with 8 bytes of its first picture overwritten, as a
    // disk or a copy might damage it; its container stays whole.
    static void damagePictures(const std::string& in, const std::string& out) {
        AVFormatContext* input = nullptr;
        ASSERT_EQ(avformat_open_input(&input, in.c_str(), nullptr, nullptr), 0);
        AVPacket* packet = av_packet_alloc();
        ASSERT_EQ(av_read_frame(input, packet), 0);
        const int64_t at = packet->pos + packet->size / 2;
        ASSERT_GT(packet->pos, 0);
        ASSERT_GT(packet->size, 16);
        av_packet_free(&packet);
        avformat_close_input(&input);
        fs::copy_file(in, out);
        std::fstream bytes(out, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(at);
        bytes.write("DAMAGED!", 8);
    }

    static std::string file(const std::string& name) { return folder_ + "/" + name + ".mkv"; }

    static std::string folder_;
    static std::vector<std::string> parts_;
};
std::string SegmentFaultTest::folder_;
std::vector<std::string> SegmentFaultTest::parts_;

// One case, so the parts are drawn once: the three parts join, and every
// set that would not make their film is refused by name, leaving no file.
TEST_F(SegmentFaultTest, TheThreePartsJoinAndEverySetThatWouldNotMakeTheFilmIsRefusedByName) {
    const Outcome good = join(file("joined"), parts_);
    EXPECT_EQ(good.status, 0) << good.errors;
    EXPECT_EQ(decoded(file("joined")).pictures.size(), 3u);
    const std::string p1 = parts_[0], p2 = parts_[1], p3 = parts_[2];
    const uintmax_t p3Size = fs::file_size(p3);
    const struct {
        std::vector<std::string> segments;
        std::string out, named;
        std::string options = "";
    } cases[] = {
        {{p1, p3}, file("out"), "missing part 2 of 3"},
        {{p1}, file("out"), "missing parts 2, 3 of 3"},
        {{p1, p2, p2, p3}, file("out"), "given twice"},
        {{p1, folder_ + "/cut.mkv", p3}, file("out"), "cut.mkv"},
        {{p1, file("section"), p3}, file("out"), "the section 62100-62400 ms, not 62000-62300"},
        {{p1, file("fps"), p3}, file("out"), "--fps 12, not 10"},
        {{p1, file("size"), p3}, file("out"), "--size 322x240, not 320x240"},
        {{p1, file("codec"), p3}, file("out"), "the codec h264 crf 18 preset ultrafast, not ffv1"},
        {{p1, file("parts"), p3}, file("out"), "2 parts, not 3"},
        {{p1, file("build"), p3}, file("out"), "another build"},
        {{p1, file("whole"), p3}, file("out"), "whole.mkv is not a segment"},
        {{p1, folder_ + "/notes.mkv", p3}, file("out"), "notes.mkv is not a segment"},
        {{p1, file("tampered"), p3}, file("out"), "do not describe its pictures"},
        {{p1, folder_ + "/gone.mkv", p3}, file("out"), "gone.mkv does not exist"},
        {{p1, p2, p3}, folder_ + "/no-such-folder/out.mkv", "does not exist"},
        {{p1, p2, p3}, folder_ + "/out.mp4", "FFV1 segments join into .mkv"},
        {{p1, file("data"), p3},
         file("out"),
         "data.mkv is a segment of another capture than " + p3 +
             ": drawn from other data files"},  // read last to first
        {{p1, file("damaged"), p3}, file("out"), "damaged.mkv: its pictures are damaged"},
        {{p1, "/dev/null", p3}, file("out"), "the segment /dev/null is a character device, not a file"},
        {{p1, file("a-folder"), p3}, file("out"), "a-folder.mkv is a folder, not a file"},
        {{p1, p2, p3}, file("also-part-3"), "also-part-3.mkv is the segment " + p3 + " itself", " --overwrite"},
        {{p1, p2, p3}, file("joined"), "OUT: '" + file("joined") + "' already exists; give --overwrite"},
    };
    for (const auto& c : cases) {
        const bool there = fs::exists(c.out);
        const Outcome run = join(c.out, c.segments, c.options);
        EXPECT_EQ(run.status, 1) << c.named;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << "expected \"" << c.named << "\" in: " << run.errors;
        EXPECT_EQ(fs::exists(c.out), there) << c.named;
        if (!there) EXPECT_EQ(bytesBeingWritten(c.out), 0u) << c.named;
    }
    EXPECT_EQ(fs::file_size(p3), p3Size);
    EXPECT_EQ(join(file("joined"), parts_, " --overwrite").status, 0) << "the parts, untouched, join again";
}

}  // namespace
